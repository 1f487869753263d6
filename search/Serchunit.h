#pragma once
// The search dialog: the conditions of a journal search. OK builds the
// statement, has the data module run it and closes only then.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TSerchForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSerchForm(QWidget* parent = nullptr);

  void OKButtonClick();
  void HelpButtonClick();

  QLineEdit *YearEdit, *MonthEdit, *DayEdit;
  QComboBox *DiverCombo, *BuddyCombo, *SiteCombo;
  QLineEdit *ItemEdit1, *ItemEdit2;
  QPushButton *OKButton, *CancelButton, *HelpButton;
};
