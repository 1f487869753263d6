/*
 * The receive dialog: TCommForm takes the port number and log-book folder from VelmDataModule when
 * created, and each Start click runs one download through watch::ReceiveOneDive with the Download
 * function, reporting the outcome in message boxes. A successful download sets RecordAdded, and
 * Finish, Escape or closing the window write the CSV file once when it is set, then close the
 * dialog as accepted. The port button opens TPortForm, whose three radio buttons stand for COM1 to
 * COM3; a choice is stored in the form, in the data module and in the "Config" settings.
 */
#include "watchlink/Commainunit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/os/LocaleFont.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/Velm.h"
#include "watchlink/Portunit.h"
#include "watchlink/ReceiveSteps.h"

namespace {

constexpr int kCaption = 44;          // "Data receive"
constexpr int kCompleted = 1526;      // "Data receiving completed"
constexpr int kReadFailed = 2010;     // "Data read failed"
constexpr int kPortCaption = 175;     // "Serial port"
constexpr int kPortGroup = 154;       // "Serial port"
constexpr int kHelpContext = 3008;

// Centres on the primary screen's free area; without a screen the position is left alone.
void CenterOnScreen(QWidget& w) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = w.rect();
    r.moveCenter(screen->availableGeometry().center());
    w.move(r.topLeft());
  }
}

