/*
 * Builds the non-modal preview window by hand: a strip of previous and next buttons, a page
 * number, a cancel button and a zoom slider, above a scroll area whose label shows one rendered
 * page. The owner calls WaitForPages before a report is laid out, which disables the navigation
 * controls, then SetPages with the finished pages. Every button or slider change funnels into
 * ShowPage, which clamps the page number, renders that page at the slider's zoom and keeps the
 * image. done emits Closed after the base class has closed the window, so the owner can enable
 * itself again.
 */
#include "print/Printpreview.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

#include "platform/os/LocaleFont.h"
#include "resources/Strings.h"

namespace {

// The constructor and resizeEvent both place the scroll area at this y offset, so they must use
// the same value or the page view would cover the toolbar.
constexpr int kToolHeight = 64;  // the buttons and the zoom bar above the page

// Creates a push button owned by parent, so Qt deletes it with the dialog; the object name lets
// findChild locate the widget.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(geometry);
  return b;
}

// Same pattern for a fixed-position label; only PageLabel's text changes later, in ShowPage and
// WaitForPages.
QLabel* Text(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(geometry);
  return l;
}

}  // namespace

TPrintPreviewForm::TPrintPreviewForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintPreviewForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(107));
  resize(335, 460);
  // Non-modal, so the print dialog that owns it stays on screen; that dialog disables itself
  // instead of relying on modality.
  setModal(false);

  ButtonPrev = Button(this, "ButtonPrev", res::LoadStr(108), QRect(4, 4, 70, 24));
  ButtonNext = Button(this, "ButtonNext", res::LoadStr(109), QRect(78, 4, 70, 24));
  TitlePage = Text(this, "TitlePage", res::LoadStr(111), QRect(156, 8, 32, 16));
  PageLabel = Text(this, "PageLabel", QStringLiteral("1"), QRect(190, 8, 40, 16));
  ButtonCancel = Button(this, "ButtonCancel", res::LoadStr(2), QRect(258, 4, 70, 24));
  // Default button, so Enter closes the preview through reject.
  ButtonCancel->setDefault(true);
  TitleScale = Text(this, "TitleScale", res::LoadStr(223), QRect(4, 38, 50, 16));
  ScaleTrackBar = new QSlider(Qt::Horizontal, this);
  ScaleTrackBar->setObjectName(QStringLiteral("ScaleTrackBar"));
  ScaleTrackBar->setGeometry(56, 34, 200, 24);
  // Zoom is a percentage: 100 renders at report::kPxPerInch, 10 at a tenth of it and 250 at two
  // and a half times.
  ScaleTrackBar->setRange(10, 250);
  ScaleTrackBar->setValue(100);
  ScaleTrackBar->setTickInterval(30);
  ScaleTrackBar->setTickPosition(QSlider::TicksBelow);
  ScaleLabel = Text(this, "ScaleLabel", res::LoadStr(222), QRect(260, 38, 70, 16));

  QRPreview = new QScrollArea(this);
  QRPreview->setObjectName(QStringLiteral("QRPreview"));
  QRPreview->setAlignment(Qt::AlignCenter);
  QRPreview->setBackgroundRole(QPalette::Dark);
  // The label has no parent here; setWidget reparents it into the scroll area, which then owns it.
  pageView_ = new QLabel;
  pageView_->setObjectName(QStringLiteral("PageView"));
  QRPreview->setWidget(pageView_);
  // With the 335x460 size above, the scroll area starts as 335x396; resizeEvent repeats this
  // whenever the size changes.
  QRPreview->setGeometry(0, kToolHeight, width(), height() - kToolHeight);

  connect(ButtonPrev, &QPushButton::clicked, this, &TPrintPreviewForm::ButtonPrevClick);
  connect(ButtonNext, &QPushButton::clicked, this, &TPrintPreviewForm::ButtonNextClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // valueChanged fires on every slider step, so each step re-renders the current page.
  connect(ScaleTrackBar, &QSlider::valueChanged, this, &TPrintPreviewForm::ScaleTrackBarChange);
  // The controls start disabled until SetPages supplies pages.
  WaitForPages();
}

TPrintPreviewForm::~TPrintPreviewForm() = default;

void TPrintPreviewForm::WaitForPages() {
  for (QWidget* w : std::initializer_list<QWidget*>{ScaleTrackBar, ButtonPrev, ButtonNext}) w->setEnabled(false);
  pageNumber_ = 1;
  PageLabel->setText(QStringLiteral("1"));
}

void TPrintPreviewForm::SetPages(std::vector<report::Page> pages, const report::PageSetup& setup) {
  // The vector is moved in; setup_ is kept because every re-render in ShowPage needs it.
  pages_ = std::move(pages);
  setup_ = setup;
  for (QWidget* w : std::initializer_list<QWidget*>{ScaleTrackBar, ButtonPrev, ButtonNext}) w->setEnabled(true);
  // A new report always starts at page 1, whatever page was shown before.
  ShowPage(1);
}

int TPrintPreviewForm::Zoom() const { return ScaleTrackBar->value(); }

void TPrintPreviewForm::ButtonPrevClick() { ShowPage(pageNumber_ - 1); }
void TPrintPreviewForm::ButtonNextClick() { ShowPage(pageNumber_ + 1); }
void TPrintPreviewForm::ScaleTrackBarChange() { ShowPage(pageNumber_); }

void TPrintPreviewForm::ShowPage(int number) {
  // With no pages there is nothing to render; pageNumber_ and the label keep their values.
  if (pages_.empty()) return;
  // Clamping turns Prev on page 1 and Next on the last page into re-renders of the same page, e.g.
  // with 3 pages Next from 3 asks for 4 and stays at 3.
  pageNumber_ = std::clamp(number, 1, PageCount());
  PageLabel->setText(QString::number(pageNumber_));
  // E.g. zoom 150 gives 1.5 times kPxPerInch.
  const double dpi = report::kPxPerInch * Zoom() / 100.0;
  // The index is the page number minus one and stays inside pages_ because of the clamp above.
  image_ = report::RenderPage(pages_[static_cast<std::size_t>(pageNumber_ - 1)], setup_, dpi);
  pageView_->setPixmap(QPixmap::fromImage(image_));
  // Sizing the label to the image lets the scroll area show scroll bars when the zoomed page is
  // larger than the view.
  pageView_->resize(image_.size());
}

void TPrintPreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Stretches the scroll area to the new width and to the height minus the toolbar strip.
  QRPreview->setGeometry(0, kToolHeight, width(), height() - kToolHeight);
}

void TPrintPreviewForm::done(int result) {
  QDialog::done(result);
  // The print dialog connects this signal to enable itself again.
  emit Closed();
}
