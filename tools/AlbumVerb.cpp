// keldoran-tool album list, add and remove: a record's album read and
// edited through the same album code as the album editor, so albums can
// be scripted and checked without a display.
#include <QFileInfo>
#include <algorithm>

#include "album/AlbumEdit.h"
#include "platform/os/SingleInstance.h"
#include "resources/Strings.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

// The record's ID must parse as an integer from 1 to 9999: "12a" or "0" ends with a usage exit
// before any log book is opened.
constexpr int kNoRecord = 1861;       // "No journal record found"
constexpr int kAlbumFull = 1992;      // "Reached maximum record"
constexpr int kEditNotSaved = 5200;
constexpr int kCapturesInTmp = 5201;
constexpr int kNotMedia = 5202;

const char* const kIdHelp = "  N        the record's ID, 1 to 9999\n";

// The log book of --logbook with record --id in its journal; false after
// the message (exit code set).
bool OpenRecord(const Arguments& a, QString& logDir, int& id, int& exitCode) {
  bool ok = false;
  id = a.Value(QStringLiteral("--id")).toInt(&ok);
  if (!ok || id < 1 || id > 9999) {
    exitCode = Fail(QStringLiteral("--id takes a record number from 1 to 9999"), kExitUsage);
    return false;
  }
  // OpenForReading sets exitCode itself when it fails, so this only passes the false on.
  const auto book = OpenForReading(a, exitCode);
  if (!book) return false;
  const int wanted = id;
  // The record must exist in the journal; the album calls below then use only the ID and the
  // log-book folder, not the record itself.
  if (std::none_of(book->records.begin(), book->records.end(), [&](const JournalRecord& r) { return r.ID == wanted; })) {
    exitCode = Fail(QStringLiteral("%1: %2").arg(res::LoadStr(kNoRecord)).arg(id), kExitFailed);
    return false;
  }
  logDir = book->folder;
  return true;
}

// Refuses while Keldoran runs on the same Windows folder: it holds the
// album in its window and would write it back.
bool KeldoranIdle(os::SingleInstance& guard, int& exitCode) {
  // Add and Remove keep the guard as a local object, so the single-instance name stays held until
  // the album edit has returned.
  if (guard.Acquire()) return true;
  exitCode = Fail(QStringLiteral("Keldoran is running with the Windows folder %1; close it first")
                      .arg(os::WindowsFolder()),
                  kExitFailed);
  return false;
}

int CommitFailure(int rc) {
  // An edit refused because a capture sits in the temporary folder gets its own message; every
  // other code that reaches here gets the generic not-saved text.
  return Fail(res::LoadStr(rc == album::kCaptureInTmp ? kCapturesInTmp : kEditNotSaved), kExitFailed);
}

int List(const Arguments& a) {
  int exitCode = kExitDone;
  QString logDir;
  int id = 0;
  if (!OpenRecord(a, logDir, id, exitCode)) return exitCode;
  // The album is only read here, so List takes no single-instance guard and can run beside
  // Keldoran.
  const auto entries = album::ReadAlbum(id, album::AlbumFilePath(logDir, id));
  // Entries are numbered from 1, the numbering album remove --entry expects: entry 3 is
  // entries[2].
  for (size_t i = 0; i < entries.size(); ++i) {
    const album::AlbumEntry& e = entries[i];
    // The three-string arg fills %3, %4 and %5 at once; the capture column stays empty unless the
    // entry is a movie.
    console::Out(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                     .arg(i + 1)
                     .arg(e.kind)
                     .arg(e.comment, e.path, e.kind == album::kMovie ? e.capture : QString()));
  }
  return kExitDone;
}

int Add(const Arguments& a) {
  // The file as named where the tool was started.
  const QString file = QFileInfo(a.positional.value(0)).absoluteFilePath();
  // The kind is judged from the name first, so a missing file with an unknown extension is
  // reported as the wrong kind, not as absent.
  if (album::MediaKindOfFile(file) == album::kUnknownKind) return Fail(res::LoadStr(kNotMedia), kExitFailed);
  if (!QFileInfo(file).isFile()) return Fail(QStringLiteral("%1 does not exist").arg(file), kExitFailed);
  int exitCode = kExitDone;
  QString logDir;
  int id = 0;
  // All argument and record checks come before the guard, so a refused command never takes the
  // single-instance name.
  if (!OpenRecord(a, logDir, id, exitCode)) return exitCode;
  os::SingleInstance guard(QStringLiteral("KELDORANGRAPH"));
  if (!KeldoranIdle(guard, exitCode)) return exitCode;
  const int rc = album::AppendToAlbum(logDir, id, file, a.Value(QStringLiteral("--comment")));
  // Codes the switch does not name, such as a capture left in the temporary folder, go to
  // CommitFailure.
  switch (rc) {
    case album::kOk: return kExitDone;
    case album::kUnknownKind: return Fail(res::LoadStr(kNotMedia), kExitFailed);
    case album::kAlbumFull: return Fail(res::LoadStr(kAlbumFull), kExitFailed);
    case album::kMovieUnreadable: return Fail(QStringLiteral("%1 cannot be read as a movie").arg(file), kExitFailed);
    default: return CommitFailure(rc);
  }
}

