#pragma once
// Completing a QSaveFile safely. QSaveFile::commit() of Qt 6.4 can report
// success, and put the new file in place, after its buffered data failed to
// reach the disk (a full disk, a file size limit): the old file would be
// replaced by a cut one. Flushing first and checking the device's error
// catches that; the old file then stays untouched.
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "platform/os/FileFaults.h"

namespace os {

// The system's reason for a failed file operation: the text of `error`
// (errno right after it) when there is one, else what Qt recorded.
inline QString SystemReason(const QFileDevice& file, int error) {
  if (error != 0) return QString::fromLocal8Bit(std::strerror(error));
  if (file.error() != QFileDevice::NoError) return file.errorString();
  return FileFaultReason();
}

// True when everything written reached the file and it took the target's
// place; false when anything failed (the target is then unchanged), with
// the system's reason in `reason` when given.
inline bool CommitComplete(QSaveFile& file, QString* reason = nullptr) {
  const bool allowed = FileStep(FileOp::Flush);
  errno = 0;
  const bool flushed = allowed && file.flush();
  const int error = errno;
  if (!flushed || file.error() != QFileDevice::NoError || !FileStep(FileOp::Rename)) {
    if (reason) *reason = !allowed ? FileFaultReason() : SystemReason(file, error);
    file.cancelWriting();
    file.commit();  // removes the temporary file
    return false;
  }
  errno = 0;
  if (file.commit()) return true;
  if (reason) *reason = SystemReason(file, errno);
  return false;
}

// Hands what has been written so far to the disk in the background, so
// the flush to the disk at commit() finds little left to do. Writers of
// large files call it after each large write. False when the buffered
// data could not be written.
bool StartWriteBack(QSaveFile& file);

}  // namespace os
