/*
 * Holds one process-wide fault plan that FileStep reads and advances at each step; ReplaceFile
 * asks it before every rename.
 */
#include "platform/os/FileFaults.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace os {
namespace {

struct Plan {
  FaultMode mode = FaultMode::Off;
  int at = 0;
  int seen = 0;
};

Plan& Current() {
  static Plan plan;
  return plan;
}

}  // namespace

bool FileStep(FileOp) {
  Plan& plan = Current();
  if (plan.mode == FaultMode::Off) return true;
  ++plan.seen;
  // With at = 3, FailAt refuses only step 3 and StopAt refuses step 3 and every later one; FailAt
  // with at = 0 never refuses.
  if (plan.mode == FaultMode::FailAt) return plan.seen != plan.at;
  return plan.seen < plan.at;
}

QString FileFaultReason() { return QStringLiteral("No space left on device (injected)"); }

bool ReplaceFile(const QString& from, const QString& to, QString* reason) {
  if (!FileStep(FileOp::Rename)) {
    if (reason) *reason = FileFaultReason();
    return false;
  }
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
    // errno is taken straight after the failed rename, before any other call can change it.
    if (reason) *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  return true;
}

void ArmFileFault(FaultMode mode, int at) { Current() = Plan{mode, at, 0}; }

int FileStepsSeen() { return Current().seen; }

void DisarmFileFault() { Current() = Plan{}; }

}  // namespace os
