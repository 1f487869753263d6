#pragma once
// The choice the predecessor commands offer first: convert the old
// program's log data, or its user preferences. The caller sets the caption.
#include <QDialog>

class QPushButton;
class QRadioButton;

class TInpSelectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TInpSelectForm(QWidget* parent = nullptr);

  // True while "Conversion of log data" is chosen (the choice at start).
  bool LogChosen() const;

  void HelpButtonClick();

  QRadioButton* LogRadio = nullptr;
  QRadioButton* UsrRadio = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* HelpButton = nullptr;
};
