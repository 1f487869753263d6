#pragma once
// The environment dialog: the log-book folder, the serial port of the
// communication unit (and the device behind each port name), the three unit
// texts, the depth unit of hand-entered journals and the thumbnail display.
#include <array>
#include <functional>
#include <optional>

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TConfDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TConfDlg(QWidget* parent = nullptr);

  // The folder chooser behind Browse: owner, purpose code, start folder;
  // the chosen folder, or nothing when cancelled.
  using FolderChooser = std::function<std::optional<QString>(QWidget*, int, const QString&)>;
  static void SetFolderChooser(FolderChooser chooser);  // empty: the default one
  // The serial devices the system reports (replaceable for tests).
  using DeviceLister = std::function<QStringList()>;
  static void SetDeviceLister(DeviceLister lister);

  void RefButtonClick();
  void OkButtonClick();

  QLineEdit* LogPathEdit;
  QPushButton* RefButton;
  std::array<QRadioButton*, 3> ComRadio{};
  // Beside each port name, the device it stands for: chosen from the
  // system's serial devices or typed.
  std::array<QComboBox*, 3> PortDevice{};
  QLineEdit* WeightEdit;
  QLineEdit* CapaEdit;
  QLineEdit* PreEdit;
  QRadioButton* MeterRadio;
  QRadioButton* FeetRadio;
  QCheckBox* AlbCheckBox;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 private:
  std::array<QString, 3> shownDevices_;
};
