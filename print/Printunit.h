#pragma once
// The print dialog: the parts to print and their layout, the paper and its
// orientation; Print sends the report to a printer chosen in the system's
// print dialog, Preview shows its pages in the preview window.
#include <QDialog>
#include <array>
#include <memory>

#include "html/SelectionGraphs.h"
#include "print/AlbumTable.h"
#include "print/PrintJob.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TPrintPreviewForm;
class TVelmDataModule;

namespace print {
class PrintJob;
}

class TPrintForm : public QDialog {
  Q_OBJECT

 public:
  // `graphs` is what the graph preparation gave for the selection table;
  // without profile data "Graph" is unticked and cannot be ticked.
  TPrintForm(TVelmDataModule& dm, const html::SelectionGraphs& graphs, QWidget* parent = nullptr,
             print::AlbumReader readAlbum = {});
  ~TPrintForm() override;

  static constexpr int kLayoutCount = 19;
  static const std::array<int, kLayoutCount> kLayoutCodes;

  int TemplateCode = 0;
  int SelectionCount = 0;
  int GraphMode = -10;

  void ShowLayoutChoices();
  void ChooseLayout(int code);
  void PSizeComboBoxChange();
  void PrintButtonClick();
  void PreviewButtonClick();
  void PrinterSetupButtonClick();
  void CancelButtonClick();
  void HelpButtonClick();

  // The choice as it stands in the controls.
  print::PrintChoice Choice() const;
  print::PrintJob& Job() { return *job_; }
  TPrintPreviewForm* Preview() { return preview_; }

  QCheckBox* LogCheckBox;
  QCheckBox* GraphCheckBox;
  QCheckBox* PictureCheckBox;
  QScrollArea* SelectScrollBox;
  std::array<QFrame*, kLayoutCount> ChoicePanels{};
  QGroupBox* GroupBox1;
  QLabel* PSizeLabel;
  QComboBox* PSizeComboBox;
  QLabel* OrientationLabel;
  QRadioButton* PortRadioBtn;
  QRadioButton* LandRadioBtn;
  QPushButton* PrintButton;
  QPushButton* PreviewButton;
  QPushButton* PrinterSetupButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPrinter& Printer();

  TVelmDataModule& dm_;
  std::unique_ptr<print::PrintJob> job_;
  std::unique_ptr<QPrinter> printer_;
  TPrintPreviewForm* preview_ = nullptr;
};
