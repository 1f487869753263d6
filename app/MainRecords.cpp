// The main window's record commands: Delete and Import, and Help Topics.
#include <QToolButton>

#include "app/JournalGrid.h"
#include "app/Mainunit.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "settings/Dirselectunit.h"
#include "settings/FolderCreate.h"
#include "store/Dataunit.h"

namespace {
constexpr int kCaption = 1;        // "KELDORAN GRAPH 2"
constexpr int kAskDelete = 1500;   // "OK to delete journal record?"
constexpr int kNoRecord = 1861;    // "No journal record found"
}  // namespace

// Takes the selection before asking, so the rows deleted are those selected when the command came,
// including the current row, which SelectedRecords always adds. On Yes, the grid's selection is
// cleared before the delete and the current row is selected again after it. The count and the
// display are refreshed on either answer.
void TMainForm::DelClick() {
  if (VelmDataModule == nullptr) return;
  const std::vector<db::Bookmark> selected = SelectedRecords();
  if (selected.empty()) {
    VelmDataModule->ShowMessageId(kNoRecord, kCaption, os::MsgIcon::Information);
    return;
  }
  os::MessageRequest question;
  question.owner = this;
  question.textId = kAskDelete;
  question.text = res::LoadStr(kAskDelete);
  question.captionId = kCaption;
  question.caption = res::LoadStr(kCaption);
  question.icon = os::MsgIcon::Question;
  question.buttons = os::MsgButtons::YesNo;
  if (os::Ui().MessageBox(question) == os::IdYes) {
    LogGrid->clearSelection();
    VelmDataModule->DeleteSelectedRecords(selected);
    LogGrid->SelectCurrentRow();
  }
  RefreshRecordCount();
  RefreshDisplay();
}

void TMainForm::ImportClick() {
  if (VelmDataModule == nullptr || !VelmDataModule->EnsureProgramFolderSpace()) return;
  {
    TDirSelectForm chooser(this);
    chooser.SetDirectory(VelmDataModule->ProgramFolder);
    chooser.SetPurpose(folders::kPackageImport);
    // The chooser comes back after each import that returns non-zero, until an import returns 0 or
    // the user cancels; the count and display refresh once, after the loop.
    while (os::ShowModal(chooser) == QDialog::Accepted) {
      if (VelmDataModule->ImportPackage(chooser.Directory()) == 0) break;
    }
  }
  RefreshRecordCount();
  RefreshDisplay();
}

// Opens the help file at context 0.
void TMainForm::ContClick() { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), 0); }
