#pragma once
// A folder tree coupled to a box of roots and mounted volumes: the part
// the folder dialogs (the folder chooser, the predecessor import's folder
// dialog) share. Choosing a root shows it in the tree; the box follows the
// folder the tree shows. The current folder is the tree's selected one.
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <initializer_list>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;
class QWidget;

class FolderTree : public QObject {
  Q_OBJECT

 public:
  // The tree and the box are made as children of `parent`; the caller
  // places them in its layout.
  explicit FolderTree(QWidget* parent);

  // A button of the dialog with the text of string `captionId`.
  QPushButton* Button(const char* name, int captionId) const;
  // The dialog's layout: `label`, the tree and the box on the left, the
  // buttons in a column on the right.
  void LayOut(QLabel* label, std::initializer_list<QPushButton*> buttons) const;

  QTreeView* Tree() const { return tree_; }
  QComboBox* Roots() const { return roots_; }

  void SetDirectory(const QString& folder);
  QString Directory() const { return directory_; }
  // A root of the box chosen (by its position).
  void RootChosen(int index);

 private:
  void FillRoots();
  void ShowDirectory();
  void TreeClicked();

  QWidget* dialog_ = nullptr;
  QFileSystemModel* model_ = nullptr;
  QTreeView* tree_ = nullptr;
  QComboBox* roots_ = nullptr;
  QString directory_;
  bool settling_ = false;  // the folder set is still being read and shown
  QElapsedTimer settled_;
};
