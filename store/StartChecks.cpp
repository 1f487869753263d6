// What the data module checks before it touches a log book: the lock of
// the log-book folder, and settings files that are there but cannot be
// read.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/os/SingleInstance.h"
#include "profile_library/velm.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"

namespace {

constexpr int kCaption = 1;         // "KELDORAN GRAPH 2"
constexpr int kLogBookInUse = 5080;  // "This log book is in use by another Keldoran or keldoran-tool. Close it first."
constexpr int kNoLockFile = 5081;    // "The lock file cannot be created"
constexpr int kUnreadableSettings = 5082;  // "This settings file cannot be read. It is left as it is, and settings kept in it are neither read nor saved."

// The lock's name in the log-book folder: none of the journal's own names,
// so nothing that looks for journal files ever takes it for one.
const QString kLogBookLockName = QStringLiteral("KELDORAN.LCK");

}  // namespace

void TVelmDataModule::ShowMessageDetail(int textId, const QString& detail) const {
  os::MessageRequest request;
  request.textId = textId;
  request.captionId = kCaption;
  request.text = res::LoadStr(textId) + QStringLiteral("\n\n") + detail;
  request.caption = res::LoadStr(kCaption);
  request.icon = os::MsgIcon::Warning;
  os::Ui().MessageBox(request);
}

bool TVelmDataModule::LockLogBookFolder() {
  // The folder held already (under whatever spelling) stays held.
  const QString canonical = QFileInfo(LogBookFolder).canonicalFilePath();
  if (logBookLock_ && !canonical.isEmpty() &&
      QFileInfo(logBookLock_->LockFilePath()).canonicalPath() == canonical) {
    return true;
  }
  // The new lock is taken before the one held is given up.
  auto lock = std::make_unique<os::SingleInstance>(LogBookFolder, kLogBookLockName);
  switch (lock->Lock()) {
    case os::LockState::Held:
      logBookLock_ = std::move(lock);
      return true;
    case os::LockState::InUse:
      ShowMessageDetail(kLogBookInUse, QDir::toNativeSeparators(LogBookFolder));
      return false;
    case os::LockState::Failed:
      ShowMessageDetail(kNoLockFile, QStringLiteral("%1: %2").arg(
                                         QDir::toNativeSeparators(lock->LockFilePath()),
                                         lock->FailureText()));
      return false;
  }
  return false;
}

void TVelmDataModule::ReportUnreadableStores() {
  char path[1024];
  for (int n = 1; get_unreadable_store(n, sizeof path, path) == 1; ++n) {
    ShowMessageDetail(kUnreadableSettings,
                      QDir::toNativeSeparators(QFile::decodeName(path)));
  }
}
