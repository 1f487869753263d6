#include "settings/Dirselectunit.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "settings/Direditunit.h"
#include "settings/FolderCreate.h"

namespace {
constexpr int kNoImportData = 1862;  // "No import data found"
}  // namespace

TDirSelectForm::TDirSelectForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DirSelectForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(158));  // "Select folder"

  SelectLabel = new QLabel(res::LoadStr(159), this);  // "Specify path name"
  SelectLabel->setObjectName(QStringLiteral("SelectLabel"));

  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QString());
  DirectoryListBox = new QTreeView(this);
  DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
  DirectoryListBox->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) DirectoryListBox->hideColumn(column);
  DirectoryListBox->header()->hide();
  DirectoryListBox->setMinimumSize(300, 260);
  connect(DirectoryListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TDirSelectForm::TreeClicked);

  DriveComboBox = new QComboBox(this);
  DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
  FillDrives();
  connect(DriveComboBox, &QComboBox::activated, this, &TDirSelectForm::DriveComboBoxChange);

  const auto button = [this](const char* name, int captionId) {
    auto* b = new QPushButton(res::LoadStr(captionId), this);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  OKButton = button("OKButton", 2);
  OKButton->setDefault(true);
  CancelButton = button("CancelButton", 3);
  CreateButton = button("CreateButton", 160);  // "New edit"
  HelpButton = button("HelpButton", 4);
  connect(OKButton, &QPushButton::clicked, this, &TDirSelectForm::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(CreateButton, &QPushButton::clicked, this, &TDirSelectForm::CreateButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &TDirSelectForm::HelpButtonClick);

  auto* left = new QVBoxLayout;
  left->addWidget(SelectLabel);
  left->addWidget(DirectoryListBox, 1);
  left->addWidget(DriveComboBox);
  auto* right = new QVBoxLayout;
  right->addWidget(OKButton);
  right->addWidget(CancelButton);
  right->addWidget(CreateButton);
  right->addWidget(HelpButton);
  right->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);

  SetDirectory(QDir::currentPath());
}

// The file system roots first, then every mounted volume not among them.
void TDirSelectForm::FillDrives() {
  DriveComboBox->clear();
  QStringList seen;
  for (const QFileInfo& root : QDir::drives()) {
    const QString path = root.absoluteFilePath();
    seen << path;
    DriveComboBox->addItem(QDir::toNativeSeparators(path).toUpper(), path);
  }
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString path = volume.rootPath();
    if (seen.contains(path)) continue;
    seen << path;
    const QString name = volume.displayName();
    DriveComboBox->addItem(name == path ? QDir::toNativeSeparators(path)
                                        : QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(path), name),
                           path);
  }
}

void TDirSelectForm::SetPurpose(int purpose) {
  purpose_ = purpose;
  switch (purpose) {
    case folders::kPackageImport:
      CreateButton->setVisible(true);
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

void TDirSelectForm::SetDirectory(const QString& folder) {
  directory_ = QDir::cleanPath(QDir(folder).absolutePath());
  ShowDirectory();
}

void TDirSelectForm::ShowDirectory() {
  const QModelIndex index = model_->index(directory_);
  if (!index.isValid()) return;
  {
    const QSignalBlocker quiet(DirectoryListBox->selectionModel());
    DirectoryListBox->setCurrentIndex(index);
  }
  DirectoryListBox->expand(index);
  DirectoryListBox->scrollTo(index);
  // The volume box shows the one the folder lies on.
  int best = -1;
  int bestLength = -1;
  for (int i = 0; i < DriveComboBox->count(); ++i) {
    const QString root = DriveComboBox->itemData(i).toString();
    const bool under = directory_ == root || directory_.startsWith(root.endsWith(u'/') ? root : root + u'/');
    if (under && root.size() > bestLength) {
      best = i;
      bestLength = static_cast<int>(root.size());
    }
  }
  if (best >= 0) DriveComboBox->setCurrentIndex(best);
}

void TDirSelectForm::TreeClicked() {
  const QModelIndex index = DirectoryListBox->currentIndex();
  if (!index.isValid()) return;
  directory_ = QDir::cleanPath(model_->filePath(index));
}

void TDirSelectForm::DriveComboBoxChange(int index) {
  if (index < 0) return;
  SetDirectory(DriveComboBox->itemData(index).toString());
}

void TDirSelectForm::OKButtonClick() {
  if (!folders::HoldsMarker(directory_, purpose_)) {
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
    edit.DirEdit->setText(QDir::toNativeSeparators(directory_));
    ok = os::ShowModal(edit) == QDialog::Accepted;
    typed = edit.DirEdit->text().trimmed();
  }
  repaint();
  if (!ok || typed.isEmpty()) return;
  // A relative path is taken below the folder shown.
  const QString path = QDir::cleanPath(QDir(directory_).absoluteFilePath(QDir::fromNativeSeparators(typed)));
  if (folders::CreateFolderPath(path) == folders::CreateOutcome::Created) SetDirectory(path);
}

void TDirSelectForm::HelpButtonClick() {
  os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"),
                    folders::HelpContext(purpose_, CreateButton->isEnabled()));
}
