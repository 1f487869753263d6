// Search results: the records a statement finds are copied into "LOG.DB"
// of the log-book folder's "SEARCH" folder, which the journal then shows;
// the log book itself stays remembered so deletions and the mirror reach it.
#include "store/Dataunit.h"

void TVelmDataModule::Search(const QString& statement) {
  LogQuery.Close();
  LogQuery.SetDatabaseName(LogTable.DatabaseName());
  LogQuery.SetSQL(statement);
  LogQuery.Prepare();
  LogTable.Close();
  OpenSearchTable();
  SearchLogTable.Close();
  SearchLogTable.EmptyTable();
  try {
    AppendAll(LogQuery, SearchLogTable);
  } catch (...) {
    LogQuery.Close();
    throw;
  }
  LogQuery.Close();
}

void TVelmDataModule::DeleteInLogBook(int id) {
  if (SearchReturnDatabase.isEmpty()) return;
  LogQuery.Close();
  LogQuery.SetDatabaseName(SearchReturnDatabase);
  LogQuery.SetSQL(QStringLiteral("DELETE FROM LOG WHERE (ID=%1)").arg(id));
  LogQuery.ExecSQL();
}

void TVelmDataModule::ReturnToLogBook() {
  if (SearchReturnDatabase.isEmpty()) return;
  LogTable.Close();
  SearchLogTable.Close();
  LogTable.SetDatabaseName(SearchReturnDatabase);
  LogTable.SetTableName(SearchReturnTable);
  SearchReturnDatabase.clear();
  SearchReturnTable.clear();
  LogTable.Open();
  HideControlFields();
}
