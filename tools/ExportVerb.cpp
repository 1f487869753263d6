// keldoran-tool export: journal records written out as a CSV file or as a
// journal package, through the same code as the main window's Export.
#include <QDir>
#include <QFileInfo>
#include <map>

#include "exchange/JournalExport.h"
#include "platform/db/DbError.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/os/FreeSpace.h"
#include "resources/Strings.h"
#include "store/JournalRecords.h"
#include "store/JournalTable.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

constexpr int kNoSpace = 1830;    // "Unable to execute due to insufficient disk space"
constexpr int kNoRecord = 1861;   // "No journal record found"
constexpr int kInLogBook = 5900;  // the target lies in the log-book folder

int Export(const Arguments& a) {
  const bool all = a.Has(QStringLiteral("--all"));
  // Comparing the two Has results rejects both options together and neither one: --ids with --all,
  // or no selection at all.
  if (all == a.Has(QStringLiteral("--ids"))) return Fail(QStringLiteral("give either --ids or --all"), kExitUsage);
  const bool toCsv = a.Has(QStringLiteral("--csv"));
  const bool toPackage = a.Has(QStringLiteral("--package"));
  if (toCsv == toPackage) return Fail(QStringLiteral("give either --csv or --package"), kExitUsage);
  const bool profiles = a.Has(QStringLiteral("--profiles"));
  const bool albums = a.Has(QStringLiteral("--albums"));
  // --profiles and --albums only choose a package type, so with --csv they are refused rather than
  // ignored.
  if (toCsv && (profiles || albums)) {
    return Fail(QStringLiteral("--profiles and --albums go with --package"), kExitUsage);
  }
  std::optional<std::vector<int>> ids;
  if (!all) {
    ids = ParseIdList(a.Value(QStringLiteral("--ids")));
    if (!ids) return Fail(QStringLiteral("--ids takes record numbers from 1 to 9999, as 3,5"), kExitUsage);
  }

  // Paths given on the command line are taken from where the tool started.
  journal_export::Target target;
  if (toCsv) {
    target.type = journal_export::kJournalOnly;
    // The CSV path is made absolute against the starting folder; only its parent folder is checked
    // to exist.
    target.csvFile = QFileInfo(a.Value(QStringLiteral("--csv"))).absoluteFilePath();
    if (!QFileInfo(QFileInfo(target.csvFile).absolutePath()).isDir()) {
      return Fail(QStringLiteral("the folder of %1 does not exist").arg(target.csvFile), kExitUsage);
    }
  } else {
    const QString folder = QFileInfo(a.Value(QStringLiteral("--package"))).absoluteFilePath();
    // --albums wins over --profiles, so giving both exports with albums.
    const int type = albums ? journal_export::kWithAlbums
                     : profiles ? journal_export::kWithProfiles
                                : journal_export::kJournalOnly;
    // PackageTarget fills in target from the folder and type; target.folder is used below by
    // mkpath and in the final message.
    target = journal_export::PackageTarget(folder, type);
  }

  // Only reads the log book, so it may run beside Keldoran.
  int exitCode = kExitDone;
  const auto book = OpenForReading(a, exitCode);
  if (!book) return exitCode;
  // Free space is checked on the current folder; -1 ends the verb before anything is written.
  if (os::CheckFreeSpace(QDir::currentPath()) == -1) return Fail(res::LoadStr(kNoSpace), kExitFailed);

  // chosen points into book->records, so book must outlive the export below.
  std::vector<const JournalRecord*> chosen;
  if (all) {
    for (const JournalRecord& r : book->records) chosen.push_back(&r);
  } else {
    std::map<int, const JournalRecord*> byId;
    // If the journal holds an ID twice, the later record wins; an ID given twice in --ids is
    // exported twice.
    for (const JournalRecord& r : book->records) byId[r.ID] = &r;
    for (const int id : *ids) {
      const auto found = byId.find(id);
      if (found == byId.end()) return Fail(QStringLiteral("%1: %2").arg(res::LoadStr(kNoRecord)).arg(id), kExitFailed);
      chosen.push_back(found->second);
    }
  }
  // For example --all on an empty journal, since a missing --ids number has already failed above.
  if (chosen.empty()) return Fail(res::LoadStr(kNoRecord), kExitFailed);
  // The package folder is made only after the records are found, so a refused selection leaves no
  // new folder.
  if (toPackage && !QDir().mkpath(target.folder)) {
    return Fail(QStringLiteral("the folder %1 cannot be made").arg(target.folder), kExitFailed);
  }

  journal_export::Outcome outcome;
  try {
    // The chosen records are copied into an in-memory data set in chosen order, so ExportRecords
    // sees the --ids order rather than ID order.
    db::MemoryDataSet set(journal::FieldDefs());
    const journal::FieldMap fields(set);
    for (const JournalRecord* r : chosen) {
      set.AppendRecord();
      fields.Write(set, *r);
    }
    bool started = false;
    // The first call moves to the first row and later calls to the next; each returns whether a
    // row is current, so ExportRecords pulls the rows one at a time.
    const journal_export::NextRecord next = [&] {
      if (started) set.Next();
      else set.First();
      started = true;
      return !set.Eof();
    };
    outcome = journal_export::ExportRecords(set, next, book->folder, target);
  } catch (const db::DbError& e) {
    return Fail(e.Message(), kExitFailed);
  }
  const QString file = QDir::toNativeSeparators(outcome.file);
  // refused means the target lies in the log-book folder; the path follows the message on its own
  // line.
  if (outcome.refused) return Fail(res::LoadStr(kInLogBook) + u'\n' + file, kExitFailed);
  if (!outcome.ok) {
    // The message gives the target, the reason when there is one, and the progress, for example 3
    // of 5 record(s) written before it.
    return Fail(QStringLiteral("%1\n%2\n%3 of %4 record(s) written before it.")
                    .arg(res::LoadStr(kNoSpace), outcome.reason.isEmpty() ? file : file + u'\n' + outcome.reason)
                    .arg(outcome.records)
                    .arg(chosen.size()),
                kExitFailed);
  }
  // The message names the CSV file or the package folder, whichever was the target.
  console::Out(QStringLiteral("exported: %1 record(s) to %2")
                   .arg(outcome.records)
                   .arg(QDir::toNativeSeparators(toCsv ? target.csvFile : target.folder)));
  return kExitDone;
}

}  // namespace

