// The main window's search mode: the journal shows the search results until
// the Search button is released again.
#include <QAction>
#include <QToolButton>

#include "app/Mainunit.h"
#include "platform/os/UiServices.h"
#include "search/Serchunit.h"
#include "store/Dataunit.h"

namespace {
constexpr int kCaption = 1;      // "KELDORAN GRAPH 2"
constexpr int kNoRecord = 1861;  // "No journal record found"
}  // namespace

void TMainForm::SerchClick() {
  QToolButton* button = Button("SerchSpdBtn");
  button->setChecked(!button->isChecked());
  SerchSpdBtnClick();
}

void TMainForm::SerchSpdBtnClick() {
  QToolButton* button = Button("SerchSpdBtn");
  QAction* item = Item("Serch");
  const bool entering = button->isChecked();
  if (VelmDataModule == nullptr || !VelmDataModule->EnsureProgramFolderSpace()) {
    button->setChecked(!entering);
    return;
  }
  TVelmDataModule& dm = *VelmDataModule;
  db::Table& log = dm.LogTable;
  if (!entering) {
    item->setChecked(false);
    dm.ReturnToLogBook();
    dm.SearchMode = 0;
    RefreshRecordCount();
    RefreshDisplay();
    return;
  }
  if (log.RecordCount() == 0 && dm.SearchMode == 0) {
    dm.ShowMessageId(kNoRecord, kCaption, os::MsgIcon::Warning);
    button->setChecked(false);
    return;
  }
  item->setChecked(true);
  {
    TSerchForm form(this);
    if (os::ShowModal(form) != QDialog::Accepted) {
      item->setChecked(false);
      button->setChecked(false);
      // A search that ran and failed may have closed the journal.
      if (!log.Active()) log.Open();
      dm.HideControlFields();
      return;
    }
  }
  // The journal shows the result table, in the order it had.
  log.DisableControls();
  const QString index = log.IndexName();
  log.SetIndexName(QString());
  log.EnableControls();
  log.Close();
  dm.SearchLogTable.Close();
  dm.SearchReturnDatabase = log.DatabaseName();
  dm.SearchReturnTable = log.TableName();
  log.SetDatabaseName(dm.SearchLogTable.DatabaseName());
  log.SetTableName(dm.SearchLogTable.TableName());
  log.Open();
  if (!index.isEmpty() && log.IndexNames().contains(index, Qt::CaseInsensitive)) log.SetIndexName(index);
  dm.HideControlFields();
  dm.SearchMode = 1;
  RefreshRecordCount();
  RefreshDisplay();
}
