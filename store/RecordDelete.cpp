// Deleting journal records with the files they own beside the journal.
#include <algorithm>

#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalTable.h"
#include "store/RecordFiles.h"

int TVelmDataModule::DeleteSelectedRecords(const std::vector<db::Bookmark>& selected) {
  if (!LogTable.Active()) return 0;
  std::vector<db::Bookmark> marks;
  for (const db::Bookmark& mark : selected) {
    if (LogTable.BookmarkValid(mark) && std::find(marks.begin(), marks.end(), mark) == marks.end())
      marks.push_back(mark);
  }
  const int idField = LogTable.FieldIndex(res::LoadStr(journal::kIdField));
  LogTable.DisableControls();
  int deleted = 0;
  try {
    for (const db::Bookmark& mark : marks) {
      LogTable.GotoBookmark(mark);
      const int id = LogTable.Fields(idField).AsInteger();
      // The files live in the log book's folder, also while the journal
      // shows search results.
      record_files::RemoveAll(LogBookFolder, id);
      if (SearchMode != 0) DeleteInLogBook(id);
    }
    for (const db::Bookmark& mark : marks) {
      LogTable.GotoBookmark(mark);
      LogTable.Delete();
      ++deleted;
    }
  } catch (...) {
    LogTable.EnableControls();
    throw;
  }
  LogTable.EnableControls();
  Total = LogTable.RecordCount();
  WriteCsvFile();
  return deleted;
}
