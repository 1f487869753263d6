// keldoran-tool delete and import-package: the main window's Delete and
// Import through the data module's own record operations.
#include <QDir>
#include <QFileInfo>
#include <exception>
#include <functional>
#include <map>

#include "platform/db/DbError.h"
#include "platform/os/SingleInstance.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

constexpr int kNoRecord = 1861;  // "No journal record found"

// Opens the log book of --logbook's program folder for writing, as the
// program does, and runs `work` on it. Keldoran must not run meanwhile.
int WithLogBook(const Arguments& a, const std::function<int(TVelmDataModule&, console::ConsoleUi&)>& work) {
  // Enters the program folder, takes the single-instance guard, installs a console UI, opens the
  // data module, runs `work` and closes the module. The exit code from `work` is returned unless
  // something throws.
  int exitCode = kExitDone;
  if (!EnterProgramFolder(ProgramFolderOption(a), exitCode)) return exitCode;
  // Uses the same instance name as WritingSession, so this tool and the program exclude each
  // other.
  os::SingleInstance guard(QStringLiteral("KELDORANGRAPH"));
  if (!guard.Acquire()) {
    return Fail(QStringLiteral("Keldoran is running with the Windows folder %1; close it first")
                    .arg(os::WindowsFolder()),
                kExitUsage);
  }
  console::ConsoleUi ui;
  os::SetUi(&ui);
  // Declared after SetUi, so its destructor removes the console UI on every return, including the
  // ones from the catch blocks.
  struct Restore {
    ~Restore() { os::SetUi(nullptr); }
  } restore;
  try {
    TVelmDataModule dm;
    if (dm.VelmDataModuleCreate() != 0 || ui.Failed()) {
      return Fail(QStringLiteral("the log book could not be opened (see above)"), kExitFailed);
    }
    // A false result returns kExitFailed without a message of its own here.
    if (!dm.EnsureProgramFolderSpace()) return kExitFailed;
    // The module is closed even when `work` returns a failure, such as Delete's unknown number, so
    // counters and settings are still stored.
    exitCode = work(dm, ui);
    // Counters and settings are kept as the program keeps them at its end.
    dm.VelmDataModuleDestroy();
  } catch (const db::DbError& e) {
    return Fail(QStringLiteral("the journal cannot be changed: %1").arg(e.Message()), kExitFailed);
  } catch (const std::exception& e) {
    return Fail(QString::fromLocal8Bit(e.what()), kExitFailed);
  }
  return exitCode;
}

// Resolves every number to a bookmark before deleting, so one unknown number fails the whole call
// and deletes nothing.
int Delete(const Arguments& a) {
  const auto ids = ParseIdList(a.Value(QStringLiteral("--ids")));
  if (!ids) return Fail(QStringLiteral("--ids takes record numbers from 1 to 9999, as 3,5"), kExitUsage);
  return WithLogBook(a, [&](TVelmDataModule& dm, console::ConsoleUi&) {
    db::Table& log = dm.LogTable;
    // String 48 is the first of the journal's field names, whose display text is read as each
    // row's number.
    const int idField = log.FieldIndex(res::LoadStr(48));
    std::map<int, db::Bookmark> byId;
    // emplace keeps the first row for a repeated number; a text that is no number becomes 0, which
    // ParseIdList never yields.
    for (int row = 0; row < log.RecordCount(); ++row) byId.emplace(log.DisplayText(row, idField).toInt(), log.BookmarkAt(row));
    std::vector<db::Bookmark> marks;
    // Bookmarks follow the order of --ids, and repeats in --ids are not removed here.
    for (const int id : *ids) {
      const auto found = byId.find(id);
      if (found == byId.end()) return Fail(QStringLiteral("%1: %2").arg(res::LoadStr(kNoRecord)).arg(id), kExitFailed);
      marks.push_back(found->second);
    }
    const int deleted = dm.DeleteSelectedRecords(marks);
    console::Out(QStringLiteral("deleted: %1 record(s)").arg(deleted));
    return kExitDone;
  });
}

int ImportPackage(const Arguments& a) {
  // The package folder is taken from where the tool started.
  const QString package = QFileInfo(a.positional.front()).absoluteFilePath();
  if (!QFileInfo(package).isDir()) return Fail(QStringLiteral("%1 is no folder").arg(package), kExitUsage);
  return WithLogBook(a, [&](TVelmDataModule& dm, console::ConsoleUi&) {
    // The count is taken before the import and compared after it; 12 rows before and 15 after
    // prints "imported: 3".
    const int before = dm.LogTable.RecordCount();
    if (dm.ImportPackage(package) != 0) return kExitFailed;  // its message is on standard error
    console::Out(QStringLiteral("imported: %1 record(s)").arg(dm.LogTable.RecordCount() - before));
    return kExitDone;
  });
}

}  // namespace

Verb DeleteVerb() {
  Verb v;
  v.name = QStringLiteral("delete");
  v.synopsis = QStringLiteral("delete [--logbook DIR] --ids 3,5");
  v.help = QStringLiteral(
      "Deletes the journal records --ids with their profile file, album file and\n"
      "capture folder, as the main window's Delete does, and writes logtable.csv\n"
      "again. A number the journal does not hold deletes nothing.\n"
      "\n"
      "%1"
      "\n"
      "Exit codes: 0 deleted, 1 refused or failed, 2 bad arguments or no log book.\n")
               .arg(QLatin1String(kLogbookHelp));
  v.required = {QStringLiteral("--ids")};
  v.optional = {QStringLiteral("--logbook")};
  v.run = Delete;
  return v;
}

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
