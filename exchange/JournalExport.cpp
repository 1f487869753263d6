/*
 * Streams journal records into csv::WriteFile through a source callback. Each call moves the
 * NextRecord cursor, encodes the current record and, for package types, copies its profile and
 * album through PackageWriter. PackageWriter stores the first failure in the Outcome it shares
 * with ExportRecords, and that failure stops the callback from supplying further records.
 * ExportJournal runs ExportRecords on the data module's LogTable with a cursor over the bookmarks
 * or over the whole table. It restores the table's position and controls whether the export
 * returns or throws.
 */
#include "exchange/JournalExport.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

#include "album/AlbumFiles.h"
#include "platform/db/DbError.h"
#include "platform/os/Codec.h"
#include "profile_library/velm.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalTable.h"
#include "store/RecordFiles.h"

namespace journal_export {
namespace {

constexpr int kPathBuffer = 260;
constexpr int kMaxNumber = 9999;
const QString kPackageCsv = QStringLiteral("logtable.csv");

// Compares canonical paths, which resolve links and "." or "..". A path that does not exist has an
// empty canonical path and so never matches.
bool SameFolder(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Writes one record's files into the package; the first failure is kept in
// the outcome.
class PackageWriter {
 public:
  PackageWriter(const QString& logBookFolder, const QString& folder, Outcome& outcome)
      : book_(logBookFolder), package_(folder), outcome_(outcome) {}

  // A placeholder is written only when WatchData is not 1 and the log book has no profile file.
  // When WatchData is 1, a missing file makes the copy fail.
  bool Profile(int id, int watchData) {
    const QString from = book_.filePath(record_files::ProfileName(id));
    const QString to = package_.filePath(record_files::ProfileName(id));
    // A record without samples (entered by hand) may have lost its
    // placeholder; the package gets one, so its number stays taken there too.
    if (watchData != 1 && !QFileInfo::exists(from)) {
      QString reason;
      return record_files::WritePlaceholderProfile(to, &reason) || Fail(to, reason);
    }
    return Copy(from, to);
  }

  bool Album(int id) {
    const QString source = album::AlbumFilePath(book_.path(), id);
    // A record without an album file is not an error; nothing is written for it.
    if (!QFileInfo(source).isFile()) return true;
    const QString media = package_.filePath(record_files::CaptureFolderName(id));
    if (!QFileInfo(media).isDir() && !QDir().mkdir(media)) return Fail(media, QStringLiteral("cannot create folder"));
    const QString target = package_.filePath(record_files::AlbumName(id));
    // An existing album in the package is removed, so the album is rebuilt from scratch rather
    // than merged.
    if (QFileInfo::exists(target) && !QFile::remove(target)) return Fail(target, QStringLiteral("cannot remove"));

    const QByteArray from = os::ToAnsi(source);
    const QByteArray to = os::ToAnsi(target);
    const QString captures = album::CaptureFolder(book_.path(), id);
    const int count = get_album_prof_int(id, "List", "Count", 10, from.constData());
    // The new album is written once, with the entries copied so far also
    // when a copy fails on the way.
    begin_album_batch(id, to.constData());
    const bool copied = CopyAlbumEntries(id, from, to, target, count, media, captures);
    if (end_album_batch(id, to.constData()) == 0) {
      // When an entry copy has already failed, that first failure stays recorded and is not
      // replaced by the write failure.
      return copied ? Fail(target, QStringLiteral("cannot write the album file")) : false;
    }
    return copied;
  }

  // Entries 1 .. count of the album `from` copied into `media` and written
  // to the album `to` under their new names.
  bool CopyAlbumEntries(int id, const QByteArray& from, const QByteArray& to, const QString& target, int count,
                        const QString& media, const QString& captures) {
    // `written` counts only the entries actually copied, so the new album's indices run from 1
    // without gaps. For example, a source with Count 3 whose entry 2 has no record data gives
    // package entries 1 and 2, taken from source entries 1 and 3, with Count 2.
    int written = 0;
    for (int i = 1; i <= count; ++i) {
      char path[kPathBuffer] = {};
      get_album_prof_idx_data(id, "List", i, kPathBuffer, path, from.constData());
      // Ends the string at the last byte even if the read filled the whole buffer.
      path[kPathBuffer - 1] = '\0';
      VelmAlbumData record{};
      if (get_album_prof_data(id, path, &record, from.constData()) == VELM_NO_ALBUM_DATA) continue;

      const QString mediaPath = os::FromAnsi(path, static_cast<qsizetype>(std::strlen(path)));
      QString name;
      if (record.Kind == album::kPicture) {
        if (!CopyToFreeName(mediaPath, media, "PIC%04d", name)) return false;
      } else {
        if (!CopyToFreeName(mediaPath, media, "MOV%04d", name)) return false;
        // strnlen bounds the capture name, since the field may be full with no terminator.
        const QString capture = os::FromAnsi(record.Capture, static_cast<qsizetype>(strnlen(record.Capture, sizeof record.Capture)));
        QString captureName;
        if (!CopyToFreeName(QDir(captures).filePath(capture), media, "VIDE%04d", captureName)) return false;
        // The field is cleared, then filled with at most its size minus one bytes, so it always
        // ends in a zero byte.
        std::memset(record.Capture, 0, sizeof record.Capture);
        os::ToAnsiInto(captureName, record.Capture, sizeof record.Capture - 1);
      }
      const QByteArray key = os::ToAnsi(name);
      ++written;
      // Count is rewritten after each entry, so the album written at end_album_batch matches the
      // entries copied so far.
      if (set_album_prof_idx_data(id, "List", written, key.constData(), to.constData()) == 0 ||
          set_album_prof_data(id, key.constData(), &record, to.constData()) == 0 ||
          set_album_prof_int(id, "List", "Count", 10, written, to.constData()) == 0) {
        return Fail(target, QStringLiteral("cannot write the album file"));
      }
    }
    return true;
  }

  // Returns false so callers can write `return step || Fail(...)`.
  bool Fail(const QString& file, const QString& reason) {
    outcome_.ok = false;
    outcome_.file = file;
    outcome_.reason = reason;
    return false;
  }

 private:
  bool Copy(const QString& from, const QString& to) {
    QString reason;
    return record_files::CopyFile(from, to, &reason) || Fail(from, reason);
  }

  // Copies `from` into `folder` under the first name of `pattern` plus its
  // extension that does not exist there yet.
  bool CopyToFreeName(const QString& from, const QString& folder, const char* pattern, QString& name) {
    // The source's extension is kept. For example, "beach.jpg" becomes "PIC0001.jpg" when that
    // name is free, otherwise "PIC0002.jpg", and so on.
    const QString suffix = QFileInfo(from).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const QDir dir(folder);
    for (int n = 1; n <= kMaxNumber; ++n) {
      name = QString::asprintf(pattern, n) + extension;
      if (QFileInfo::exists(dir.filePath(name))) continue;
      // The same source fails under any other name as well: no point in
      // trying them all.
      return Copy(from, dir.filePath(name));
    }
    // Reached only when all 9999 numbered names already exist in the folder.
    return Fail(from, QStringLiteral("no free name in %1").arg(QDir::toNativeSeparators(folder)));
  }

  QDir book_;
  QDir package_;
  Outcome& outcome_;
};

}  // namespace

Target PackageTarget(const QString& folder, int type) {
  Target t;
  t.type = type;
  t.folder = folder;
  t.csvFile = QDir(folder).filePath(kPackageCsv);
  return t;
}

Outcome ExportRecords(db::DataSet& set, const NextRecord& next, const QString& logBookFolder,
                      const Target& target) {
  Outcome outcome;
  // The log book's own files (its mirror, profiles, albums) are never the
  // target of an export.
  const QString into = target.type == kJournalOnly ? QFileInfo(target.csvFile).absolutePath() : target.folder;
  if (SameFolder(into, logBookFolder)) {
    outcome.ok = false;
    outcome.refused = true;
    outcome.file = target.type == kJournalOnly ? target.csvFile : target.folder;
    return outcome;
  }

  const csv::Columns columns(set);
  db::Field idField = set.FieldByName(res::LoadStr(journal::kIdField));
  db::Field watchField = set.FieldByName(res::LoadStr(journal::kWatchDataField));
  PackageWriter writer(logBookFolder, target.folder, outcome);
  bool more = true;
  // csv::WriteFile calls this for each record, and false ends the file. Once `more` is cleared,
  // the record whose files failed has still been written, and the next call ends the file.
  const auto source = [&](char* record) {
    if (!more || !next()) return false;
    columns.Encode(set, record);
    ++outcome.records;
    const int id = idField.AsInteger();
    // The record's CSV record is written even when its files fail: the
    // first failure only ends the loop.
    if (target.type != kJournalOnly && !writer.Profile(id, watchField.AsInteger())) more = false;
    else if (target.type == kWithAlbums && !writer.Album(id)) more = false;
    return true;
  };
  QString reason;
  try {
    // A CSV failure is recorded only when no file failure came first, so the outcome keeps the
    // first failure.
    if (!csv::WriteFile(target.csvFile, source, &reason) && outcome.ok) writer.Fail(target.csvFile, reason);
  } catch (const db::DbError& e) {
    // A data-set error raised while encoding records ends the export as a failure of the CSV file.
    writer.Fail(target.csvFile, e.Message());
  }
  return outcome;
}

Outcome ExportJournal(TVelmDataModule& dm, const std::vector<db::Bookmark>& selected, bool all,
                      const Target& target) {
  db::Table& log = dm.LogTable;
  // An inactive table gets a cursor that supplies no records.
  if (!log.Active()) return ExportRecords(log, [] { return false; }, dm.LogBookFolder, target);
  log.DisableControls();
  // A default bookmark, with serial 0, means there was no current record to return to.
  const db::Bookmark here = log.RecordCount() > 0 ? log.GetBookmark() : db::Bookmark{};
  const auto restore = [&] {
    if (here.serial != 0 && log.BookmarkValid(here)) log.GotoBookmark(here);
    log.EnableControls();
  };
  bool started = false;
  std::size_t index = 0;
  // With `all`, the first call goes to First and later calls to Next, until Eof. Otherwise each
  // call moves to the next bookmark of `selected`, skipping bookmarks that are no longer valid.
  const NextRecord next = [&]() -> bool {
    if (all) {
      if (started) log.Next();
      else log.First();
      started = true;
      return !log.Eof();
    }
    while (index < selected.size()) {
      const db::Bookmark& mark = selected[index++];
      if (!log.BookmarkValid(mark)) continue;
      log.GotoBookmark(mark);
      return true;
    }
    return false;
  };
  Outcome outcome;
  try {
    outcome = ExportRecords(log, next, dm.LogBookFolder, target);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return outcome;
}

}  // namespace journal_export
