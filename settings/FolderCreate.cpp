/*
 * Holds the rules of the folder chooser that need no display: recursive folder creation, the
 * lookups from purpose to marker file, caption and help context, and reading a stored folder from
 * the settings store with a fallback.
 */
#include "settings/FolderCreate.h"

#include <QDir>
#include <QFileInfo>

#include "platform/os/FindFile.h"
#include "store/Velm.h"

namespace folders {

CreateOutcome CreateFolderPath(const QString& typed) {
  const QString path = QDir::cleanPath(QDir::fromNativeSeparators(typed));
  const QFileInfo info(path);
  // An existing path ends the recursion: a folder counts as Existed, and a file of that name
  // counts as Failed.
  if (info.exists()) return info.isDir() ? CreateOutcome::Existed : CreateOutcome::Failed;
  const int cut = path.lastIndexOf(u'/');
  // For /a/b/c the walk recurses to /a/b and then /a. The cut in /a is at 0, so the root is never
  // created, and mkdir runs from /a downward.
  if (cut > 0) {
    const QString parent = path.left(cut);
    if (CreateFolderPath(parent) == CreateOutcome::Failed) return CreateOutcome::Failed;
  }
  return QDir().mkdir(path) ? CreateOutcome::Created : CreateOutcome::Failed;
}

QString MarkerFile(int purpose) {
  switch (purpose) {
    case kWindowsPredecessor: return QStringLiteral("USERSET.LST");
    case kDosPredecessor: return QStringLiteral("ZEPGRPH.COF");
    default: return QString();
  }
}

int MarkerCaption(int purpose) {
  switch (purpose) {
    case kWindowsPredecessor: return 180;  // "Data exchange from Orvane for Windows"
    case kDosPredecessor: return 181;      // "Data exchange from Orvane for DOS"
    default: return 0;
  }
}

bool HoldsMarker(const QString& folder, int purpose) {
  const QString marker = MarkerFile(purpose);
  // Folders copied from Windows or DOS may hold "userset.lst".
  return marker.isEmpty() || !os::FindFileNoCase(folder, marker).isEmpty();
}

int HelpContext(int purpose, bool createEnabled) {
  if (!createEnabled) return 3023;
  switch (purpose) {
    case kEnvironment: return 3005;
    case kExport: return 3022;
    case kWindowsPredecessor:
    case kDosPredecessor: return 3024;
    default: return 3023;
  }
}

QString StoredFolderOr(const char* key, const QString& fallback) {
  const std::optional<QString> stored = velmq::GetProfPath("Environmnt Settings", key);
  // A missing or blank entry gives the fallback, and so does a stored path that is not a folder
  // that can be entered.
  if (!stored || stored->trimmed().isEmpty()) return fallback;
  const QFileInfo folder(QDir::fromNativeSeparators(stored->trimmed()));
  return folder.isDir() && folder.isExecutable() ? folder.absoluteFilePath() : fallback;
}

}  // namespace folders
