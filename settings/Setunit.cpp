/*
 * Runs the environment settings dialog. It covers the journal folder, the watch's serial port with
 * a device name for each of three ports, the weight, capacity and pressure unit texts, the depth
 * mode and a check box. Values are read from the global data module when the dialog is built. OK
 * first checks and switches the journal folder, restoring the previous one on any failure, and
 * only then writes the other settings and any changed port devices. The folder chooser and the
 * serial device lister can be replaced through static setters; passing an empty function restores
 * the defaults.
 */
#include "settings/Setunit.h"

#include "settings/Dirselectunit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/DbError.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "watchlink/PortChoice.h"
#include "watchlink/WatchLink.h"

namespace {

constexpr int kCaption = 149;         // "Environment setting"
constexpr int kNoFolder = 1940;       // "No journal folder found"
constexpr int kJournalUnusable = 5501;  // the chosen folder's journal cannot be opened
constexpr int kDeviceHint = 5500;
constexpr int kHelpContext = 3005;
constexpr int kUnitWidth = 10;
constexpr int kLogBookPurpose = 1;

// The program's folder chooser, started in `start` for `purpose`.
std::optional<QString> ProgramFolderChooser(QWidget* owner, int purpose, const QString& start) {
  TDirSelectForm chooser(owner);
  chooser.SetDirectory(start);
  chooser.SetPurpose(purpose);
  // A cancelled chooser gives nullopt, so the caller keeps its text.
  if (os::ShowModal(chooser) != QDialog::Accepted) return std::nullopt;
  return chooser.Directory();
}

TConfDlg::FolderChooser& Chooser() {
  // Function-local statics hold the current chooser and lister, so a setter's replacement applies
  // to every dialog built afterwards.
  static TConfDlg::FolderChooser chooser = ProgramFolderChooser;
  return chooser;
}

TConfDlg::DeviceLister& Lister() {
  static TConfDlg::DeviceLister lister = watch::SystemSerialDevices;
  return lister;
}

}  // namespace

void TConfDlg::SetFolderChooser(FolderChooser chooser) {
  // An empty function is never stored; it falls back to the program's own chooser.
  Chooser() = chooser ? std::move(chooser) : FolderChooser(ProgramFolderChooser);
}

void TConfDlg::SetDeviceLister(DeviceLister lister) {
  Lister() = lister ? std::move(lister) : DeviceLister(watch::SystemSerialDevices);
}

