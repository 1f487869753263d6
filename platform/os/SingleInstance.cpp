/*
 * Chooses the configuration folder and holds a QLockFile there without waiting; Lock reports held,
 * held by another process, or failed, keeping the system's reason in the last case.
 */
#include "platform/os/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

namespace os {

QString WindowsFolder() {
  // A set variable overrides the per-user folder.
  QString folder = qEnvironmentVariable("KELDORAN_WINDIR");
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
             QStringLiteral("/keldoran");
  }
  // A failed mkpath is not reported here; Lock then returns Failed.
  QDir().mkpath(folder);
  return QDir(folder).absolutePath();
}

SingleInstance::SingleInstance(const QString& name)
    : SingleInstance(WindowsFolder(), name + QStringLiteral(".lck")) {}

SingleInstance::SingleInstance(const QString& folder, const QString& fileName)
    : path_(QDir(folder).filePath(fileName)), lock_(std::make_unique<QLockFile>(path_)) {
  lock_->setStaleLockTime(0);  // only a dead holder's lock is stale
}

SingleInstance::~SingleInstance() = default;

LockState SingleInstance::Lock() {
  failure_.clear();
  // Cleared so that errno afterwards comes from tryLock; when it stays zero, EACCES or EIO
  // supplies the reason text.
  errno = 0;
  if (lock_->tryLock(0)) return LockState::Held;
  const int error = errno;
  switch (lock_->error()) {
    case QLockFile::LockFailedError:
      return LockState::InUse;
    case QLockFile::PermissionError:  // no write permission or a read-only file system
      failure_ = QString::fromLocal8Bit(std::strerror(error != 0 ? error : EACCES));
      break;
    default:
      failure_ = QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO));
      break;
  }
  return LockState::Failed;
}

}  // namespace os
