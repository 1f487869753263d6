// The main window's commands that write the selected records out: the HTML
// page (and, sharing its first steps, printing).
#include "app/Mainunit.h"
#include "graph/GraphLogic.h"
#include "graph/Graphunit.h"
#include "graph/Modecheckunit.h"
#include "html/Htmlunit.h"
#include "html/SelectionGraphs.h"
#include "platform/os/UiServices.h"
#include "print/Printunit.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"

namespace {
constexpr int kCaption = 1;           // "KELDORAN GRAPH 2"
constexpr int kNoSpace = 1830;        // "Unable to execute due to insufficient disk space"
constexpr int kNoRecord = 1861;       // "No journal record found"
constexpr int kTooManyRecords = 1870;  // "Exceed executable diving records"
}  // namespace

bool TMainForm::PrepareOutputSelection(html::SelectionGraphs& graphs) {
  if (VelmDataModule == nullptr) return false;
  TVelmDataModule& dm = *VelmDataModule;
  if (dm.CheckProgramFolderSpace() == -1) {
    dm.ShowMessageId(kNoSpace, kCaption, os::MsgIcon::Warning);
    return false;
  }
  const std::vector<db::Bookmark> selected = SelectedRecords();
  if (selected.empty()) {
    dm.ShowMessageId(kNoRecord, kCaption, os::MsgIcon::Information);
    return false;
  }
  if (graph::CheckSelection(static_cast<int>(selected.size())) == graph::kTooManyDives) {
    dm.ShowMessageId(kTooManyRecords, kCaption, os::MsgIcon::Information);
    return false;
  }

  // The selected records, in selection order, into the selection table.
  db::Table& log = dm.LogTable;
  const db::Bookmark position = log.GetBookmark();
  dm.PrepareTmpLogTable();
  dm.TmpLogTable.EmptyTable();
  dm.TmpLogTable.Open();
  const journal::FieldMap fields(log);
  log.DisableControls();
  for (const db::Bookmark& mark : selected) {
    if (!log.BookmarkValid(mark)) continue;
    log.GotoBookmark(mark);
    journal::AppendRecord(dm.TmpLogTable, fields.Read(log));
  }
  if (log.BookmarkValid(position)) log.GotoBookmark(position);
  log.EnableControls();

  // Dives of both unit kinds are drawn in the one the user picks.
  int unit = html::SelectionUnit(dm.TmpLogTable, 0);
  if (unit == 0) unit = AskGraphUnit(this);
  if (unit == 0) {
    EndOutput();
    return false;
  }
  graphs = html::PrepareSelectionGraphs(dm, dm.TmpLogTable, unit);
  return true;
}

void TMainForm::EndOutput() {
  if (VelmDataModule == nullptr) return;
  if (graphForm_ == nullptr || !graphForm_->isVisible()) VelmDataModule->CloseGraphTables();
  VelmDataModule->TmpLogTable.Close();
}

void TMainForm::HTMLSpdBtnClick() {
  html::SelectionGraphs graphs;
  if (!PrepareOutputSelection(graphs)) return;
  {
    THTMLForm form(*VelmDataModule, graphs, this);
    os::ShowModal(form);
  }
  EndOutput();
}

void TMainForm::PrintSpdBtnClick() {
  html::SelectionGraphs graphs;
  if (!PrepareOutputSelection(graphs)) return;
  {
    TPrintForm form(*VelmDataModule, graphs, this);
    os::ShowModal(form);
  }
  EndOutput();
}