TConfDlg::TConfDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ConfDlg"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(kCaption));
  TVelmDataModule* dm = VelmDataModule;

  auto* logBox = new QGroupBox(res::LoadStr(150), this);
  logBox->setObjectName(QStringLiteral("LogSaveGroupBox"));
  auto* logRow = new QHBoxLayout(logBox);
  LogPathEdit = new QLineEdit(logBox);
  LogPathEdit->setObjectName(QStringLiteral("LogPathEdit"));
  LogPathEdit->setMinimumWidth(300);
  RefButton = new QPushButton(res::LoadStr(151), logBox);
  RefButton->setObjectName(QStringLiteral("RefButton"));
  logRow->addWidget(LogPathEdit, 1);
  logRow->addWidget(RefButton);

  auto* comBox = new QGroupBox(res::LoadStr(154), this);
  comBox->setObjectName(QStringLiteral("ComRadioGroup"));
  auto* comGrid = new QGridLayout(comBox);
  auto* comGroup = new QButtonGroup(this);
  // The device list is read once per dialog, and the same list is offered for all three ports.
  const QStringList devices = Lister() ? Lister()() : QStringList();
  for (int i = 0; i < 3; ++i) {
    const std::size_t s = static_cast<std::size_t>(i);
    ComRadio[s] = new QRadioButton(QStringLiteral("COM%1").arg(i + 1), comBox);
    ComRadio[s]->setObjectName(QStringLiteral("ComRadio%1").arg(i + 1));
    comGroup->addButton(ComRadio[s], i);
    PortDevice[s] = new QComboBox(comBox);
    PortDevice[s]->setObjectName(QStringLiteral("PortDevice%1").arg(i + 1));
    PortDevice[s]->setEditable(true);
    PortDevice[s]->setInsertPolicy(QComboBox::NoInsert);
    PortDevice[s]->setToolTip(res::LoadStr(kDeviceHint));
    PortDevice[s]->addItems(devices);
    // The device shown at start is remembered so that OK can tell whether the user changed it.
    shownDevices_[s] = watch::WatchPortDevice(i + 1);
    PortDevice[s]->setEditText(shownDevices_[s]);
    PortDevice[s]->setMinimumWidth(220);
    comGrid->addWidget(ComRadio[s], i, 0);
    comGrid->addWidget(PortDevice[s], i, 1);
  }

  auto* measure = new QGroupBox(res::LoadStr(155), this);
  measure->setObjectName(QStringLiteral("MeasureGroupBox"));
  auto* units = new QGridLayout(measure);
  // Label texts get a leading space except under the Japanese locale.
  const QString lead = os::UserDefaultLocaleId() == os::kJapaneseLocaleId ? QString() : QStringLiteral(" ");
  const auto unit = [&](int row, const char* labelName, int labelId, const char* editName) {
    auto* label = new QLabel(lead + res::LoadStr(labelId), measure);
    label->setObjectName(QLatin1String(labelName));
    auto* edit = new QLineEdit(measure);
    edit->setObjectName(QLatin1String(editName));
    edit->setMaxLength(kUnitWidth);
    units->addWidget(label, row, 0);
    units->addWidget(edit, row, 1);
    return edit;
  };
  WeightEdit = unit(0, "WeightLabel", 156, "WeightEdit");
  CapaEdit = unit(1, "CapaLabel", 84, "CapaEdit");
  PreEdit = unit(2, "PreLabel", 157, "PreEdit");

  auto* mode = new QGroupBox(res::LoadStr(152), this);
  mode->setObjectName(QStringLiteral("DefaultModeGrpBox"));
  auto* modeColumn = new QVBoxLayout(mode);
  MeterRadio = new QRadioButton(res::LoadStr(87), mode);
  MeterRadio->setObjectName(QStringLiteral("MeterRadio"));
  FeetRadio = new QRadioButton(res::LoadStr(88), mode);
  FeetRadio->setObjectName(QStringLiteral("FeetRadio"));
  modeColumn->addWidget(MeterRadio);
  modeColumn->addWidget(FeetRadio);

  AlbCheckBox = new QCheckBox(res::LoadStr(153), this);
  AlbCheckBox->setObjectName(QStringLiteral("AlbCheckBox"));

  OkButton = new QPushButton(res::LoadStr(2), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(res::LoadStr(3), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  HelpButton = new QPushButton(res::LoadStr(4), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {OkButton, CancelButton, HelpButton}) buttons->addWidget(b);

  auto* lower = new QHBoxLayout;
  auto* right = new QVBoxLayout;
  right->addWidget(mode);
  right->addWidget(AlbCheckBox);
  right->addStretch(1);
  lower->addWidget(measure, 1);
  lower->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(logBox);
  layout->addWidget(comBox);
  layout->addLayout(lower);
  layout->addLayout(buttons);

  if (dm != nullptr) {
    // An empty stored journal folder is shown as LOG below the program folder.
    LogPathEdit->setText(dm->LogBookFolder.isEmpty() ? dm->ProgramFolder + QStringLiteral("/LOG")
                                                     : dm->LogBookFolder);
    // Out-of-range port numbers are clamped, so 0 selects COM1 and 7 selects COM3.
    const int port = std::clamp(dm->SerialPort, 1, 3);
    ComRadio[static_cast<std::size_t>(port - 1)]->setChecked(true);
    WeightEdit->setText(dm->WeightUnit);
    CapaEdit->setText(dm->CapacityUnit);
    PreEdit->setText(dm->PressureUnit);
    (dm->DepthUnitMode == 2 ? FeetRadio : MeterRadio)->setChecked(true);
  }

  connect(RefButton, &QPushButton::clicked, this, &TConfDlg::RefButtonClick);
  connect(OkButton, &QPushButton::clicked, this, &TConfDlg::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this,
          [] { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); });
}