Verb ExportVerb() {
  Verb v;
  v.name = QStringLiteral("export");
  v.synopsis = QStringLiteral(
      "export [--logbook DIR] (--ids 3,5 | --all) (--csv FILE | --package FOLDER [--profiles] [--albums])");
  v.help = QStringLiteral(
      "Writes journal records out of the log book as the Option menu's Export\n"
      "does: the records --ids (in that order) or --all (in \"ID\" order).\n"
      "\n"
      "  --csv FILE        the records as one journal CSV file (type \"Journal only\")\n"
      "  --package FOLDER  a journal package another log book imports with\n"
      "                    import-package; FOLDER is made when missing. Alone it\n"
      "                    holds only logtable.csv (the journal-only content);\n"
      "  --profiles        ... with each record's VELMnnnn.LOG (\"Journal and diving\n"
      "                    record\");\n"
      "  --albums          ... with the profiles, each record's album and copies of\n"
      "                    its pictures, movies and frame captures in VELMnnnn.VID\n"
      "                    (\"Journal, diving record and album record\").\n"
      "\n"
      "Files of an earlier export in FOLDER are replaced; media are added under\n"
      "the next free names. The first failure ends the export; what was written\n"
      "stays. Only reads the log book; its own folder is never a target.\n"
      "\n") + QString::fromLatin1(kLogbookHelp) + QStringLiteral(
      "\n"
      "Exit codes: 0 exported, 1 refused or failed, 2 bad arguments or no log book.\n");
  v.optional = {QStringLiteral("--logbook"), QStringLiteral("--ids"), QStringLiteral("--csv"),
                QStringLiteral("--package")};
  // These three options take no value.
  v.flags = {QStringLiteral("--all"), QStringLiteral("--profiles"), QStringLiteral("--albums")};
  v.run = Export;
  return v;
}

}  // namespace tool
