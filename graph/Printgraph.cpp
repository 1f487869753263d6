/*
 * Prints the graph window's captured picture on a chosen paper size and orientation through Qt's
 * print dialog. The graph window's Print runs CaptureGraph, which renders the window below the
 * tool bar into a BMP file and, when the table is open, into its single record. It then shows this
 * dialog with that table and file path, and deletes the file once the dialog closes. Print builds
 * the report from the stored record when the paper calls for it, otherwise from the file. Only a
 * successful print closes the dialog.
 */
#include "graph/Printgraph.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "graph/GraphPrint.h"
#include "graph/Graphunit.h"
#include "store/Dataunit.h"
#include "platform/db/Table.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"

namespace {

constexpr int kCaption = 1;        // "KELDORAN GRAPH 2"
constexpr int kNotPrinted = 5750;  // "The report could not be printed."

// Creates a button with a captioned string, an object name and a fixed geometry.
QPushButton* Button(QWidget* parent, const char* name, int captionId, QRect geometry) {
  auto* b = new QPushButton(res::LoadStr(captionId), parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(geometry);
  return b;
}

}  // namespace

TPrintGraphFrom::TPrintGraphFrom(db::Table* table, QWidget* parent) : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("PrintGraphFrom"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(132));
  setFixedSize(306, 138);