// A textId of 0 gives an empty label.
QLabel* MakeLabel(QWidget* parent, const char* name, int textId, int top) {
  auto* label = new QLabel(textId ? res::LoadStr(textId) : QString(), parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(16, top, 345, 16);
  return label;
}

// Auto-default is off so focus does not move the default; only a button given setDefault answers
// Enter.
QPushButton* MakeButton(QWidget* parent, const char* name, int textId, int left, int top) {
  auto* button = new QPushButton(res::LoadStr(textId), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(left, top, 75, 25);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TCommForm::TCommForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CommForm"));
  os::ApplyLocaleFont(this);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(res::LoadStr(kCaption));
  setFixedSize(377, 150);

  Label1 = MakeLabel(this, "Label1", 187, 8);
  Label2 = MakeLabel(this, "Label2", 226, 24);
  Label3 = MakeLabel(this, "Label3", 0, 40);
  Label4 = MakeLabel(this, "Label4", 188, 56);
  Label5 = MakeLabel(this, "Label5", 189, 72);
  Label6 = MakeLabel(this, "Label6", 0, 88);
  StartButton = MakeButton(this, "StartButton", 190, 16, 112);
  StartButton->setDefault(true);
  FinishButton = MakeButton(this, "FinishButton", 191, 101, 112);
  ComButton = MakeButton(this, "ComButton", 175, 203, 112);
  HelpButton = MakeButton(this, "HelpButton", 4, 288, 112);

  connect(StartButton, &QPushButton::clicked, this, &TCommForm::StartButtonClick);
  connect(FinishButton, &QPushButton::clicked, this, &TCommForm::FinishButtonClick);
  connect(ComButton, &QPushButton::clicked, this, &TCommForm::ComButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &TCommForm::HelpButtonClick);

  // Kept as a callable so ReceiveOneDive gets the download routine as a parameter; this one passes
  // straight to watch::ReceiveWatchData.
  Download = [](int port, const QString& path, watch::WatchHeader& header, QString& failure) {
    return watch::ReceiveWatchData(port, path, header, failure);
  };
  CenterOnScreen(*this);
  FormCreate();
}

void TCommForm::FormCreate() {
  // Without a data module PortNumber and LogFolder keep the values they already had.
  if (VelmDataModule == nullptr) return;
  PortNumber = VelmDataModule->SerialPort;
  LogFolder = VelmDataModule->LogBookFolder;
}

void TCommForm::Message(int textId, const QString& text, os::MsgIcon icon, const QString& detail) {
  os::MessageRequest request;
  request.owner = this;
  request.textId = textId;
  request.captionId = kCaption;
  request.text = text;
  request.detail = detail;
  request.caption = res::LoadStr(kCaption);
  request.icon = icon;
  os::Ui().MessageBox(request);
}

void TCommForm::StartButtonClick() {
  const watch::DownloadOutcome outcome =
      watch::ReceiveOneDive(*VelmDataModule, LogFolder, PortNumber, Download);
  switch (outcome.kind) {
    // Ends without a message box of its own.
    case watch::DownloadOutcome::Kind::NoNumber:
      return;
    case watch::DownloadOutcome::Kind::ReadFailed:
      Message(kReadFailed, res::LoadStr(kReadFailed), os::MsgIcon::Warning, outcome.failure);
      return;
    case watch::DownloadOutcome::Kind::RecordAdded:
      break;
  }
  // Remembered so that Finish writes the CSV file once for all the downloads made while the dialog
  // was open.
  RecordAdded = true;
  Message(kCompleted, res::LoadStr(kCompleted), os::MsgIcon::Information);
  // The list of unreadable values follows the completion message, as a separate warning.
  if (!outcome.received.unreadable.isEmpty()) {
    Message(0, watch::UnreadableValuesText(outcome.received.unreadable), os::MsgIcon::Warning);
  }
}

void TCommForm::FinishButtonClick() {
  if (RecordAdded) VelmDataModule->WriteCsvFile();
  done(Accepted);
}

// Escape and the close box take the Finish path, so added records still reach the CSV file and the
// dialog ends as accepted.
void TCommForm::reject() { FinishButtonClick(); }

void TCommForm::ComButtonClick() {
  TPortForm form(this);
  // Port numbers 1 to 3 map to items 0 to 2; any other number leaves no item chosen.
  form.SetItemIndex(VelmDataModule->SerialPort - 1);
  // A cancelled dialog, or one closed with no item chosen, leaves the port unchanged.
  if (os::ShowModal(form) == Accepted && form.ItemIndex() >= 0) {
    PortNumber = form.ItemIndex() + 1;
    VelmDataModule->SerialPort = PortNumber;
    velmq::SetProfInt("Config", "Serial Port", PortNumber);
  }
}

void TCommForm::HelpButtonClick() { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); }

TPortForm::TPortForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PortForm"));
  os::ApplyLocaleFont(this);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(res::LoadStr(kPortCaption));
  setFixedSize(167, 118);

  RadioGroup = new QGroupBox(res::LoadStr(kPortGroup), this);
  RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
  RadioGroup->setGeometry(8, 4, 151, 76);
  auto* column = new QVBoxLayout(RadioGroup);
  column->setContentsMargins(8, 2, 8, 2);
  column->setSpacing(0);
  items_ = new QButtonGroup(this);
  // Button ids 0 to 2 are the item indexes; checkedId() gives -1 while none is checked.
  for (int i = 0; i < 3; ++i) {
    auto* item = new QRadioButton(QStringLiteral("COM%1").arg(i + 1), RadioGroup);
    item->setObjectName(QStringLiteral("COM%1").arg(i + 1));
    items_->addButton(item, i);
    column->addWidget(item);
  }

  OkButton = MakeButton(this, "OkButton", 2, 8, 86);
  OkButton->setDefault(true);
  CancelButton = MakeButton(this, "CancelButton", 3, 86, 86);
  connect(OkButton, &QPushButton::clicked, this, &TPortForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TPortForm::CancelButtonClick);
  CenterOnScreen(*this);
}

int TPortForm::ItemIndex() const { return items_->checkedId(); }

void TPortForm::SetItemIndex(int index) {
  if (QAbstractButton* item = items_->button(index)) {
    item->setChecked(true);
    return;
  }
  // No item: none is chosen (the group keeps one checked once one was).
  items_->setExclusive(false);
  for (QAbstractButton* b : items_->buttons()) b->setChecked(false);
  items_->setExclusive(true);
}

void TPortForm::OkButtonClick() { done(Accepted); }

void TPortForm::CancelButtonClick() { done(Rejected); }