void TConfDlg::RefButtonClick() {
  QString start = LogPathEdit->text();
  // A text that is not a folder starts the chooser in the stored journal folder instead.
  if (!QFileInfo(start).isDir() && VelmDataModule != nullptr) start = VelmDataModule->LogBookFolder;
  // kLogBookPurpose equals folders::kEnvironment, so the chooser shows New Folder enabled and
  // requires no marker file.
  const std::optional<QString> chosen = Chooser()(this, kLogBookPurpose, start);
  if (chosen) LogPathEdit->setText(QDir::toNativeSeparators(*chosen));
}

void TConfDlg::OkButtonClick() {
  TVelmDataModule* dm = VelmDataModule;
  if (dm == nullptr) return;
  const QString folder = LogPathEdit->text();
  // An empty or non-folder text shows the no-folder message and keeps the dialog open with nothing
  // changed.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    dm->ShowMessageId(kNoFolder, kCaption, os::MsgIcon::Information);
    return;
  }
  // The journal of the folder is opened anew on every OK.
  const QString previous = dm->LogBookFolder;
  // The new folder is put in place before locking. If the lock is refused, the previous value is
  // put back and the dialog stays open.
  dm->LogBookFolder = folder;
  // A log book another program holds is not taken (the message says so).
  if (!dm->LockLogBookFolder()) {
    dm->LogBookFolder = previous;
    return;
  }
  // The current journal table is closed before the new folder's journal is opened.
  dm->LogTable.Close();
  try {
    // A journal that had to be built and could not be (the user was told
    // why) counts as one that cannot be opened.
    if (dm->OpenJournalTable() != 0) throw db::DbError(db::ErrorKind::Io, folder);
  } catch (const db::DbError&) {
    // A folder whose journal cannot be opened (read-only, ...) is not taken:
    // the previous journal comes back and the dialog stays open.
    dm->LogBookFolder = previous;
    // Recovery repeats the switch for the previous folder: lock, close, reopen. A failure to
    // reopen is swallowed so that the warning is still shown.
    dm->LockLogBookFolder();
    dm->LogTable.Close();
    try {
      dm->OpenJournalTable();
    } catch (const db::DbError&) {
    }
    dm->ShowMessageId(kJournalUnusable, kCaption, os::MsgIcon::Warning);
    return;
  }

  for (int i = 0; i < 3; ++i) {
    // The checked radio gives a port number from 1 to 3. With none checked, SerialPort keeps its
    // value.
    if (ComRadio[static_cast<std::size_t>(i)]->isChecked()) dm->SerialPort = i + 1;
  }
  dm->WeightUnit = WeightEdit->text();
  dm->CapacityUnit = CapaEdit->text();
  dm->PressureUnit = PreEdit->text();
  // Stores 2 when FeetRadio is checked and 1 otherwise, which matches the loading code, where only
  // mode 2 checks FeetRadio.
  dm->DepthUnitMode = FeetRadio->isChecked() ? 2 : 1;
  // Settings are saved only after the journal switch succeeded, so a refused folder leaves every
  // other field unchanged.
  dm->SaveSettings();
  // A device is written only when the user changed it, so an untouched
  // port keeps following the platform's default.
  for (int i = 0; i < 3; ++i) {
    const std::size_t s = static_cast<std::size_t>(i);
    // Example: a port whose shown device is left alone is skipped. If its text is cleared, an
    // empty device is stored for that port.
    const QString device = PortDevice[s]->currentText().trimmed();
    if (device != shownDevices_[s]) watch::StorePortDevice(i + 1, device);
  }
  accept();
}
