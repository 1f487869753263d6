/*
 * FolderFiles resolves a relative name from a predecessor file to a path under the chosen folder,
 * one component at a time: the exact spelling first, then a case-insensitive match. Each folder's
 * listing is built the first time it is needed and kept for the life of the object, so entries
 * added later to an already listed folder are not seen by the fallback. ReadFileStart reads a
 * bounded start of a file.
 */
#include "exchange/PredecessorFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/os/Codec.h"

namespace predecessor {

FolderFiles::FolderFiles(const QString& folder) : folder_(folder) {}

const QHash<QString, QString>& FolderFiles::Listing(const QString& folder) {
  auto it = listings_.find(folder);
  if (it != listings_.end()) return *it;
  QHash<QString, QString> byLower;
  const QStringList names =
      QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name);
  // Sorted by name, so of two names that differ only in case the same one
  // is found every time.
  for (const QString& name : names) {
    const QString lower = name.toLower();
    if (!byLower.contains(lower)) byLower.insert(lower, name);
  }
  // Cached under the folder path, so later lookups in the same folder reuse this listing.
  return *listings_.insert(folder, byLower);
}

QString FolderFiles::Find(const QByteArray& name) {
  const QString text = os::PathFromBytes(name).trimmed();
  if (text.isEmpty()) return {};
  QStringList parts = QString(text).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
  // A leading separator marks an absolute path. No parts means the name held only separators.
  if (text.startsWith(u'/') || text.startsWith(u'\\') || parts.isEmpty()) return {};
  QString at = folder_;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    // Dot components and anything with a drive colon are rejected at every level, not only the
    // first.
    if (part == QLatin1String(".") || part == QLatin1String("..") || part.contains(u':')) return {};
    const bool last = i == parts.size() - 1;
    const QString exact = at + u'/' + part;
    const QFileInfo info(exact);
    // The last part must be a file and every earlier part a folder; otherwise the case-insensitive
    // lookup is tried.
    if (info.exists() && (last ? info.isFile() : info.isDir())) {
      at = exact;
      continue;
    }
    const QHash<QString, QString>& listing = Listing(at);
    const auto found = listing.constFind(part.toLower());
    if (found == listing.constEnd()) return {};
    at += u'/' + *found;
    const QFileInfo other(at);
    if (last ? !other.isFile() : !other.isDir()) return {};
  }
  return at;
}

std::optional<QByteArray> ReadFileStart(const QString& path, qint64 limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.read(limit);
  // A read error that still returned bytes keeps those bytes; only an error with nothing read
  // counts as failure.
  if (file.error() != QFileDevice::NoError && bytes.isEmpty()) return std::nullopt;
  return bytes;
}

}  // namespace predecessor
