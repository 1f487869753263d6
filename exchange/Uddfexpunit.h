#pragma once
// The UDDF export dialog: which records go into the file, the grid's
// selection or the whole journal.
#include <QDialog>

class QRadioButton;

class TUddfExportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TUddfExportForm(QWidget* parent = nullptr);

  // True when "All journals" is chosen.
  bool AllJournals() const;
  QRadioButton* SelectiveButton = nullptr;
  QRadioButton* AllButton = nullptr;
};
