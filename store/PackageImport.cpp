// Importing a journal package: a folder with a "logtable.csv" and, for each
// of its records N, "VELM%04d.LOG", optionally "VELM%04d.ALB" and the
// capture folder "VELM%04d.VID". The dive files are staged in "IMPDATA" of
// the log-book folder, every record gets a fresh number, its files move
// into the log book under it, and the records join the journal at the end.
// A refusal or failure at any step leaves the log book as it was.
#include <QDir>
#include <QFileInfo>
#include <unordered_set>
#include <vector>

#include "platform/db/MemoryDataSet.h"
#include "platform/os/Codec.h"
#include "profile_library/velm.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalTable.h"
#include "store/RecordFiles.h"

namespace {

constexpr int kImportCaption = 220;     // "Import"
constexpr int kPreparing = 1520;        // "Preparing data import"
constexpr int kImportingJournal = 1521;  // "Importing journal data"
constexpr int kImportingDives = 1522;    // "Importing diving data"
constexpr int kImportingAlbums = 1523;   // "Importing album data and associated data"
constexpr int kNoSpace = 1830;           // "Unable to execute due to insufficient disk space"
constexpr int kNoImportData = 1862;      // "No import data found"
constexpr int kMaxRecord = 1992;         // "Reached maximum record"
constexpr int kReadFailed = 2010;        // "Data read failed"
constexpr int kNoStaging = 5300;         // the staging folder could not be made ready
constexpr int kNoProfile = 5301;         // a record of the package has no profile file
constexpr int kEntriesLeftOut = 5302;    // album entries naming files elsewhere were left out
constexpr int kMaxRecords = 10000;
constexpr int kPathSize = 260;

const QString kStaging = QStringLiteral("IMPDATA");

// An album entry of a package names a file inside the record's capture
// folder; anything that could lead elsewhere is not taken.
bool PlainEntryName(const QByteArray& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
         !name.contains('\\') && !name.contains(':');
}

struct AlbumRewrite {
  bool ok = true;
  int leftOut = 0;
};

// Rewrites the album file at `path` so that its entries name their files in
// `captureFolder`: each entry's name becomes the folder, a separator and the
// old name, and its record is stored again under the new name.
AlbumRewrite RewriteAlbum(const QString& path, int id, const QString& captureFolder) {
  AlbumRewrite result;
  const QByteArray file = os::ToAnsi(path);
  const QByteArray prefix = os::ToAnsi(captureFolder) + '/';
  const int count = get_album_prof_int(id, "List", "Count", 10, file.constData());
  // The rewritten album reaches the file in one write.
  begin_album_batch(id, file.constData());
  int kept = 0;
  for (int i = 1; i <= count && result.ok; ++i) {
    char buffer[kPathSize] = {};
    get_album_prof_idx_data(id, "List", i, kPathSize, buffer, file.constData());
    const QByteArray name(buffer);
    const QByteArray renamed = prefix + name;
    if (!PlainEntryName(name) || renamed.size() >= kPathSize) {
      ++result.leftOut;
      continue;
    }
    VelmAlbumData data{};
    const bool hasData = get_album_prof_data(id, name.constData(), &data, file.constData()) != VELM_NO_ALBUM_DATA;
    ++kept;
    if (set_album_prof_idx_data(id, "List", kept, renamed.constData(), file.constData()) == 0 ||
        (hasData && set_album_prof_data(id, renamed.constData(), &data, file.constData()) == 0)) {
      result.ok = false;
    }
  }
  if (result.ok && kept != count && set_album_prof_int(id, "List", "Count", 10, kept, file.constData()) == 0)
    result.ok = false;
  if (end_album_batch(id, file.constData()) == 0) result.ok = false;
  return result;
}

}  // namespace

