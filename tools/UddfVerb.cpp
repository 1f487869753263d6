// keldoran-tool uddf and import-uddf: journal records written to a UDDF
// file, and a UDDF file's dives added to the journal, through the same code
// as the main window's Option menu.
#include <QDir>
#include <QFileInfo>
#include <exception>

#include "exchange/UddfReader.h"
#include "exchange/UddfWriter.h"
#include "platform/db/DbError.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/Velm.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

// Resource text numbers for res::LoadStr; each %1 and %2 in a text is filled by QString::arg in
// the order the texts show.
constexpr int kNoRecord = 1861;     // "No journal record found"
constexpr int kExported = 5608;     // "UDDF export completed: %1 dive(s) written to %2."
constexpr int kImported = 5609;     // "UDDF import completed: %1 dive(s) added."
constexpr int kSkipped = 5610;      // "Skipped, no date: %1"
constexpr int kWriteFailed = 5611;  // "The UDDF file %1 could not be written: %2"

int Export(const Arguments& a) {
  const bool all = a.Has(QStringLiteral("--all"));
  // True when both or neither are given, so exactly one of the two is required: "--all --ids 3"
  // and a bare "--out x.uddf" both end here.
  if (all == a.Has(QStringLiteral("--ids"))) return Fail(QStringLiteral("give either --ids or --all"), kExitUsage);
  std::optional<std::vector<int>> ids;
  if (!all) {
    // Runs only without --all, so `ids` holds a value whenever it is dereferenced below.
    ids = ParseIdList(a.Value(QStringLiteral("--ids")));
    if (!ids) return Fail(QStringLiteral("--ids takes record numbers from 1 to 9999, as 3,5"), kExitUsage);
  }
  // Paths given on the command line are taken from where the tool started.
  const QString out = QFileInfo(a.Value(QStringLiteral("--out"))).absoluteFilePath();
  // Only the file's folder must exist; the file itself is created or overwritten by the writer.
  if (!QFileInfo(QFileInfo(out).absolutePath()).isDir()) {
    return Fail(QStringLiteral("the folder of %1 does not exist").arg(out), kExitUsage);
  }

  // Only reads the log book, so it may run beside Keldoran.
  int exitCode = kExitDone;
  // On failure OpenForReading has already printed its message and set exitCode.
  const auto book = OpenForReading(a, exitCode);
  if (!book) return exitCode;
  std::vector<JournalRecord> records;
  if (all) {
    records = book->records;
  } else {
    std::vector<int> missing;
    // Only the first number in `missing` is named, and nothing is written when any is absent.
    records = uddf::PickRecords(book->records, *ids, &missing);
    if (!missing.empty()) {
      return Fail(QStringLiteral("%1: %2").arg(res::LoadStr(kNoRecord)).arg(missing.front()), kExitFailed);
    }
  }
  // Keeps an empty file from being written, as with --all on a journal without records.
  if (records.empty()) return Fail(res::LoadStr(kNoRecord), kExitFailed);
  // A setting that cannot be read becomes an empty text rather than a failure.
  const uddf::UnitTexts units{velmq::GetUconfString("Measure", "Preaaure", 11).value_or(QString()),
                              velmq::GetUconfString("Measure", "Capacity", 11).value_or(QString()),
                              velmq::GetUconfString("Measure", "Weight", 11).value_or(QString())};
  const uddf::ExportResult r = uddf::ExportUddfFile(out, records, book->folder, units);
  // The writer's own error text is shown after the file name; skipped records are then not
  // reported.
  if (!r.Ok()) return Fail(res::LoadStr(kWriteFailed).arg(out, r.error), kExitFailed);
  // Skipped records are named on standard error, yet the export still counts as done and returns
  // 0.
  for (const QString& s : r.skipped) console::Error(res::LoadStr(kSkipped).arg(s));
  console::Out(res::LoadStr(kExported).arg(r.dives).arg(QDir::toNativeSeparators(out)));
  return kExitDone;
}

