#include "settings/FolderTree.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "resources/Strings.h"

namespace {
constexpr qint64 kSettleMs = 3000;
}  // namespace

FolderTree::FolderTree(QWidget* parent) : QObject(parent), dialog_(parent) {
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QString());
  tree_ = new QTreeView(parent);
  tree_->setObjectName(QStringLiteral("DirectoryListBox"));
  tree_->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  tree_->setMinimumSize(300, 260);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, &FolderTree::TreeClicked);
  // The model reads folders in the background: once the levels on the way
  // to the current folder are read, the tree opens them and shows it.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
    if (directory_ == path || directory_.startsWith(path.endsWith(u'/') ? path : path + u'/')) ShowDirectory();
  });
  // It also sorts what it read a moment later, which moves the rows: for a
  // short while after a folder is set, and until the user picks another,
  // the tree keeps the current one in view.
  connect(model_, &QAbstractItemModel::layoutChanged, this, [this] {
    if (settling_ && settled_.isValid() && settled_.elapsed() > kSettleMs) settling_ = false;
    if (settling_ && tree_->currentIndex().isValid()) {
      tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
  });

  roots_ = new QComboBox(parent);
  roots_->setObjectName(QStringLiteral("DriveComboBox"));
  FillRoots();
  connect(roots_, &QComboBox::activated, this, &FolderTree::RootChosen);
}

// The file system roots first (drive letters in upper case), then every
// mounted volume not among them.
void FolderTree::FillRoots() {
  roots_->clear();
  QStringList seen;
  for (const QFileInfo& root : QDir::drives()) {
    const QString path = root.absoluteFilePath();
    seen << path;
    roots_->addItem(QDir::toNativeSeparators(path).toUpper(), path);
  }
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString path = volume.rootPath();
    if (seen.contains(path)) continue;
    seen << path;
    const QString name = volume.displayName();
    roots_->addItem(name == path ? QDir::toNativeSeparators(path)
                                 : QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(path), name),
                    path);
  }
}

void FolderTree::SetDirectory(const QString& folder) {
  directory_ = QDir::cleanPath(QDir(folder).absolutePath());
  settling_ = true;
  settled_.start();
  ShowDirectory();
}

void FolderTree::ShowDirectory() {
  const QModelIndex index = model_->index(directory_);
  if (!index.isValid()) return;
  {
    const QSignalBlocker quiet(tree_->selectionModel());
    tree_->setCurrentIndex(index);
  }
  for (QModelIndex level = index; level.isValid(); level = level.parent()) tree_->expand(level);
  tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  // The box shows the volume the folder lies on.
  int best = -1;
  int bestLength = -1;
  for (int i = 0; i < roots_->count(); ++i) {
    const QString root = roots_->itemData(i).toString();
    const bool under = directory_ == root || directory_.startsWith(root.endsWith(u'/') ? root : root + u'/');
    if (under && root.size() > bestLength) {
      best = i;
      bestLength = static_cast<int>(root.size());
    }
  }
  if (best >= 0) roots_->setCurrentIndex(best);
}

void FolderTree::TreeClicked() {
  settling_ = false;
  const QModelIndex index = tree_->currentIndex();
  if (!index.isValid()) return;
  directory_ = QDir::cleanPath(model_->filePath(index));
}

void FolderTree::RootChosen(int index) {
  if (index < 0) return;
  SetDirectory(roots_->itemData(index).toString());
}

QPushButton* FolderTree::Button(const char* name, int captionId) const {
  auto* b = new QPushButton(res::LoadStr(captionId), dialog_);
  b->setObjectName(QLatin1String(name));
  return b;
}

void FolderTree::LayOut(QLabel* label, std::initializer_list<QPushButton*> buttons) const {
  auto* left = new QVBoxLayout;
  left->addWidget(label);
  left->addWidget(tree_, 1);
  left->addWidget(roots_);
  auto* right = new QVBoxLayout;
  for (QPushButton* b : buttons) right->addWidget(b);
  right->addStretch(1);
  auto* layout = new QHBoxLayout(dialog_);
  layout->addLayout(left, 1);
  layout->addLayout(right);
}
