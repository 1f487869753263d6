#pragma once
// The HTML dialog: title, the parts to write and their layout, the page
// background; Save writes the page where the user chooses, Preview opens it
// in the desktop's browser. The page itself is written by SelectionPage.
#include <QColor>
#include <QDialog>
#include <array>

#include "html/SelectionGraphs.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TVelmDataModule;

class THTMLForm : public QDialog {
  Q_OBJECT

 public:
  // `graphs` is what the graph preparation gave for the selection table;
  // without profile data "Graph" is unticked and cannot be ticked.
  THTMLForm(TVelmDataModule& dm, const html::SelectionGraphs& graphs, QWidget* parent = nullptr);
  ~THTMLForm() override;

  static constexpr int kLayoutCount = 21;
  static const std::array<int, kLayoutCount> kLayoutCodes;

  int TemplateCode = 0;
  int SelectionCount = 0;
  int GraphMode = -10;
  QString BackPicturePath;
  QColor BackColor;

  // Shows the layouts of the ticked parts and chooses the first one.
  void ShowLayoutChoices();
  // Chooses a shown layout, as a click on its picture does.
  void ChooseLayout(int code);
  void SaveButtonClick();
  void PreviewBtnClick();
  void CancelButtonClick();
  void HelpButtonClick();
  void ColorButtonClick();
  void PictureButtonClick();
  void BackgroundChanged();

  QLabel* TitleLabel;
  QLineEdit* TitleEdit;
  QCheckBox* LogCheckBox;
  QCheckBox* GraphCheckBox;
  QCheckBox* PictureCheckBox;
  QScrollArea* SelectScrollBox;
  std::array<QFrame*, kLayoutCount> ChoicePanels{};
  QGroupBox* GroupBox1;
  QRadioButton* NothingRadioButton;
  QRadioButton* ColorRadioButton;
  QRadioButton* PictureRadioButton;
  QPushButton* ColorButton;
  QPushButton* PictureButton;
  QFrame* BackColorPanel;
  QLabel* BackImage;
  QPushButton* SaveButton;
  QPushButton* PreviewBtn;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Writes the page; empty target: the preview page. False after telling
  // the user when nothing could be written.
  bool WriteHtml(const QString& target);
  void RemoveWorkFolder();

  TVelmDataModule& dm_;
  html::SelectionGraphs graphs_;
};
