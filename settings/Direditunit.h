#pragma once
// "Create folder": asks for the path of a new folder. The text is not
// checked here; the folder chooser creates what was typed.
#include <QDialog>

class QLineEdit;

class TDirEditDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TDirEditDlg(QWidget* parent = nullptr);

  QLineEdit* DirEdit = nullptr;
};
