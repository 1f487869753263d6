// The main window's Export command: the Export dialog on the grid's
// selection, the current row always part of it.
#include "app/Mainunit.h"
#include "exchange/Expunit.h"
#include "platform/os/UiServices.h"
#include "store/Dataunit.h"

namespace {
constexpr int kCaption = 1;      // "KELDORAN GRAPH 2"
constexpr int kNoRecord = 1861;  // "No journal record found"
}  // namespace

void TMainForm::ExpSpdBtnClick() {
  if (VelmDataModule == nullptr || !VelmDataModule->EnsureProgramFolderSpace()) return;
  TVelmDataModule& dm = *VelmDataModule;
  if (!dm.LogTable.Active() || dm.LogTable.RecordCount() == 0) {
    dm.ShowMessageId(kNoRecord, kCaption, os::MsgIcon::Warning);
    return;
  }
  TExportForm form(this);
  form.SetSelection(SelectedRecords());
  os::ShowModal(form);
}
