#pragma once
#include <memory>

#include <QString>

class QLockFile;

namespace os {

// The folder that stands in for the Windows folder (home of KELDORAN.INI):
// $KELDORAN_WINDIR when set, else the per-user configuration folder of the
// program. Created when missing.
QString WindowsFolder();

enum class LockState {
  Held,    // this process now holds the guard
  InUse,   // another running process holds it
  Failed,  // the lock file could not be made (see FailureText)
};

// A named guard held for the life of the process: a lock file in a folder.
// A guard left by a crashed process is taken over.
class SingleInstance {
 public:
  // "<name>.lck" in the Windows folder.
  explicit SingleInstance(const QString& name);
  // `fileName` in `folder`.
  SingleInstance(const QString& folder, const QString& fileName);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  LockState Lock();
  // True when this process now holds the guard.
  bool Acquire() { return Lock() == LockState::Held; }

  QString LockFilePath() const { return path_; }
  // Why the last Lock() failed, in the system's words ("Permission denied").
  QString FailureText() const { return failure_; }

 private:
  QString path_;
  QString failure_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace os
