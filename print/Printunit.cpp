/*
 * Builds the print dialog by hand and connects its controls to handlers that drive a
 * print::PrintJob. The part check boxes decide, through print::PrintLayoutsFor, which layout
 * panels show in the scroll box. A click on a panel is caught by eventFilter and stored as
 * TemplateCode, which stays 0 until a layout is chosen and blocks Print and Preview while it does.
 * Both actions turn the current controls into a PrintChoice and have the job prepare the report.
 * Print then sends the pages to a QPrinter that is created on first use and shared with the
 * printer setup dialog. Preview hands them to the preview window and keeps this dialog disabled
 * until the preview emits Closed.
 */
#include "print/Printunit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "html/LayoutChoices.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "print/PrintJob.h"
#include "print/Printpreview.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"

namespace {

// String id used as the caption of the failure message box.
constexpr int kCaption = 1;          // "KELDORAN GRAPH 2"
constexpr int kNotPrinted = 5750;    // "The report could not be printed."
// Help topic passed with the help file by HelpButtonClick.
constexpr int kHelpContext = 3020;

// Like the preview's helper, but takes a string id and loads the caption from the resources.
QPushButton* Button(QWidget* parent, const char* name, int captionId, QRect geometry) {
  auto* b = new QPushButton(res::LoadStr(captionId), parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(geometry);
  return b;
}

// The part boxes start ticked; the constructor then unticks Graph when there is no profile data.
QCheckBox* Check(QWidget* parent, const char* name, int captionId, QRect geometry) {
  auto* c = new QCheckBox(res::LoadStr(captionId), parent);
  c->setObjectName(QLatin1String(name));
  c->setGeometry(geometry);
  c->setChecked(true);
  return c;
}

}  // namespace

// Nineteen codes, matching kLayoutCount; they are handed to html::MakeLayoutChoices together with
// ChoicePanels, which has one slot per code.
const std::array<int, TPrintForm::kLayoutCount> TPrintForm::kLayoutCodes{
    101, 102, 103, 104, 105, 106, 107, 108, 109, 201, 203, 204, 205, 206, 207, 208, 210, 211, 212};

TPrintForm::TPrintForm(TVelmDataModule& dm, const html::SelectionGraphs& graphs, QWidget* parent,
                       print::AlbumReader readAlbum)
    : QDialog(parent), dm_(dm) {
  setObjectName(QStringLiteral("PrintForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(132));
  setFixedSize(405, 269);
  // graphs.result is kept in the public GraphMode and tested against store::kNoProfile just below.
  GraphMode = graphs.result;

  LogCheckBox = Check(this, "LogCheckBox", 102, QRect(8, 8, 90, 20));
  GraphCheckBox = Check(this, "GraphCheckBox", 103, QRect(104, 8, 90, 20));
  PictureCheckBox = Check(this, "PictureCheckBox", 104, QRect(200, 8, 90, 20));
  // Without profile data the graph part cannot be printed, so the box is unticked and disabled
  // before ShowLayoutChoices runs at the end of the constructor.
  if (GraphMode == store::kNoProfile) {
    GraphCheckBox->setChecked(false);
    GraphCheckBox->setEnabled(false);
  }

  SelectScrollBox = html::MakeLayoutChoices(this, kLayoutCodes, ChoicePanels, this);
  SelectScrollBox->setGeometry(8, 32, 316, 140);

  GroupBox1 = new QGroupBox(res::LoadStr(97), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 180, 316, 82);
  PSizeLabel = new QLabel(res::LoadStr(98), GroupBox1);
  PSizeLabel->setObjectName(QStringLiteral("PSizeLabel"));
  PSizeLabel->setGeometry(10, 24, 80, 18);
  PSizeComboBox = new QComboBox(GroupBox1);
  PSizeComboBox->setObjectName(QStringLiteral("PSizeComboBox"));
  PSizeComboBox->setGeometry(10, 46, 100, 24);
  // The combo box holds the names from print::PaperName, and PaperFromName reads them back, so the
  // combo text is the only place the chosen paper is held.
  for (print::Paper p : {print::Paper::A4, print::Paper::A5, print::Paper::B5, print::Paper::Letter}) {
    PSizeComboBox->addItem(print::PaperName(p));
  }
  OrientationLabel = new QLabel(res::LoadStr(99), GroupBox1);
  OrientationLabel->setObjectName(QStringLiteral("OrientationLabel"));
  OrientationLabel->setGeometry(140, 24, 120, 18);
  PortRadioBtn = new QRadioButton(res::LoadStr(100), GroupBox1);
  PortRadioBtn->setObjectName(QStringLiteral("PortRadioBtn"));
  PortRadioBtn->setGeometry(140, 46, 80, 22);
  // Portrait is the default, and the only orientation for papers that cannot be turned.
  PortRadioBtn->setChecked(true);
  LandRadioBtn = new QRadioButton(res::LoadStr(101), GroupBox1);
  LandRadioBtn->setObjectName(QStringLiteral("LandRadioBtn"));
  LandRadioBtn->setGeometry(222, 46, 90, 22);

  PrintButton = Button(this, "PrintButton", 35, QRect(332, 32, 66, 26));
  PrintButton->setDefault(true);
  PreviewButton = Button(this, "PreviewButton", 105, QRect(332, 66, 66, 26));
  PrinterSetupButton = Button(this, "PrinterSetupButton", 106, QRect(332, 100, 66, 26));
  CancelButton = Button(this, "CancelButton", 3, QRect(332, 134, 66, 26));
  HelpButton = Button(this, "HelpButton", 4, QRect(332, 168, 66, 26));

  connect(LogCheckBox, &QCheckBox::clicked, this, &TPrintForm::ShowLayoutChoices);
  connect(GraphCheckBox, &QCheckBox::clicked, this, &TPrintForm::ShowLayoutChoices);
  connect(PictureCheckBox, &QCheckBox::clicked, this, &TPrintForm::ShowLayoutChoices);
  connect(PSizeComboBox, &QComboBox::currentIndexChanged, this, &TPrintForm::PSizeComboBoxChange);
  connect(PrintButton, &QPushButton::clicked, this, &TPrintForm::PrintButtonClick);
  connect(PreviewButton, &QPushButton::clicked, this, &TPrintForm::PreviewButtonClick);
  connect(PrinterSetupButton, &QPushButton::clicked, this, &TPrintForm::PrinterSetupButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TPrintForm::CancelButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &TPrintForm::HelpButtonClick);

  // The print work folder, "ALBUM3.DB" and the report.
  SelectionCount = dm.TmpLogTable.RecordCount();
  // The job keeps the data module, the graph result and the album reader for the dialog's
  // lifetime, so Print and Preview reuse it.
  job_ = std::make_unique<print::PrintJob>(dm, graphs, std::move(readAlbum));
  // Created once and hidden, with this dialog as parent; every Preview click reuses it.
  preview_ = new TPrintPreviewForm(this);
  // Preview disables this dialog, and the preview's Closed signal is where it is enabled again.
  connect(preview_, &TPrintPreviewForm::Closed, this, [this] { setEnabled(true); });
  PSizeComboBox->setCurrentIndex(0);
  // After the first addItem index 0 is already current, so setCurrentIndex(0) emits nothing and
  // the handler is called directly to set the orientation controls.
  PSizeComboBoxChange();
  // Shows the panels for the initial ticks and marks the first one.
  ShowLayoutChoices();
}

// Deletes the preview window first and then the print job, both before the QDialog base destroys
// the remaining child widgets.
TPrintForm::~TPrintForm() {
  delete preview_;
  job_.reset();
}

void TPrintForm::ShowLayoutChoices() {
  // Zero selected records count as several, like two or more; only exactly one record counts as
  // single.
  const bool several = SelectionCount != 1;
  const std::vector<int> codes = print::PrintLayoutsFor(LogCheckBox->isChecked(), GraphCheckBox->isChecked(),
                                                         PictureCheckBox->isChecked(), several);
  // An empty list of layouts disables both Print and Preview.
  PrintButton->setEnabled(!codes.empty());
  PreviewButton->setEnabled(!codes.empty());
  // An earlier choice is dropped because the panels change; a layout is chosen again only when
  // ShowLayoutPanels returns a non-zero first code.
  TemplateCode = 0;
  if (const int first = html::ShowLayoutPanels(ChoicePanels, codes, several)) ChooseLayout(first);
}

void TPrintForm::ChooseLayout(int code) {
  // MarkLayoutPanel returns 0 when nothing was marked, and TemplateCode then keeps its old value.
  if (const int chosen = html::MarkLayoutPanel(ChoicePanels, code, this)) TemplateCode = chosen;
}

bool TPrintForm::eventFilter(QObject* watched, QEvent* event) {
  // ClickedLayout yields the code of the panel a click landed on, or 0 for every other object or
  // event, which pass to the base class.
  if (const int code = html::ClickedLayout(watched, event)) {
    ChooseLayout(code);
    // Returning true consumes the click so nothing else handles it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TPrintForm::PSizeComboBoxChange() {
  const auto paper = print::PaperFromName(PSizeComboBox->currentText());
  // Only A4 and Letter can be turned. A5, B5 or an unrecognised name (an empty optional) force
  // portrait and disable the orientation controls.
  const bool turnable = paper == print::Paper::A4 || paper == print::Paper::Letter;
  if (!turnable) PortRadioBtn->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{OrientationLabel, PortRadioBtn, LandRadioBtn}) {
    w->setEnabled(turnable);
  }
}

print::PrintChoice TPrintForm::Choice() const {
  print::PrintChoice c;
  c.templateCode = TemplateCode;
  c.journal = LogCheckBox->isChecked();
  c.graph = GraphCheckBox->isChecked();
  c.album = PictureCheckBox->isChecked();
  // Combo text that is not a known paper name falls back to A4.
  c.paper = print::PaperFromName(PSizeComboBox->currentText()).value_or(print::Paper::A4);
  c.landscape = LandRadioBtn->isChecked();
  return c;
}

QPrinter& TPrintForm::Printer() {
  // Created on first use, so the setup dialog and the print dialog share one QPrinter and its
  // settings across clicks.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void TPrintForm::PrintButtonClick() {
  // With no layout chosen there is nothing to print.
  if (TemplateCode == 0) return;
  // The report is laid out before the system dialog is shown, so a cancelled dialog still leaves
  // the job prepared.
  job_->PrepareReport(Choice());
  const std::vector<report::Page> pages = job_->Pages();
  QPrintDialog dialog(&Printer(), this);
  // Cancelling the system dialog keeps this dialog open.
  if (os::ShowModal(dialog) != QDialog::Accepted) return;
  // On failure a warning is shown and the dialog stays open for another try; only a successful
  // print closes it through accept.
  if (!report::Print(pages, job_->Page(), Printer())) {
    dm_.ShowMessageId(kNotPrinted, kCaption, os::MsgIcon::Warning);
    return;
  }
  accept();
}

void TPrintForm::PreviewButtonClick() {
  if (TemplateCode == 0) return;
  // Stays disabled until the preview emits Closed, through the connection made in the constructor.
  setEnabled(false);
  // Disables the preview's controls while the report is prepared; SetPages enables them again.
  preview_->WaitForPages();
  job_->PrepareReport(Choice());
  preview_->SetPages(job_->Pages(), job_->Page());
  preview_->setEnabled(true);  // the dialog, its owner, is disabled meanwhile
  // show, not exec: the preview is non-modal and this method returns at once.
  preview_->show();
}

void TPrintForm::PrinterSetupButtonClick() {
  // Uses the same QPrinter as Print, so settings chosen here carry over to the next print; the
  // dialog's result is ignored.
  QPrintDialog dialog(&Printer(), this);
  os::ShowModal(dialog);
}

void TPrintForm::CancelButtonClick() { reject(); }

void TPrintForm::HelpButtonClick() { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); }
