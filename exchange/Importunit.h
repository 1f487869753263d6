#pragma once
// The folder dialog of the log-data conversion: the user picks the folder
// that holds a predecessor's catalogue; OK converts its dives into the log
// book. The dialog stays open when the folder holds no catalogue or the
// conversion failed, and closes with OK when the dives are in the journal.
//
// The data module: the program's one instance, the global VelmDataModule,
// as every window reaches it. Without one, OK does nothing.
#include <QDialog>

#include "exchange/Predecessor.h"

class FolderTree;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

class TImportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TImportForm(QWidget* parent = nullptr);
  void SetKind(predecessor::Kind kind);  // caller also sets the window title
  predecessor::Kind Kind() const { return kind_; }
  QString Folder() const;  // the chosen (current) folder
  void SetFolder(const QString& folder);

  void OKButtonClick();
  void HelpButtonClick();

  QLabel* PathLabel = nullptr;
  QTreeView* DirectoryListBox = nullptr;
  QComboBox* DriveComboBox = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* HelpButton = nullptr;

 private:
  FolderTree* folders_ = nullptr;
  predecessor::Kind kind_ = predecessor::Kind::Windows;
};
