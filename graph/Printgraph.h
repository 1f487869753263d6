#pragma once
// The graph window's print dialog: paper size and orientation, then the
// captured graph printed on one page through the system's print dialog.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace db {
class Table;
}

class TPrintGraphFrom : public QDialog {
  Q_OBJECT

 public:
  // `table`: "GraphView.DB" with the captured picture in its field "Graph".
  explicit TPrintGraphFrom(db::Table* table, QWidget* parent = nullptr);
  ~TPrintGraphFrom() override;

  // The captured picture file ("GraphBmp.bmp").
  QString PicturePath;

  void PSizeComboBoxChange();
  void PrintButtonClick();
  void PrinterSetupButtonClick();
  void CancelButtonClick();

  QGroupBox* GroupBox1;
  QLabel* PSizeLabel;
  QComboBox* PSizeComboBox;
  QLabel* OrientationLabel;
  QRadioButton* PortRadioBtn;
  QRadioButton* LandRadioBtn;
  QPushButton* PrintButton;
  QPushButton* PrinterSetupButton;
  QPushButton* CancelButton;

 private:
  QPrinter& Printer();

  db::Table* table_;
  QPrinter* printer_ = nullptr;
};