int Import(const Arguments& a) {
  // Made absolute before EnterProgramFolder changes the current folder; a relative name would
  // otherwise be looked up in the program folder.
  const QString file = QFileInfo(a.positional.value(0)).absoluteFilePath();
  if (!QFileInfo(file).isFile()) return Fail(QStringLiteral("no file %1").arg(file), kExitUsage);
  int exitCode = kExitDone;
  if (!EnterProgramFolder(ProgramFolderOption(a), exitCode)) return exitCode;
  WritingSession session;
  // The lock is held until `session` goes out of scope, on every return below.
  if (!session.Lock(exitCode)) return exitCode;
  console::ConsoleUi& ui = session.Ui();

  try {
    TVelmDataModule dm;
    // Either sign counts: a nonzero result, or a failure the console UI already printed.
    if (dm.VelmDataModuleCreate() != 0 || ui.Failed()) {
      return Fail(QStringLiteral("the log book could not be opened (see above)"), kExitFailed);
    }
    if (!dm.EnsureProgramFolderSpace()) return kExitFailed;
    const uddf::ImportResult r = uddf::ImportUddfFile(dm, file);
    // As when the program ends: the numbering and the settings stored.
    dm.VelmDataModuleDestroy();
    for (const QString& s : r.skipped) console::Error(res::LoadStr(kSkipped).arg(s));
    for (const int id : r.added) {
      console::Out(QStringLiteral("record %1, profile file %2").arg(id).arg(QFileInfo(dm.ProfilePath(id)).fileName()));
    }
    // With a partial import the count is appended, e.g. two dives added before an error gives
    // "error (UDDF import completed: 2 dive(s) added.)".
    if (!r.Ok()) {
      return Fail(r.added.empty() ? r.error
                                  : QStringLiteral("%1 (%2)").arg(r.error, res::LoadStr(kImported).arg(r.added.size())),
                  kExitFailed);
    }
    console::Out(res::LoadStr(kImported).arg(r.added.size()));
  } catch (const db::DbError& e) {
    return Fail(QStringLiteral("the journal refused a record: %1").arg(e.Message()), kExitFailed);
  } catch (const std::exception& e) {
    return Fail(QString::fromLocal8Bit(e.what()), kExitFailed);
  }
  return kExitDone;
}

}  // namespace

// --ids is listed as optional because Parse cannot express "one of two"; Export checks that rule
// itself.
Verb UddfVerb() {
  Verb v;
  v.name = QStringLiteral("uddf");
  v.synopsis = QStringLiteral("uddf [--logbook DIR] (--ids 3,5 | --all) --out FILE.uddf");
  v.help = QStringLiteral(
      "Writes the records --ids (in that order) or --all (in \"ID\" order) as one\n"
      "UDDF 3.2 file for other dive-log programs, as the Option menu's Export to\n"
      "UDDF does: each record with its profile samples, in SI units. Only reads\n"
      "the log book. Records without a date are left out and named.\n"
      "\n") + QString::fromLatin1(kLogbookHelp) + QStringLiteral(
      "\n"
      "Exit codes: 0 written, 1 refused or failed, 2 bad arguments or no log book.\n");
  v.required = {QStringLiteral("--out")};
  v.optional = {QStringLiteral("--logbook"), QStringLiteral("--ids")};
  v.flags = {QStringLiteral("--all")};
  v.run = Export;
  return v;
}

Verb ImportUddfVerb() {
  Verb v;
  v.name = QStringLiteral("import-uddf");
  v.synopsis = QStringLiteral("import-uddf [--logbook DIR] FILE.uddf");
  v.help = QStringLiteral(
      "Adds the dives of a UDDF file to the journal as the Option menu's Import\n"
      "from UDDF does: each dive a new record with a new number, its samples put\n"
      "on the watch's grid (depth every 5 s, temperature every 5 min), metric; a\n"
      "dive without samples becomes a hand-made record. A file that is not UDDF\n"
      "or is damaged is refused before anything is written; dives without a\n"
      "date are left out and named. logtable.csv is written at the end.\n"
      "\n") + QString::fromLatin1(kLogbookHelp) + QStringLiteral(
      "\n"
      "Exit codes: 0 imported, 1 refused or failed, 2 bad arguments or no log book.\n");
  v.optional = {QStringLiteral("--logbook")};
  // Exactly one word after the options: the UDDF file to read.
  v.minPositional = 1;
  v.maxPositional = 1;
  v.run = Import;
  return v;
}

}  // namespace tool
