#pragma once
// Chooses the article that selected contents move to.
#include <QDialog>

class QListWidget;
class QPushButton;

class TEntryMoveDlg : public QDialog {
  Q_OBJECT

 public:
  TEntryMoveDlg(const QStringList& articles, QWidget* parent = nullptr);

  // The chosen article's row, -1 when none is chosen.
  int Target() const;

  QListWidget* MoveListBox;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
};