  GroupBox1 = new QGroupBox(res::LoadStr(97), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 8, 200, 122);
  PSizeLabel = new QLabel(res::LoadStr(98), GroupBox1);
  PSizeLabel->setObjectName(QStringLiteral("PSizeLabel"));
  PSizeLabel->setGeometry(10, 22, 80, 18);
  PSizeComboBox = new QComboBox(GroupBox1);
  PSizeComboBox->setObjectName(QStringLiteral("PSizeComboBox"));
  PSizeComboBox->setGeometry(10, 42, 80, 24);
  PSizeComboBox->addItems({QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B5"), QStringLiteral("Letter")});
  OrientationLabel = new QLabel(res::LoadStr(99), GroupBox1);
  OrientationLabel->setObjectName(QStringLiteral("OrientationLabel"));
  OrientationLabel->setGeometry(100, 22, 96, 18);
  PortRadioBtn = new QRadioButton(res::LoadStr(100), GroupBox1);
  PortRadioBtn->setObjectName(QStringLiteral("PortRadioBtn"));
  PortRadioBtn->setGeometry(100, 42, 96, 22);
  PortRadioBtn->setChecked(true);
  LandRadioBtn = new QRadioButton(res::LoadStr(101), GroupBox1);
  LandRadioBtn->setObjectName(QStringLiteral("LandRadioBtn"));
  LandRadioBtn->setGeometry(100, 68, 96, 22);

  PrintButton = Button(this, "PrintButton", 35, QRect(216, 14, 82, 26));
  PrintButton->setDefault(true);
  PrinterSetupButton = Button(this, "PrinterSetupButton", 106, QRect(216, 48, 82, 26));
  CancelButton = Button(this, "CancelButton", 3, QRect(216, 82, 82, 26));

  connect(PSizeComboBox, &QComboBox::currentIndexChanged, this, &TPrintGraphFrom::PSizeComboBoxChange);
  connect(PrintButton, &QPushButton::clicked, this, &TPrintGraphFrom::PrintButtonClick);
  connect(PrinterSetupButton, &QPushButton::clicked, this, &TPrintGraphFrom::PrinterSetupButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TPrintGraphFrom::CancelButtonClick);
  // addItems already made index 0 current, so this set emits no signal; the explicit call applies
  // the paper rule for A4.
  PSizeComboBox->setCurrentIndex(0);
  PSizeComboBoxChange();
}

// The printer is created on demand and belongs to this dialog.
TPrintGraphFrom::~TPrintGraphFrom() { delete printer_; }

// Only A4 and Letter can be turned. A5 and B5 force portrait and disable the orientation controls.
void TPrintGraphFrom::PSizeComboBoxChange() {
  const QString paper = PSizeComboBox->currentText();
  const bool turnable = paper == QStringLiteral("A4") || paper == QStringLiteral("Letter");
  if (!turnable) PortRadioBtn->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{OrientationLabel, PortRadioBtn, LandRadioBtn}) {
    w->setEnabled(turnable);
  }
}

// Created with high resolution on first use and shared by Printer Setup and Print, so the setup
// choices are used when printing.
QPrinter& TPrintGraphFrom::Printer() {
  if (!printer_) printer_ = new QPrinter(QPrinter::HighResolution);
  return *printer_;
}

void TPrintGraphFrom::PrintButtonClick() {
  const QString paper = PSizeComboBox->currentText();
  const bool landscape = LandRadioBtn->isChecked();
  // The stored copy of the capture where the paper prints it, else the file.
  QImage picture;
  // The record is read only when GraphPaperFor asks for the stored copy and the table is open with
  // a record. First() moves to the single record the capture writes.
  if (graph::GraphPaperFor(paper, landscape).fromTable && table_ != nullptr && table_->Active() &&
      table_->RecordCount() > 0) {
    table_->First();
    picture = QImage::fromData(table_->FieldByName(QStringLiteral("Graph")).AsBlob());
  }
  // A missing record, a blob that does not decode, or a paper that does not use the table all fall
  // back to the file.
  if (picture.isNull()) picture = QImage(PicturePath);
  report::Report r = graph::GraphReport(paper, landscape, picture);
  // The report pages are built before the print dialog opens.
  const std::vector<report::Page> pages = r.Run();

  QPrintDialog dialog(&Printer(), this);
  // Cancelling the print dialog returns without accept(), so this dialog stays open.
  if (os::ShowModal(dialog) != QDialog::Accepted) return;
  // On failure a warning is shown and the dialog stays open; only success accepts it.
  if (!report::Print(pages, r.page, Printer())) {
    os::MessageRequest request;
    request.owner = this;
    request.textId = kNotPrinted;
    request.captionId = kCaption;
    request.text = res::LoadStr(kNotPrinted);
    request.caption = res::LoadStr(kCaption);
    request.icon = os::MsgIcon::Warning;
    os::Ui().MessageBox(request);
    return;
  }
  accept();
}

void TPrintGraphFrom::PrinterSetupButtonClick() {
  QPrintDialog dialog(&Printer(), this);
  os::ShowModal(dialog);
}

void TPrintGraphFrom::CancelButtonClick() { reject(); }

// ---- the graph window's Print ----

QString TGraphForm::CaptureGraph() {
  // Closing, emptying and reopening the named table leaves it holding only the new capture.
  if (!Table.TableName().isEmpty()) {
    Table.Close();
    Table.EmptyTable();
    Table.Open();
  }
  const int toolHeight = ToolPanel->height();
  // The image is the window height less the tool bar. max keeps each side at least 1, so a
  // 30-pixel window under a 40-pixel tool bar gives a height of 1.
  QImage bitmap(std::max(1, width()), std::max(1, height() - toolHeight), QImage::Format_RGB32);
  // The window colour fills any part that render leaves unpainted.
  bitmap.fill(palette().color(QPalette::Window));
  // The source region begins below the tool bar and is drawn at the image's top-left, so the tool
  // bar is left out.
  render(&bitmap, QPoint(0, 0), QRegion(0, toolHeight, bitmap.width(), bitmap.height()));
  const QString workFolder = VelmDataModule != nullptr ? VelmDataModule->WorkFolder : QDir::currentPath();
  const QString path = workFolder + QStringLiteral("/GraphBmp.bmp");
  bitmap.save(path, "BMP");
  // The same picture is encoded as BMP into memory for the record; when the table is not open only
  // the file exists.
  if (Table.Active()) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    Table.Append();
    Table.FieldByName(QStringLiteral("Graph")).SetAsBlob(bytes);
    Table.Post();
  }
  return path;
}

// The braces destroy the dialog, and the printer it owns, before the capture file is deleted; the
// table record is kept.
void TGraphForm::PrintSpdBtnClick() {
  const QString path = CaptureGraph();
  {
    TPrintGraphFrom dialog(&Table, this);
    dialog.PicturePath = path;
    os::ShowModal(dialog);
  }
  QFile::remove(path);
}
