/*
 * Helpers for the journal's table files in a folder: finding a table's family of files, keeping
 * copies or moving files aside under a suffix with roll-back on failure, choosing an unused
 * suffix, estimating a table's size on disk, flushing a file, and removing leftovers of
 * interrupted builds. KeepAside and SetAside fill their out-lists as they go and empty them when
 * they undo, so a caller sees either every file handled or none.
 */
#include "store/JournalFiles.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <filesystem>

#include "platform/os/FileFaults.h"

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace journal {

QStringList FamilyFiles(const QDir& folder, const QString& base) {
  QStringList names;
  for (const char* ext : {"DB", "PX", "MB", "KIX"}) {
    const QString name = base + u'.' + QLatin1String(ext);
    for (const QString& found : folder.entryList({name}, QDir::Files | QDir::System | QDir::Hidden)) {
      // The filter may match more loosely than the exact name. This keeps only case-insensitive
      // exact matches and records each name as it is on disk.
      if (found.compare(name, Qt::CaseInsensitive) == 0) names << found;
    }
  }
  return names;
}

bool KeepAside(const QDir& folder, const QStringList& names, const QString& suffix,
               std::vector<std::pair<QString, QString>>& kept, QString& reason) {
  for (const QString& name : names) {
    const QString from = folder.filePath(name);
    const QString to = folder.filePath(name + suffix);
    std::error_code error;
    bool ok = os::FileStep(os::FileOp::Rename);
    if (!ok) {
      reason = os::FileFaultReason();
    } else {
      std::filesystem::create_hard_link(QFile::encodeName(from).constData(),
                                        QFile::encodeName(to).constData(), error);
      // A failed link falls back to a copy. Only when both fail is the file counted as not kept.
      ok = !error || QFile::copy(from, to);
      if (!ok) reason = QString::fromLocal8Bit(error.message());
    }
    if (!ok) {
      // Roll-back removes only the copies; the originals were never touched.
      for (const auto& [original, copy] : kept) QFile::remove(folder.filePath(copy));
      kept.clear();
      return false;
    }
    kept.emplace_back(name, name + suffix);
  }
  return true;
}

bool SetAside(const QDir& folder, const QStringList& names, const QString& suffix,
              std::vector<std::pair<QString, QString>>& moved, QString& reason) {
  for (const QString& name : names) {
    if (!os::ReplaceFile(folder.filePath(name), folder.filePath(name + suffix), &reason)) {
      // Moves the files already renamed back to their own names before giving up.
      for (const auto& [from, to] : moved) os::ReplaceFile(folder.filePath(to), folder.filePath(from));
      moved.clear();
      return false;
    }
    moved.emplace_back(name, name + suffix);
  }
  return true;
}

QString FreeSuffix(const QDir& folder, const QString& base, const QString& what) {
  const QString stamp = u'.' + what + u'-' +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  QString suffix = stamp;
  // Any existing file matching base.*suffix means the suffix is in use. The counter then tries -2,
  // -3 and so on until nothing matches.
  for (int n = 2; !folder.entryList({base + QStringLiteral(".*") + suffix}, QDir::Files).isEmpty();
       ++n) {
    suffix = stamp + u'-' + QString::number(n);  // an earlier one in the same second
  }
  return suffix;
}

qint64 JournalBytes(qint64 records) {
  // 2 KiB blocks of four 498-byte records, a 2 KiB header, one index entry
  // per block, the index definitions; and a quarter more for a sorted
  // order that leaves blocks part-filled.
  const qint64 blocks = (records + 3) / 4;
  // Example: 10 records give 3 blocks and 2048 + 6144 + 2048 + 24 + 8192 = 18456 bytes. Adding
  // 4614 gives 23070.
  const qint64 bytes = 2048 + blocks * 2048 + 2048 + blocks * 8 + 8192;
  return bytes + bytes / 4;
}

bool SyncFile(const QString& path) {
  if (!os::FileStep(os::FileOp::Flush)) return false;
#if defined(Q_OS_UNIX)
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  // Returns false when FileStep refuses, the open fails or fsync reports an error.
  return ok;
#else
  QFile file(path);
  return file.open(QIODevice::ReadWrite) && file.flush();
#endif
}

void ClearLeftovers(const QDir& folder) {
  QDir build(folder.filePath(QLatin1String(kBuildFolder)));
  if (build.exists()) build.removeRecursively();
  static const QRegularExpression part(QStringLiteral("^VELM\\d{4}\\.LOG\\.part$"),
                                       QRegularExpression::CaseInsensitiveOption);
  for (const QString& name : folder.entryList({QStringLiteral("*.part")}, QDir::Files)) {
    // Only .part files named VELM, four digits and .LOG are removed; other .part files stay.
    if (part.match(name).hasMatch()) QFile::remove(folder.filePath(name));
  }
}

}  // namespace journal
