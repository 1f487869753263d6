#pragma once
// The Export dialog: what goes out (the journal only as a CSV file, or a
// journal package with the profiles and, with the third type, the albums)
// and which records (the grid's selection or the whole journal). OK asks
// for the file or folder and runs the export; a failure is reported and
// the dialog stays open.
#include <QDialog>
#include <QString>
#include <vector>

#include "platform/db/Table.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

class TExportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TExportForm(QWidget* parent = nullptr);

  // The main window's selected journal records, in selection order.
  void SetSelection(std::vector<db::Bookmark> selected) { selected_ = std::move(selected); }

  void OkButtonClick();
  void HelpButtonClick();

  // The chosen item of each group: type 0-2; 0 selective, 1 all.
  int ExportType() const;
  int SelectItem() const;

  QGroupBox* ExpRadioGroup = nullptr;
  QGroupBox* SelectRadioGroup = nullptr;
  QButtonGroup* ExpItems = nullptr;
  QButtonGroup* SelectItems = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* HelpButton = nullptr;

  // The CSV file and the destination folder of the last OK; empty until
  // the user chose them.
  QString CsvFile;
  QString DestFolder;

 private:
  std::vector<db::Bookmark> selected_;
};
