// keldoran-tool dump [--logbook DIR]: the journal as text, one line a record.
#include "tools/ConsoleServices.h"
#include "tools/LogBook.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

int Dump(const Arguments& a) {
  int exitCode = kExitDone;
  const auto book = OpenForReading(a, exitCode);
  // A failed open prints no header and returns the exit code OpenForReading set.
  if (!book) return exitCode;
  // The header goes through the same DumpLine as the records, so its columns line up with each
  // record's field texts.
  console::Out(logbook::DumpLine(logbook::FieldNames()));
  // Records print in the order OpenForReading returns them.
  for (const JournalRecord& r : book->records) console::Out(logbook::DumpLine(logbook::FieldTexts(r)));
  return kExitDone;
}

}  // namespace

Verb DumpVerb() {
  Verb v;
  v.name = QStringLiteral("dump");
  v.synopsis = QStringLiteral("dump [--logbook DIR]");
  v.help = QStringLiteral(
      "Prints the journal: a header line of the field names, then one\n"
      "tab-separated line a record in \"ID\" order. Only reads.\n"
      "\n") + QString::fromLatin1(kLogbookHelp);
  v.optional = {QStringLiteral("--logbook")};
  v.run = Dump;
  return v;
}

}  // namespace tool
