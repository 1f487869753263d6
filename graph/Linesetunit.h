#pragma once
// The lines dialog: colour and pen width of the eight dive lines. It edits
// a local copy; OK stores all eight lines when anything changed and applies
// them to the graph window.
#include <array>

#include <QDialog>

#include "store/GraphSettings.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;
class TGraphForm;

class TLineSetForm : public QDialog {
  Q_OBJECT

 public:
  // `graph` receives the new line styles on OK (may be null).
  explicit TLineSetForm(TGraphForm* graph, QWidget* parent = nullptr);

  // Shows line `index` (0-7) and keeps the line selector fixed on it.
  void FixLine(int index);

  void OkButtonClick();
  void LineComboChange();
  void LineClButtonClick();
  // The up-down buttons beside the width edit.
  void StepWidth(int step);

  int Position() const { return position_; }
  bool Changed() const { return changed_; }

  QComboBox* LineCombo;
  QPushButton* LineClButton;
  QFrame* LineClPanel;
  QLineEdit* LineWidthEdit;
  QToolButton* UpDownUp;
  QToolButton* UpDownDown;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 private:
  void ShowLine(int index);
  void StoreShown();
  void SaveGraphLines();

  TGraphForm* graph_;
  std::array<GraphLine, 8> lines_;
  int current_ = 0;
  int position_ = 1;  // the up-down's position, 1-10
  WinColor shownColor_ = 0;
  bool changed_ = false;
};