int TVelmDataModule::ImportPackage(const QString& folder) {
  const QDir package(folder);
  const QDir book(LogBookFolder);
  const QString staging = book.filePath(kStaging);
  const auto message = [this](int textId, os::MsgIcon icon, const QString& arg = QString()) {
    if (Progress.hide) Progress.hide();
    if (arg.isNull()) {
      ShowMessageId(textId, kImportCaption, icon);
      return;
    }
    os::MessageRequest request;
    request.textId = textId;
    request.captionId = kImportCaption;
    request.text = res::LoadStr(textId).arg(arg);
    request.caption = res::LoadStr(kImportCaption);
    request.icon = icon;
    os::Ui().MessageBox(request);
  };

  if (Progress.show) Progress.show(res::LoadStr(kImportCaption), kPreparing, 0);
  const QString csvFile = package.filePath(QStringLiteral("logtable.csv"));
  if (!QFileInfo(csvFile).isFile()) {
    message(kNoImportData, os::MsgIcon::Information);
    return -11;
  }

  // The package's journal, staged in memory.
  if (Progress.update) Progress.update(kImportingJournal, 10);
  db::MemoryDataSet staged(journal::FieldDefs());
  const csv::Columns columns(staged);
  std::vector<int> oldIds;
  std::vector<bool> withSamples;  // the record's profile holds the watch's samples
  db::Field watchData = staged.FieldByName(res::LoadStr(journal::kWatchDataField));
  csv::ReadFile(csvFile, [&](const char* record) {
    const std::optional<int> id = csv::RecordId(record);
    if (!id) return;  // a record without a number cannot be placed
    staged.AppendRecord();
    columns.Decode(record, staged);
    oldIds.push_back(*id);
    withSamples.push_back(watchData.AsInteger() == 1);
  });
  if (LogTable.RecordCount() + staged.RecordCount() > kMaxRecords) {
    message(kMaxRecord, os::MsgIcon::Warning);
    return -15;
  }

  // Staging. A folder left by an import that was cut short holds nothing
  // the log book refers to: it is cleared.
  if (Progress.update) Progress.update(kImportingDives, 50);
  if (!record_files::RemoveTree(staging) || !book.mkdir(kStaging)) {
    message(kNoStaging, os::MsgIcon::Warning, QDir::toNativeSeparators(staging));
    return -15;
  }
  const QDir stage(staging);
  const auto refuse = [&](int textId, const QString& arg = QString()) {
    record_files::RemoveTree(staging);
    message(textId, os::MsgIcon::Warning, arg);
    return -15;
  };
  for (std::size_t r = 0; r < oldIds.size(); ++r) {
    const int o = oldIds[r];
    const QString profile = record_files::ProfileName(o);
    if (!QFileInfo(package.filePath(profile)).isFile()) {
      // A record entered by hand has no samples to lose: it gets the
      // placeholder that keeps its new number taken.
      if (withSamples[r]) return refuse(kNoProfile, QDir::toNativeSeparators(package.filePath(profile)));
      if (!record_files::WritePlaceholderProfile(stage.filePath(profile))) return refuse(kNoSpace);
    } else if (!record_files::CopyFile(package.filePath(profile), stage.filePath(profile))) {
      return refuse(kNoSpace);
    }
    const QString album = record_files::AlbumName(o);
    if (!QFileInfo(package.filePath(album)).isFile()) continue;  // no album: no captures either
    const QString captures = record_files::CaptureFolderName(o);
    if (!record_files::CopyFile(package.filePath(album), stage.filePath(album)) ||
        !(stage.exists(captures) || stage.mkdir(captures)) ||
        !record_files::CopyFolderFiles(package.filePath(captures), stage.filePath(captures))) {
      return refuse(kNoSpace);
    }
  }

  // Renumbering and merging. What has been moved into the log book is
  // listed, so a failure can take it all back out.
  if (Progress.update) Progress.update(kImportingAlbums, 80);
  std::unordered_set<int> taken;
  if (LogTable.Active()) {
    const int idField = LogTable.FieldIndex(res::LoadStr(journal::kIdField));
    for (int row = 0; row < LogTable.RecordCount(); ++row)
      taken.insert(LogTable.DisplayText(row, idField).toInt());
  }
  const int serialBefore = Serial;
  std::vector<QString> moved;
  const auto rollBack = [&](int textId) {
    for (const QString& path : moved) {
      if (QFileInfo(path).isDir()) record_files::RemoveTree(path);
      else QFile::remove(path);
    }
    Serial = serialBefore;
    record_files::RemoveTree(staging);
    if (textId != 0) message(textId, os::MsgIcon::Warning);
    else if (Progress.hide) Progress.hide();
    return -15;
  };
  const int idField = staged.FieldIndex(res::LoadStr(journal::kIdField));
  int leftOut = 0;
  staged.First();
  for (const int o : oldIds) {
    int n = NextFreeProfileNumber();
    // A number the journal holds without its profile file is not free.
    for (int tries = 0; n > 0 && taken.count(n) != 0 && tries < kMaxRecords; ++tries)
      n = NextFreeProfileNumber();
    if (n < 0 || taken.count(n) != 0) return rollBack(0);  // message 1992 has been shown
    taken.insert(n);
    staged.Fields(idField).SetAsInteger(n);
    staged.Next();

    const QString profile = book.filePath(record_files::ProfileName(n));
    if (!QFile::rename(stage.filePath(record_files::ProfileName(o)), profile)) return rollBack(kReadFailed);
    moved.push_back(profile);

    const QString oldCaptures = stage.filePath(record_files::CaptureFolderName(o));
    if (!QFileInfo(oldCaptures).isDir()) continue;
    const QString captures = book.filePath(record_files::CaptureFolderName(n));
    if (QFileInfo::exists(captures) || !QDir().rename(oldCaptures, captures)) return rollBack(kReadFailed);
    moved.push_back(captures);
    const QString oldAlbum = stage.filePath(record_files::AlbumName(o));
    const AlbumRewrite rewrite = RewriteAlbum(oldAlbum, o, captures);
    leftOut += rewrite.leftOut;
    const QString album = book.filePath(record_files::AlbumName(n));
    if (!rewrite.ok || QFileInfo::exists(album) || !record_files::CopyFile(oldAlbum, album))
      return rollBack(kReadFailed);
    moved.push_back(album);
  }

  try {
    AppendAll(staged, LogTable);
  } catch (const db::DbError&) {
    return rollBack(kReadFailed);
  }
  record_files::RemoveTree(staging);
  Total = LogTable.RecordCount();
  HideControlFields();
  // The mirror follows at once, so a crash later cannot lose the records.
  WriteCsvFile();
  if (Progress.hide) Progress.hide();
  if (leftOut > 0) message(kEntriesLeftOut, os::MsgIcon::Information, QString::number(leftOut));
  return 0;
}