int Remove(const Arguments& a) {
  bool ok = false;
  const int entry = a.Value(QStringLiteral("--entry")).toInt(&ok);
  // Only the lower bound is checked here; an entry past the end of the album comes back from
  // RemoveFromAlbum as kNoEntry.
  if (!ok || entry < 1) return Fail(QStringLiteral("--entry takes an entry number from 1"), kExitUsage);
  int exitCode = kExitDone;
  QString logDir;
  int id = 0;
  if (!OpenRecord(a, logDir, id, exitCode)) return exitCode;
  os::SingleInstance guard(QStringLiteral("KELDORANGRAPH"));
  if (!KeldoranIdle(guard, exitCode)) return exitCode;
  const int rc = album::RemoveFromAlbum(logDir, id, entry);
  if (rc == album::kNoEntry) {
    return Fail(QStringLiteral("the album of record %1 has no entry %2").arg(id).arg(entry), kExitFailed);
  }
  return rc == album::kOk ? kExitDone : CommitFailure(rc);
}

}  // namespace

namespace {

// What the three album verbs share: the log book and the record's ID.
Verb AlbumVerbOf(const char* word, const char* arguments, const char* what, int (*run)(const Arguments&)) {
  Verb v;
  // The verb's name is two words: album list, album add or album remove.
  v.name = QStringLiteral("album ") + QLatin1String(word);
  // arguments begins with its own space, so the empty string for list leaves the synopsis ending
  // at --id N.
  v.synopsis = QStringLiteral("album %1 [--logbook DIR] --id N%2").arg(QLatin1String(word), QLatin1String(arguments));
  v.help = QString::fromLatin1(what) + QStringLiteral("\n") + QString::fromLatin1(kLogbookHelp) +
           QString::fromLatin1(kIdHelp);
  // These sets are assigned, not appended, so add and remove extend them afterwards with <<.
  v.optional = {QStringLiteral("--logbook")};
  v.required = {QStringLiteral("--id")};
  v.run = run;
  return v;
}

}  // namespace

Verb AlbumListVerb() {
  return AlbumVerbOf("list", "",
                     "Prints the album of record N, one line an entry, the fields separated\n"
                     "by a tab: the entry number from 1, the kind (1 picture, 2 movie), the\n"
                     "comment, the full path of the picture or movie, and the movie's capture\n"
                     "file in the record's VELM%04d.VID folder (empty for a picture). Only reads.\n",
                     List);
}

Verb AlbumAddVerb() {
  Verb v = AlbumVerbOf("add", " FILE [--comment TEXT]",
                       "Appends the picture or movie FILE to the album of record N, as the album\n"
                       "editor's Add does; a movie gets its capture from its first frame. Refused\n"
                       "(exit 1) for other file kinds, a full album of 50 entries, a record that\n"
                       "does not exist, or while Keldoran runs.\n",
                       Add);
  v.help += QStringLiteral(
      "  FILE     a .bmp, .jpg, .jpeg picture or an .avi, .mpg, .mpeg movie\n"
      "  TEXT     the entry's comment, at most 20 characters (longer is cut)\n");
  v.optional << QStringLiteral("--comment");
  // Exactly one positional argument, which Add reads as positional.value(0).
  v.minPositional = 1;
  v.maxPositional = 1;
  return v;
}

Verb AlbumRemoveVerb() {
  Verb v = AlbumVerbOf("remove", " --entry K",
                       "Removes entry K (from 1, as album list numbers them) from the album of\n"
                       "record N. The picture or movie itself stays; so does a movie's capture\n"
                       "file, as with the album editor's Delete.\n",
                       Remove);
  // --entry joins --id as a required option only for remove.
  v.required << QStringLiteral("--entry");
  return v;
}

}  // namespace tool
