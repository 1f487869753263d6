/*
 * Builds and runs the dialog that turns the selection table into an HTML page. The constructor
 * places fixed-geometry widgets and reads the selection's record count to pick a title. It then
 * calls BackgroundChanged and ShowLayoutChoices once, so the controls start in step. Ticking a
 * part reruns ShowLayoutChoices, which asks LayoutChoices for the offered layouts and makes the
 * first one current in TemplateCode; clicks on a layout picture reach eventFilter and then
 * ChooseLayout. Save and Preview both go through WriteHtml, which copies the form's state into
 * PageSettings for WriteSelectionPage; Save and Cancel then delete the HTML work folder, while
 * Preview leaves it for the browser.
 */
#include "html/Htmlunit.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "html/HtmlPage.h"
#include "html/LayoutChoices.h"
#include "html/SelectionPage.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"

namespace {

constexpr int kCaption = 1;           // "KELDORAN GRAPH 2"
constexpr int kCantExecute = 2020;    // "Can't execute"
// Message ids for the two warnings WriteHtml can show: pictures left out of the page, and a page
// that could not be written.
constexpr int kPicturesLeftOut = 5800;
constexpr int kPageNotWritten = 5801;
constexpr int kHelpContext = 3021;

// Alternating description and pattern entries separated by '|', passed as they are to the file
// dialogs of os::Ui.
const char* const kSaveFilter = "HTML file (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*";
const char* const kPictureFilter =
    "Image file (*.bmp;*.jpeg;*.jpg)|*.bmp;*.jpeg;*.jpg|JPEG file (*.jpeg;*.jpg)|*.jpeg;*.jpg|Bitmap file (*.bmp)|*.bmp";

// Push button with its caption from the string resources, at an absolute position inside `parent`.
QPushButton* Button(QWidget* parent, const char* name, int captionId, QRect geometry) {
  auto* b = new QPushButton(res::LoadStr(captionId), parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(geometry);
  return b;
}

// Like Button, but a check box that starts ticked, so all three parts are offered until the user
// unticks one.
QCheckBox* Check(QWidget* parent, const char* name, int captionId, QRect geometry) {
  auto* c = new QCheckBox(res::LoadStr(captionId), parent);
  c->setObjectName(QLatin1String(name));
  c->setGeometry(geometry);
  c->setChecked(true);
  return c;
}

}  // namespace

// MakeLayoutChoices makes one hidden panel per entry, at the same index in ChoicePanels; which
// panels show, and where, is decided later by ShowLayoutPanels. LayoutPicture draws codes of 200
// and up with two records.
const std::array<int, THTMLForm::kLayoutCount> THTMLForm::kLayoutCodes{
    101, 102, 103, 104, 105, 106, 107, 108, 109, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212};

// The graphs must be prepared before the dialog opens: their result becomes GraphMode and decides
// whether the graph part can be ticked at all.
THTMLForm::THTMLForm(TVelmDataModule& dm, const html::SelectionGraphs& graphs, QWidget* parent)
    : QDialog(parent), dm_(dm), graphs_(graphs) {
  setObjectName(QStringLiteral("HTMLForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(36));
  // Every child is placed with absolute geometry, so the dialog keeps one size.
  setFixedSize(419, 330);
  GraphMode = graphs.result;

  TitleLabel = new QLabel(res::LoadStr(112), this);
  TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
  TitleLabel->setGeometry(8, 12, 40, 17);
  TitleEdit = new QLineEdit(this);
  TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
  TitleEdit->setGeometry(52, 8, 358, 24);
  TitleEdit->setMaxLength(100);

  LogCheckBox = Check(this, "LogCheckBox", 102, QRect(8, 40, 90, 20));
  GraphCheckBox = Check(this, "GraphCheckBox", 103, QRect(104, 40, 90, 20));
  PictureCheckBox = Check(this, "PictureCheckBox", 104, QRect(200, 40, 90, 20));
  // Without profile data there is nothing to draw, so the graph part starts unticked and disabled;
  // WriteHtml also reads this box before passing the graphs on.
  if (GraphMode == store::kNoProfile) {
    GraphCheckBox->setChecked(false);
    GraphCheckBox->setEnabled(false);
  }

  // The dialog itself is the click filter, so presses on panels and their pictures land in
  // eventFilter; this call fills ChoicePanels in kLayoutCodes order.
  SelectScrollBox = html::MakeLayoutChoices(this, kLayoutCodes, ChoicePanels, this);
  SelectScrollBox->setGeometry(8, 64, 316, 140);

  GroupBox1 = new QGroupBox(res::LoadStr(113), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 212, 316, 110);
  NothingRadioButton = new QRadioButton(res::LoadStr(114), GroupBox1);
  NothingRadioButton->setObjectName(QStringLiteral("NothingRadioButton"));
  NothingRadioButton->setGeometry(10, 22, 100, 20);
  NothingRadioButton->setChecked(true);
  // Has no caption of its own; ColorButton sits beside it, and PictureRadioButton is set up the
  // same way.
  ColorRadioButton = new QRadioButton(GroupBox1);
  ColorRadioButton->setObjectName(QStringLiteral("ColorRadioButton"));
  ColorRadioButton->setGeometry(10, 50, 20, 20);
  ColorButton = Button(GroupBox1, "ColorButton", 115, QRect(32, 47, 90, 26));
  PictureRadioButton = new QRadioButton(GroupBox1);
  PictureRadioButton->setObjectName(QStringLiteral("PictureRadioButton"));
  PictureRadioButton->setGeometry(10, 80, 20, 20);
  PictureButton = Button(GroupBox1, "PictureButton", 116, QRect(32, 77, 90, 26));
  // Starts from the palette's button color, so choosing the color background without picking a
  // color writes that color.
  BackColor = palette().color(QPalette::Button);
  // The color swatch and the picture preview share one spot; BackgroundChanged shows at most one
  // of them.
  BackColorPanel = new QFrame(GroupBox1);
  BackColorPanel->setObjectName(QStringLiteral("BackColorPanel"));
  BackColorPanel->setGeometry(200, 22, 73, 73);
  BackColorPanel->setFrameShape(QFrame::Box);
  BackColorPanel->setAutoFillBackground(true);
  BackImage = new QLabel(GroupBox1);
  BackImage->setObjectName(QStringLiteral("BackImage"));
  BackImage->setGeometry(200, 22, 73, 73);
  BackImage->setFrameShape(QFrame::Box);
  BackImage->setAlignment(Qt::AlignCenter);

  SaveButton = Button(this, "SaveButton", 117, QRect(332, 64, 80, 26));
  // Save is the default button, so Enter in the title field saves.
  SaveButton->setDefault(true);
  PreviewBtn = Button(this, "PreviewBtn", 105, QRect(332, 98, 80, 26));
  CancelButton = Button(this, "CancelButton", 3, QRect(332, 132, 80, 26));
  HelpButton = Button(this, "HelpButton", 4, QRect(332, 166, 80, 26));

  connect(LogCheckBox, &QCheckBox::clicked, this, &THTMLForm::ShowLayoutChoices);
  connect(GraphCheckBox, &QCheckBox::clicked, this, &THTMLForm::ShowLayoutChoices);
  connect(PictureCheckBox, &QCheckBox::clicked, this, &THTMLForm::ShowLayoutChoices);
  // Switching radio buttons emits toggled twice (one off, one on); BackgroundChanged only reads
  // the current state, so the second call gives the same result.
  for (QRadioButton* r : {NothingRadioButton, ColorRadioButton, PictureRadioButton}) {
    connect(r, &QRadioButton::toggled, this, &THTMLForm::BackgroundChanged);
  }
  connect(ColorButton, &QPushButton::clicked, this, &THTMLForm::ColorButtonClick);
  connect(PictureButton, &QPushButton::clicked, this, &THTMLForm::PictureButtonClick);
  connect(SaveButton, &QPushButton::clicked, this, &THTMLForm::SaveButtonClick);
  connect(PreviewBtn, &QPushButton::clicked, this, &THTMLForm::PreviewBtnClick);
  connect(CancelButton, &QPushButton::clicked, this, &THTMLForm::CancelButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &THTMLForm::HelpButtonClick);

  // With exactly one record, the title is made from that record, read at the cursor after First();
  // any other count, zero included, gets the fixed heading.
  db::Table& selection = dm_.TmpLogTable;
  SelectionCount = selection.RecordCount();
  selection.First();
  TitleEdit->setText(SelectionCount == 1 ? html::MakeRecordTitle(journal::ReadRecord(selection))
                                         : QStringLiteral("DIVING LOG"));
  // Run once by hand so button states, swatch visibility and the first layout match the initial
  // ticks; the signals only fire on later changes.
  BackgroundChanged();
  ShowLayoutChoices();
}

THTMLForm::~THTMLForm() = default;

// Asks LayoutsFor which layouts fit the ticked parts; an empty list disables Save and Preview.
// TemplateCode is cleared first and set again only when a first layout is shown and marked, so it
// never keeps a layout that is no longer offered.
void THTMLForm::ShowLayoutChoices() {
  const bool several = SelectionCount != 1;
  const std::vector<int> codes = html::LayoutsFor(LogCheckBox->isChecked(), GraphCheckBox->isChecked(),
                                                   PictureCheckBox->isChecked(), several);
  SaveButton->setEnabled(!codes.empty());
  PreviewBtn->setEnabled(!codes.empty());
  TemplateCode = 0;
  // ShowLayoutPanels returns 0 when nothing is offered, and then TemplateCode stays 0.
  if (const int first = html::ShowLayoutPanels(ChoicePanels, codes, several)) ChooseLayout(first);
}

// MarkLayoutPanel returns 0 when the code's panel is hidden, so a layout that is not offered
// cannot be chosen and TemplateCode keeps its value.
void THTMLForm::ChooseLayout(int code) {
  if (const int chosen = html::MarkLayoutPanel(ChoicePanels, code, this)) TemplateCode = chosen;
}

// Consumes mouse presses on layout panels and their pictures, whose code ClickedLayout reads back;
// every other event goes to the base filter.
bool THTMLForm::eventFilter(QObject* watched, QEvent* event) {
  if (const int code = html::ClickedLayout(watched, event)) {
    ChooseLayout(code);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Keeps the background controls in step with the radio buttons. It also repaints the swatch with
// BackColor, which is why ColorButtonClick calls it after a new color.
void THTMLForm::BackgroundChanged() {
  ColorButton->setEnabled(ColorRadioButton->isChecked());
  PictureButton->setEnabled(PictureRadioButton->isChecked());
  BackColorPanel->setVisible(ColorRadioButton->isChecked());
  BackImage->setVisible(PictureRadioButton->isChecked());
  QPalette p = BackColorPanel->palette();
  p.setColor(QPalette::Window, BackColor);
  BackColorPanel->setPalette(p);
}

void THTMLForm::ColorButtonClick() {
  // ChooseColor gives no value when the user cancels, and the old color stays.
  if (const auto color = os::Ui().ChooseColor(this, BackColor)) {
    BackColor = *color;
    BackgroundChanged();
  }
}

// Loads the chosen file only for the 71 x 71 preview that fits inside the 73 x 73 framed label; an
// empty or unreadable path gives a null image and clears the preview, and BackPicturePath holds
// whatever the dialog returned.
void THTMLForm::PictureButtonClick() {
  // The dialog title is the button's caption with its dots removed.
  BackPicturePath = os::Ui().OpenFileName(this, res::LoadStr(116).remove(u'.'), QString(),
                                          QString::fromLatin1(kPictureFilter));
  const QImage picture(BackPicturePath);
  BackImage->setPixmap(picture.isNull() ? QPixmap()
                                        : QPixmap::fromImage(picture.scaled(71, 71, Qt::KeepAspectRatio,
                                                                            Qt::SmoothTransformation)));
}

// Builds PageSettings from the controls; with the Nothing radio button, background stays at its
// PageSettings default.
bool THTMLForm::WriteHtml(const QString& target) {
  html::PageSettings settings;
  settings.templateCode = TemplateCode;
  settings.title = TitleEdit->text();
  if (ColorRadioButton->isChecked()) {
    settings.background = html::Background::Color;
    // Keeps only the 24 RGB bits and drops alpha: for example, opaque red 0xFFFF0000 becomes
    // 0xFF0000.
    settings.color = static_cast<unsigned>(BackColor.rgb()) & 0xFFFFFFu;
  } else if (PictureRadioButton->isChecked()) {
    settings.background = html::Background::Picture;
    settings.backPicture = BackPicturePath;
  }
  // A copy, so unticking Graph for this page leaves graphs_ intact for a later write with Graph
  // ticked again.
  html::SelectionGraphs graphs = graphs_;
  if (!GraphCheckBox->isChecked()) graphs.result = store::kNoProfile;
  const html::PageResult result = html::WriteSelectionPage(dm_, settings, graphs, target);
  // Both warnings can appear for one write: first the skipped pictures, one per line, then the
  // failure with the page path in native separators.
  if (!result.skipped.isEmpty()) {
    os::MessageRequest request;
    request.owner = this;
    request.textId = kPicturesLeftOut;
    request.captionId = kCaption;
    request.text = res::LoadStr(kPicturesLeftOut) + u'\n' + result.skipped.join(u'\n');
    request.caption = res::LoadStr(kCaption);
    request.icon = os::MsgIcon::Warning;
    os::Ui().MessageBox(request);
  }
  if (!result.written) {
    os::MessageRequest request;
    request.owner = this;
    request.textId = kPageNotWritten;
    request.captionId = kCaption;
    request.text = res::LoadStr(kPageNotWritten) + u'\n' + QDir::toNativeSeparators(result.page);
    request.caption = res::LoadStr(kCaption);
    request.icon = os::MsgIcon::Warning;
    os::Ui().MessageBox(request);
  }
  return result.written;
}

// Deletes the HTML work folder with everything WriteSelectionPage left in it.
void THTMLForm::RemoveWorkFolder() { QDir(html::HtmlWorkFolder(dm_)).removeRecursively(); }

void THTMLForm::SaveButtonClick() {
  // With no layout chosen, the dialog closes as cancelled.
  if (TemplateCode == 0) {
    reject();
    return;
  }
  const QString target =
      os::Ui().SaveFileName(this, res::LoadStr(117), QString(), QString::fromLatin1(kSaveFilter));
  // A cancelled file dialog leaves the form open.
  if (target.isEmpty()) return;
  // A name without an extension gets ".htm": "dives" becomes "dives.htm", while "dives.html" stays
  // as it is.
  WriteHtml(QFileInfo(target).suffix().isEmpty() ? target + QStringLiteral(".htm") : target);
  // Save ends the dialog: the work folder is removed and the dialog accepted, after any warnings
  // from WriteHtml have been shown.
  RemoveWorkFolder();
  accept();
}

void THTMLForm::PreviewBtnClick() {
  if (TemplateCode == 0) {
    reject();
    return;
  }
  // An empty target makes WriteSelectionPage write LOG.HTM into the work folder, which is then
  // opened with the desktop's handler; the folder is kept so the opened page still finds its
  // images.
  if (!WriteHtml(QString())) return;
  if (!os::Ui().ShellOpen(QDir(html::HtmlWorkFolder(dm_)).filePath(QStringLiteral("LOG.HTM")))) {
    dm_.ShowMessageId(kCantExecute, kCaption, os::MsgIcon::Warning);
  }
}

// Closes the selection table and removes the work folder, which may remain from a Preview.
void THTMLForm::CancelButtonClick() {
  dm_.TmpLogTable.Close();
  RemoveWorkFolder();
  reject();
}

void THTMLForm::HelpButtonClick() { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); }
