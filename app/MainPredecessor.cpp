// The main window's two predecessor commands, "Data exchange from Orvane for
// Windows..." (Ver1Click) and "... for DOS..." (DosClick): the choice
// between log data and user preference, then the folder dialog of that
// conversion.
#include <QAction>

#include "app/Mainunit.h"
#include "exchange/Importunit.h"
#include "exchange/Inpselectunit.h"
#include "exchange/Predecessor.h"
#include "exchange/PredecessorLog.h"
#include "exchange/PredecessorPreferences.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "settings/Dirselectunit.h"
#include "settings/FolderCreate.h"
#include "store/Dataunit.h"
#include "watchlink/Dipeunit.h"

namespace {

using predecessor::Kind;

constexpr int kCompleted = 1525;  // "Importing data completed"

void ImportLogData(TMainForm& form, Kind kind) {
  TImportForm dialog(&form);
  dialog.setWindowTitle(predecessor::LogCaption(kind));
  dialog.SetKind(kind);
  os::ShowModal(dialog);
}

void ImportPreferences(TMainForm& form, TVelmDataModule& dm, Kind kind) {
  const QString caption = predecessor::PreferenceCaption(kind);
  TDirSelectForm chooser(&form);
  chooser.setWindowTitle(caption);
  // The Windows chooser starts in the list folder when it can be entered.
  chooser.SetDirectory(kind == Kind::Windows ? folders::StoredFolderOr("List Directory", dm.ProgramFolder)
                                             : dm.ProgramFolder);
  chooser.SetPurpose(kind == Kind::Windows ? folders::kWindowsPredecessor : folders::kDosPredecessor);
  if (os::ShowModal(chooser) != QDialog::Accepted) return;
  // Only the Windows conversion, which also makes the user articles, shows
  // the progress window.
  ProgressDisplay* progress = kind == Kind::Windows ? DipeForm : nullptr;
  // A part that failed has told the user already.
  if (!predecessor::ImportPreferences(dm, chooser.Directory(), kind, progress, caption)) return;
  os::MessageRequest done;
  done.owner = &form;
  done.textId = kCompleted;
  done.text = res::LoadStr(kCompleted);
  done.caption = caption;
  done.icon = os::MsgIcon::Information;
  os::Ui().MessageBox(done);
}

void RunPredecessorCommand(TMainForm& form, Kind kind) {
  TVelmDataModule* dm = VelmDataModule;
  if (dm == nullptr || !dm->EnsureProgramFolderSpace()) return;
  // The log data are staged in the temporary journal, emptied first.
  dm->PrepareTmpLogTable();
  dm->TmpLogTable.Close();
  dm->TmpLogTable.EmptyTable();
  dm->TmpLogTable.Open();

  bool logData = true;
  {
    TInpSelectForm choice(&form);
    choice.setWindowTitle(res::LoadStr(predecessor::CaptionId(kind)));
    if (os::ShowModal(choice) != QDialog::Accepted) {
      dm->TmpLogTable.Close();
      return;
    }
    logData = choice.LogChosen();
  }
  if (logData) {
    ImportLogData(form, kind);
  } else {
    ImportPreferences(form, *dm, kind);
  }
  dm->TmpLogTable.Close();
  form.RefreshRecordCount();
  form.RefreshDisplay();
}

}  // namespace

void TMainForm::Ver1Click() { RunPredecessorCommand(*this, Kind::Windows); }

void TMainForm::DosClick() { RunPredecessorCommand(*this, Kind::Dos); }
