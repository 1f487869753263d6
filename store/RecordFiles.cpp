/*
 * Names, copies and removes the files a journal record owns. All three names share one pattern
 * built by Numbered, and RemoveAll deletes all three from one folder. The copy, placeholder and
 * removal helpers report success as a bool. CopyFile and WritePlaceholderProfile also give the
 * system's reason when a string is passed. Qt paths reach std::filesystem through FsPath, in
 * QFile's file-name encoding.
 */
#include "store/RecordFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace record_files {
namespace {

// The ID is padded with zeros to at least four digits: 7 gives "VELM0007.LOG", while 12345 gives
// "VELM12345.LOG".
QString Numbered(int id, const char* suffix) {
  return QStringLiteral("VELM%1.%2").arg(id, 4, 10, QChar(u'0')).arg(QLatin1String(suffix));
}

std::filesystem::path FsPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

QString ProfileName(int id) { return Numbered(id, "LOG"); }
QString AlbumName(int id) { return Numbered(id, "ALB"); }
QString CaptureFolderName(int id) { return Numbered(id, "VID"); }

// Each removal's result is ignored, so a missing file or folder does not stop the others.
void RemoveAll(const QString& folder, int id) {
  const QDir dir(folder);
  QFile::remove(dir.filePath(ProfileName(id)));
  QFile::remove(dir.filePath(AlbumName(id)));
  RemoveTree(dir.filePath(CaptureFolderName(id)));
}

bool CopyFile(const QString& from, const QString& to, QString* reason) {
  std::error_code error;
  // Counts as copied only when copy_file reports success and leaves no error code.
  const bool copied = std::filesystem::copy_file(FsPath(from), FsPath(to),
                                                 std::filesystem::copy_options::overwrite_existing, error) &&
                      !error;
  if (!copied && reason != nullptr) *reason = QString::fromLocal8Bit(error.message().c_str());
  return copied;
}

bool WritePlaceholderProfile(const QString& path, QString* reason) {
  QFile file(path);
  // One less than sizeof leaves out the array's terminating zero byte.
  const qint64 size = static_cast<qint64>(sizeof kPlaceholderProfile) - 1;
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(kPlaceholderProfile, size) == size &&
      file.flush()) {
    return true;
  }
  if (reason != nullptr) *reason = file.errorString();
  return false;
}

bool CopyFolderFiles(const QString& from, const QString& to) {
  const QDir source(from);
  const QDir target(to);
  // Only plain files are copied, hidden and system ones included; sub-folders are not entered.
  for (const QString& name : source.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!CopyFile(source.filePath(name), target.filePath(name))) return false;
  }
  return true;
}

bool RemoveTree(const QString& folder) {
  const QFileInfo info(folder);
  // A dangling link reports that it does not exist but is still a symlink, so it goes on to
  // remove_all instead of counting as gone.
  if (!info.exists() && !info.isSymLink()) return true;
  std::error_code error;
  std::filesystem::remove_all(FsPath(folder), error);
  return !error;
}

}  // namespace record_files
