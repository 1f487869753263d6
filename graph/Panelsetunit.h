#pragma once
// The panel dialog: the chart background (plain colour, gradient or
// picture), 3D view, grid, and the panel, legend and cursor colours. It
// works on its own copy of the graph look; OK stores it, Cancel drops it.
#include <QDialog>

#include "store/GraphSettings.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// Fills a colour swatch (or legend panel) with a Windows RGB colour.
void PaintSwatch(QWidget* swatch, WinColor color);
// The colour dialog preset with `color`; a different choice becomes `color`
// and the swatch's. True when the colour changed.
bool ChooseSwatchColor(QWidget* owner, QWidget* swatch, WinColor& color);

class TPanelSetForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPanelSetForm(QWidget* parent = nullptr);

  // The copy being edited.
  const GraphConf& Conf() const { return conf_; }

  void OkButtonClick();  // SaveGraphConf
  void ImageButtonClick();

  QPushButton* PanelClButton;
  QFrame* PanelClPanel;
  QPushButton* ExpClButton;
  QFrame* ExpClPanel;
  QCheckBox* D3CheckBox;
  QRadioButton* BackRadioButton;
  QPushButton* BackClButton;
  QFrame* BackClPanel;
  QRadioButton* GradRadioButton;
  QPushButton* StartButton;
  QFrame* StartClPanel;
  QPushButton* FinishButton;
  QFrame* FinishClPanel;
  QRadioButton* ImageRadioButton;
  QPushButton* ImageButton;
  QLabel* Image;
  QRadioButton* StrechRadioButton;
  QRadioButton* TileRadioButton;
  QRadioButton* CenterRadioButton;
  QCheckBox* DispCheckBox;
  QPushButton* GridClButton;
  QFrame* GridClPanel;
  QPushButton* CursorClButton;
  QFrame* CursorClPanel;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 private:
  // A "Color..." button: the colour dialog preset with the swatch's colour.
  void ChooseInto(QFrame* swatch, WinColor& color);
  void ShowPreview();
  void EnablePictureModes();

  GraphConf conf_;
};
