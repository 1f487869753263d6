#pragma once
// The journal table's files in the log-book folder: finding them whatever
// their letter case, keeping them aside, and building a new journal under
// a temporary folder so that only a complete one ever takes the name
// "LOG.DB".
#include <QDir>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace journal {

// The folder (inside the log-book folder) a journal is built in before it
// is put in place; only ours, removed at every start.
inline constexpr const char* kBuildFolder = "LOG.DB.building";
// Suffix of a profile file still being received.
inline constexpr const char* kPartSuffix = ".part";

// The files of table `base` ("LOG") in `folder` with the extensions a
// table of ours has (DB, PX, MB, KIX), found without regard to case.
QStringList FamilyFiles(const QDir& folder, const QString& base);

// Keeps a copy of each of `names` as name + `suffix` (a second link to the
// same file where the file system allows, else a copy); the files keep
// their own names too, so the folder never lacks them. On a failure the
// copies made so far are removed again and false is returned with the
// reason. `kept` receives the (name, copy) pairs.
bool KeepAside(const QDir& folder, const QStringList& names, const QString& suffix,
               std::vector<std::pair<QString, QString>>& kept, QString& reason);

// Renames each of `names` to name + `suffix`. On a failure the files
// already renamed get their names back and false is returned with the
// reason; nothing is ever deleted.
bool SetAside(const QDir& folder, const QStringList& names, const QString& suffix,
              std::vector<std::pair<QString, QString>>& moved, QString& reason);

// A suffix ".<what>-yyyyMMdd-hhmmss" not yet used by any file of `base`.
QString FreeSuffix(const QDir& folder, const QString& base, const QString& what);

// Bytes a journal of `records` records takes on the disk (table, primary
// index and index definitions), with some room to spare.
qint64 JournalBytes(qint64 records);

// Hands what was written to `path` to the disk; false when that failed.
bool SyncFile(const QString& path);

// Removes what an interrupted build or receive left in `folder`: the
// build folder and "VELMnnnn.LOG.part" files. Only our own temporary files.
void ClearLeftovers(const QDir& folder);

}  // namespace journal
