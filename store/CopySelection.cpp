// The temporary journal: the selected records for the HTML page, printing
// and export, and the way records of another origin join the journal.
#include "platform/db/MemoryDataSet.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "store/JournalTable.h"

void TVelmDataModule::CopySelection(const std::vector<db::Bookmark>& selected) {
  LogTable.DisableControls();
  const db::Bookmark here = LogTable.Active() && LogTable.RecordCount() > 0 ? LogTable.GetBookmark()
                                                                          : db::Bookmark{};
  // Staged in memory in selection order and moved at once, so the
  // temporary table is written once.
  db::MemoryDataSet staged(journal::FieldDefs());
  try {
    if (LogTable.Active()) {
      const journal::FieldMap from(LogTable);
      const journal::FieldMap to(staged);
      for (const db::Bookmark& mark : selected) {
        if (!LogTable.BookmarkValid(mark)) continue;
        LogTable.GotoBookmark(mark);
        staged.AppendRecord();
        to.Write(staged, from.Read(LogTable));
      }
    }
    PrepareTmpLogTable();
    TmpLogTable.EmptyTable();
    AppendAll(staged, TmpLogTable);
    TmpLogTable.Open();
  } catch (...) {
    if (here.serial != 0 && LogTable.BookmarkValid(here)) LogTable.GotoBookmark(here);
    LogTable.EnableControls();
    throw;
  }
  if (here.serial != 0 && LogTable.BookmarkValid(here)) LogTable.GotoBookmark(here);
  LogTable.EnableControls();
  HideControlFields();
}

int TVelmDataModule::AppendTmpLogTable() {
  LogTable.Close();
  TmpLogTable.Close();
  int result = 0;
  try {
    AppendAll(TmpLogTable, LogTable);
  } catch (const db::DbError&) {
    result = -1;
  }
  LogTable.Open();
  TmpLogTable.Open();
  Total = LogTable.RecordCount();
  HideControlFields();
  return result;
}
