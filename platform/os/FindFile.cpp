/*
 * Finds a file in a folder: the exact name first, then the first name-sorted plain file, hidden or
 * system ones included, whose name matches ignoring case.
 */
#include "platform/os/FindFile.h"

#include <QDir>
#include <QFileInfo>

namespace os {

QString FindFileNoCase(const QString& folder, const QString& name) {
  // A name with a slash is refused, so the lookup stays inside the folder.
  if (folder.isEmpty() || name.isEmpty() || name.contains(u'/')) return QString();
  const QDir dir(folder);
  const QString exact = dir.filePath(name);
  if (QFileInfo(exact).isFile()) return exact;
  const QStringList candidates = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& candidate : candidates) {
    if (candidate.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(candidate);
  }
  return QString();
}

}  // namespace os
