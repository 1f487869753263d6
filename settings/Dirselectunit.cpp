/*
 * Puts together the folder chooser dialog. A FolderTree builds the tree, the root box and the
 * buttons. The dialog itself keeps the purpose, which decides the New Folder button, the check
 * made on OK and the help topic. OK is accepted only when the current folder holds the purpose's
 * marker file. New Folder asks for a path through TDirEditDlg, creates it with every missing
 * parent, and moves the tree there when a folder was newly made.
 */
#include "settings/Dirselectunit.h"

#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "settings/Direditunit.h"
#include "settings/FolderCreate.h"
#include "settings/FolderTree.h"

namespace {
constexpr int kNoImportData = 1862;  // "No import data found"
}  // namespace

TDirSelectForm::TDirSelectForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DirSelectForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(158));  // "Select folder"

  SelectLabel = new QLabel(res::LoadStr(159), this);  // "Specify path name"
  SelectLabel->setObjectName(QStringLiteral("SelectLabel"));

  folders_ = new FolderTree(this);
  DirectoryListBox = folders_->Tree();
  DriveComboBox = folders_->Roots();

  OKButton = folders_->Button("OKButton", 2);
  OKButton->setDefault(true);
  CancelButton = folders_->Button("CancelButton", 3);
  CreateButton = folders_->Button("CreateButton", 160);  // "New edit"
  HelpButton = folders_->Button("HelpButton", 4);
  connect(OKButton, &QPushButton::clicked, this, &TDirSelectForm::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(CreateButton, &QPushButton::clicked, this, &TDirSelectForm::CreateButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &TDirSelectForm::HelpButtonClick);

  folders_->LayOut(SelectLabel, {OKButton, CancelButton, CreateButton, HelpButton});

  // Starts in the process's working directory until the caller calls SetDirectory.
  SetDirectory(QDir::currentPath());
}

void TDirSelectForm::SetPurpose(int purpose) {
  purpose_ = purpose;
  switch (purpose) {
    case folders::kPackageImport:
      CreateButton->setVisible(true);
      // Shown but disabled, which also makes HelpButtonClick ask for the help context of a
      // disabled button.
      CreateButton->setEnabled(false);
      break;
    case folders::kWindowsPredecessor:
    case folders::kDosPredecessor:
      CreateButton->setVisible(false);
      break;
    default:
      CreateButton->setVisible(true);
      CreateButton->setEnabled(true);
      break;
  }
}

void TDirSelectForm::SetDirectory(const QString& folder) { folders_->SetDirectory(folder); }

QString TDirSelectForm::Directory() const { return folders_->Directory(); }

void TDirSelectForm::DriveComboBoxChange(int index) { folders_->RootChosen(index); }

void TDirSelectForm::OKButtonClick() {
  // Purposes without a marker file always pass, since HoldsMarker returns true when the marker
  // name is empty.
  if (!folders::HoldsMarker(Directory(), purpose_)) {
    os::MessageRequest request;
    request.owner = this;
    request.textId = kNoImportData;
    request.text = res::LoadStr(kNoImportData);
    request.captionId = folders::MarkerCaption(purpose_);
    request.caption = res::LoadStr(request.captionId);
    request.icon = os::MsgIcon::Warning;
    os::Ui().MessageBox(request);
    return;  // the dialog stays open
  }
  accept();
}

void TDirSelectForm::CreateButtonClick() {
  QString typed;
  bool ok = false;
  {
    TDirEditDlg edit(this);
    edit.DirEdit->setText(QDir::toNativeSeparators(Directory()));
    // The typed text is read before the scope ends, so the edit dialog is destroyed before the
    // repaint and the folder creation below.
    ok = os::ShowModal(edit) == QDialog::Accepted;
    typed = edit.DirEdit->text().trimmed();
  }
  repaint();
  if (!ok || typed.isEmpty()) return;
  // A relative path is taken below the folder shown.
  const QString path = QDir::cleanPath(QDir(Directory()).absoluteFilePath(QDir::fromNativeSeparators(typed)));
  // The tree moves only to a folder that was newly created. An existing folder or a failure leaves
  // the tree where it was, and no message is shown.
  if (folders::CreateFolderPath(path) == folders::CreateOutcome::Created) SetDirectory(path);
}

void TDirSelectForm::HelpButtonClick() {
  os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"),
                    folders::HelpContext(purpose_, CreateButton->isEnabled()));
}
