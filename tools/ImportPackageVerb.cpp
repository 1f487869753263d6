// keldoran-tool import-package: the main window's Import of a journal
// package, through the data module's own operation.
#include <QFileInfo>

#include "store/Dataunit.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

int ImportPackage(const Arguments& a) {
  // The package folder is taken from where the tool started.
  const QString package = QFileInfo(a.positional.front()).absoluteFilePath();
  if (!QFileInfo(package).isDir()) return Fail(QStringLiteral("%1 is no folder").arg(package), kExitUsage);
  return ChangeLogBook(a, [&](TVelmDataModule& dm) {
    const int before = dm.LogTable.RecordCount();
    // A refusal leaves the log book as it was; its message is on standard error.
    if (dm.ImportPackage(package) != 0) return kExitFailed;
    console::Out(QStringLiteral("imported: %1 record(s)").arg(dm.LogTable.RecordCount() - before));
    return kExitDone;
  });
}

}  // namespace

Verb ImportPackageVerb() {
  Verb v;
  v.name = QStringLiteral("import-package");
  v.synopsis = QStringLiteral("import-package [--logbook DIR] FOLDER");
  v.help = QStringLiteral(
      "Imports the journal package in FOLDER (logtable.csv with the records'\n"
      "VELMnnnn.LOG files, album files and capture folders), as the main window's\n"
      "Import does: every record gets a fresh number, its files follow it, and\n"
      "logtable.csv is written at the end. A package that is refused or fails\n"
      "leaves the log book as it was; the reason is on standard error.\n"
      "\n"
      "%1"
      "\n"
      "Exit codes: 0 imported, 1 refused or failed, 2 bad arguments or no log book.\n")
               .arg(QLatin1String(kLogbookHelp));
  v.optional = {QStringLiteral("--logbook")};
  v.minPositional = 1;
  v.maxPositional = 1;
  v.run = ImportPackage;
  return v;
}

}  // namespace tool
