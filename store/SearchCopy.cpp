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
  try {
    OpenSearchTable();
    SearchLogTable.Close();
    SearchLogTable.EmptyTable();
    AppendAll(LogQuery, SearchLogTable);
  } catch (...) {
    // The journal is shown again as it was.
    LogQuery.Close();
    LogTable.Open();
    HideControlFields();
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
  // The order the results were shown in stays.
  const QString index = LogTable.IndexName();
  LogTable.Close();
  SearchLogTable.Close();
  LogTable.SetIndexName(QString());
  LogTable.SetDatabaseName(SearchReturnDatabase);
  LogTable.SetTableName(SearchReturnTable);
  SearchReturnDatabase.clear();
  SearchReturnTable.clear();
  LogTable.Open();
  if (!index.isEmpty() && LogTable.IndexNames().contains(index, Qt::CaseInsensitive)) LogTable.SetIndexName(index);
  HideControlFields();
}
