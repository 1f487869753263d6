#include "watchlink/ProfileWriter.h"

#include <QFileInfo>

#include "platform/os/FileFaults.h"

namespace watch {

ProfileFileWriter::~ProfileFileWriter() {
  if (file_.isOpen()) Abandon();
}

bool ProfileFileWriter::Create(const QString& path) {
  // Only a regular file is replaced through a temporary one; anything else
  // standing at the path (a device) is written as it is, never replaced.
  const QFileInfo target(path);
  path_ = target.exists() && !target.isFile() ? QString() : path;
  file_.setFileName(path_.isEmpty() ? path : path + QStringLiteral(".part"));
  return file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
}

bool ProfileFileWriter::WriteLine(std::string_view line) {
  if (!file_.isOpen() || !os::FileStep(os::FileOp::Write)) return false;
  const auto size = static_cast<qint64>(line.size());
  if (size > 0 && file_.write(line.data(), size) != size) return false;
  return file_.putChar('\n');
}

bool ProfileFileWriter::Close() {
  if (!file_.isOpen()) return false;
  const bool flushed = os::FileStep(os::FileOp::Flush) && file_.flush();
  if (!flushed || file_.error() != QFileDevice::NoError) {
    Abandon();
    return false;
  }
  file_.close();
  if (path_.isEmpty()) return true;
  if (!os::ReplaceFile(file_.fileName(), path_)) {
    QFile::remove(file_.fileName());
    return false;
  }
  return true;
}

void ProfileFileWriter::Abandon() {
  file_.close();
  if (!path_.isEmpty()) QFile::remove(file_.fileName());
}

}  // namespace watch
