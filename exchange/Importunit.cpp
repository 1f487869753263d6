/*
 * Builds the predecessor folder dialog around a FolderTree, which supplies the folder tree, the
 * roots combo box and the buttons, and lays them out under the path label. SetKind chooses which
 * predecessor's catalogue OK looks for; it is Windows unless changed. OK hands the current folder
 * and kind to predecessor::ImportLog and closes the dialog only when that returns LogResult::Done.
 */
#include "exchange/Importunit.h"

#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "exchange/PredecessorLog.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "settings/FolderCreate.h"
#include "settings/FolderTree.h"
#include "store/Dataunit.h"

namespace {
constexpr int kHelpContext = 3024;

// KELDORAN.INI "Environmnt Settings"/"Data Directory", the program folder
// when it is not set or cannot be entered.
QString StartFolder() {
  // The fallback is the data module's ProgramFolder, or the process's current directory when there
  // is no module or its folder is empty.
  const QString program = VelmDataModule != nullptr && !VelmDataModule->ProgramFolder.isEmpty()
                              ? VelmDataModule->ProgramFolder
                              : QDir::currentPath();
  return folders::StoredFolderOr("Data Directory", program);
}
}  // namespace

TImportForm::TImportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ImportForm"));
  os::ApplyLocaleFont(this);

  PathLabel = new QLabel(res::LoadStr(159), this);  // "Specify path name"
  PathLabel->setObjectName(QStringLiteral("PathLabel"));
  folders_ = new FolderTree(this);
  // These members are the FolderTree's own widgets, exposed under the form's names.
  DirectoryListBox = folders_->Tree();
  DriveComboBox = folders_->Roots();

  OKButton = folders_->Button("OKButton", 2);
  OKButton->setDefault(true);
  CancelButton = folders_->Button("CancelButton", 3);
  HelpButton = folders_->Button("HelpButton", 4);
  connect(OKButton, &QPushButton::clicked, this, &TImportForm::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, &TImportForm::HelpButtonClick);

  folders_->LayOut(PathLabel, {OKButton, CancelButton, HelpButton});

  // The start folder is set last, once the tree has been built and laid out.
  folders_->SetDirectory(StartFolder());
}

void TImportForm::SetKind(predecessor::Kind kind) { kind_ = kind; }

QString TImportForm::Folder() const { return folders_->Directory(); }

void TImportForm::SetFolder(const QString& folder) { folders_->SetDirectory(folder); }

void TImportForm::OKButtonClick() {
  if (VelmDataModule == nullptr) return;
  // Only Done closes the dialog; NoCatalogue and Failed leave it open so the user can pick another
  // folder.
  if (predecessor::ImportLog(*VelmDataModule, Folder(), kind_, this) == predecessor::LogResult::Done) accept();
}

void TImportForm::HelpButtonClick() { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); }
