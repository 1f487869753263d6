// keldoran-tool check [--logbook DIR]: do the journal, its CSV mirror and the
// dive files agree?
#include <QDir>

#include "tools/ConsoleServices.h"
#include "tools/LogBook.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

int Check(const Arguments& a) {
  int exitCode = kExitDone;
  // A book that cannot be opened ends with the exit code OpenForReading set.
  const auto book = OpenForReading(a, exitCode);
  if (!book) return exitCode;
  const logbook::CheckReport report = logbook::Check(book->folder, book->records);
  console::Out(logbook::Printable(
      QStringLiteral("log book: %1").arg(QDir::toNativeSeparators(book->folder))));
  for (const QString& p : report.problems)
    console::Out(QStringLiteral("mismatch: ") + logbook::Printable(p));
  for (const QString& n : report.notes) console::Out(QStringLiteral("note: ") + logbook::Printable(n));
  // Only problems decide the result; notes are printed but never change the exit code, so a book
  // with notes alone still ends with 0.
  if (!report.problems.isEmpty()) {
    // Mismatches are counted against the records checked: 2 problems in a 40-record book print 2
    // mismatch(es) in 40 record(s).
    console::Out(QStringLiteral("result: %1 mismatch(es) in %2 record(s)")
                     .arg(report.problems.size())
                     .arg(report.records));
    return kExitFailed;
  }
  console::Out(QStringLiteral("result: consistent, %1 record(s)").arg(report.records));
  return kExitDone;
}

}  // namespace

Verb CheckVerb() {
  Verb v;
  v.name = QStringLiteral("check");
  v.synopsis = QStringLiteral("check [--logbook DIR]");
  v.help = QStringLiteral(
      "Compares the journal with logtable.csv and with the profile, album and\n"
      "capture files, and lists every mismatch. Only reads.\n"
      "\n") + QString::fromLatin1(kLogbookHelp) +
      QStringLiteral("\nExit codes: 0 consistent, 1 mismatches found, 2 bad arguments or no log book.\n");
  v.optional = {QStringLiteral("--logbook")};
  v.run = Check;
  return v;
}

}  // namespace tool
