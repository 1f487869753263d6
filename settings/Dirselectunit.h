#pragma once
// The program's one folder chooser ("Select folder"): a folder tree, a box
// of roots and mounted volumes, and New Folder. The caller sets the purpose
// (folders::Purpose) and the starting folder, shows it modally and, on OK,
// reads Directory().
#include <QDialog>

class FolderTree;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

class TDirSelectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDirSelectForm(QWidget* parent = nullptr);

  // The purpose also sets the New Folder button as that caller wants it:
  // disabled for the package import, hidden for the predecessor imports.
  void SetPurpose(int purpose);
  int Purpose() const { return purpose_; }
  // The current folder of the tree.
  void SetDirectory(const QString& folder);
  QString Directory() const;

  void OKButtonClick();
  void CreateButtonClick();
  void HelpButtonClick();
  void DriveComboBoxChange(int index);

  QTreeView* DirectoryListBox = nullptr;
  QComboBox* DriveComboBox = nullptr;
  QLabel* SelectLabel = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* CreateButton = nullptr;
  QPushButton* HelpButton = nullptr;

 private:
  FolderTree* folders_ = nullptr;
  int purpose_ = 0;
};
