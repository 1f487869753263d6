// keldoran-tool delete: the main window's Delete of chosen records with
// their files, through the data module's own operation.
#include <functional>
#include <map>

#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

constexpr int kNoRecord = 1861;  // "No journal record found"

int Delete(const Arguments& a) {
  // ParseIdList yields no value for a malformed list, which ends with a usage exit before the log
  // book is touched.
  const auto ids = ParseIdList(a.Value(QStringLiteral("--ids")));
  if (!ids) return Fail(QStringLiteral("--ids takes record numbers from 1 to 9999, as 3,5"), kExitUsage);
  // The lambda's return is the exit code handed back through ChangeLogBook.
  return ChangeLogBook(a, [&](TVelmDataModule& dm) {
    db::Table& log = dm.LogTable;
    const int idField = log.FieldIndex(res::LoadStr(48));
    std::map<int, db::Bookmark> byId;
    // Each row's ID is read from its display text and mapped to a bookmark; if two rows show the
    // same ID, emplace keeps the first.
    for (int row = 0; row < log.RecordCount(); ++row) byId.emplace(log.DisplayText(row, idField).toInt(), log.BookmarkAt(row));
    std::vector<db::Bookmark> marks;
    // Every ID is looked up before anything is deleted, so one unknown number ends the verb with
    // nothing removed.
    for (const int id : *ids) {
      const auto found = byId.find(id);
      if (found == byId.end()) return Fail(QStringLiteral("%1: %2").arg(res::LoadStr(kNoRecord)).arg(id), kExitFailed);
      marks.push_back(found->second);
    }
    // The printed count is what DeleteSelectedRecords reports, not the number of IDs given.
    const int deleted = dm.DeleteSelectedRecords(marks);
    console::Out(QStringLiteral("deleted: %1 record(s)").arg(deleted));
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

}  // namespace tool
