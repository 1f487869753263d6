/*
 * Edits the graph look (panel, legend, background, gradient, grid and cursor colours, background
 * kind, picture mode, 3D and grid flags) on a copy of the data module's Graph settings. The
 * constructor fills the swatches from the copy and decodes Flags with PanelChoiceFromFlags into
 * the radio buttons and check boxes. Each colour button goes through ChooseSwatchColor, which
 * updates the copy's field and its swatch at once. OK writes a gradient bitmap, encodes the
 * controls back into Flags with FlagsFromPanelChoice, stores the copy and puts it into the data
 * module. Cancel only rejects, so the module keeps its values. PaintSwatch and ChooseSwatchColor
 * are free functions that the lines dialog uses too.
 */
#include "graph/Panelsetunit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "graph/GraphLogic.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"

namespace {

constexpr int kHelpContext = 3015;
constexpr const char* kPictureFilter =
    "Image file (*.jpeg *.jpg *.bmp *.ico);;JPEG file (*.jpeg *.jpg);;Bitmap file (*.bmp);;"
    "Icon file (*.ico)";

}  // namespace

// The colour is converted with graph::ToColor. Auto-fill is needed because the palette's Window
// role is only painted on widgets that fill their background.
void PaintSwatch(QWidget* swatch, WinColor color) {
  QPalette p = swatch->palette();
  p.setColor(QPalette::Window, graph::ToColor(color));
  swatch->setPalette(p);
  swatch->setAutoFillBackground(true);
}

TPanelSetForm::TPanelSetForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PanelSetForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(130));
  setFixedSize(425, 376);
  if (VelmDataModule != nullptr) conf_ = VelmDataModule->Graph;

  // Helpers for the fixed layout: a captioned button, a boxed 25x25 swatch and a radio button,
  // each given an object name and geometry.
  const auto button = [](QWidget* parent, const char* name, int textId, int x, int y, int w) {
    auto* b = new QPushButton(res::LoadStr(textId), parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, w, 25);
    return b;
  };
  const auto swatch = [](QWidget* parent, const char* name, int x, int y) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    f->setGeometry(x, y, 25, 25);
    return f;
  };
  const auto radio = [](QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QLatin1String(name));
    r->setGeometry(x, y, w, 20);
    return r;
  };

  PanelClButton = button(this, "PanelClButton", 137, 12, 12, 110);
  PanelClPanel = swatch(this, "PanelClPanel", 128, 12);
  ExpClButton = button(this, "ExpClButton", 185, 170, 12, 110);
  ExpClPanel = swatch(this, "ExpClPanel", 286, 12);
  D3CheckBox = new QCheckBox(res::LoadStr(138), this);
  D3CheckBox->setObjectName(QStringLiteral("D3CheckBox"));
  D3CheckBox->setGeometry(326, 14, 95, 20);

  auto* back = new QGroupBox(res::LoadStr(113), this);
  back->setObjectName(QStringLiteral("BackGroupBox"));
  back->setGeometry(8, 46, 409, 200);
  // The plain and picture radios have no text; the buttons beside them carry the caption.
  BackRadioButton = radio(back, "BackRadioButton", QString(), 10, 26, 20);
  BackClButton = button(back, "BackClButton", 115, 34, 22, 110);
  BackClPanel = swatch(back, "BackClPanel", 150, 22);
  GradRadioButton = radio(back, "GradRadioButton", res::LoadStr(139), 10, 62, 110);
  StartButton = button(back, "StartButton", 140, 34, 86, 110);
  StartClPanel = swatch(back, "StartClPanel", 150, 86);
  FinishButton = button(back, "FinishButton", 141, 190, 86, 110);
  FinishClPanel = swatch(back, "FinishClPanel", 306, 86);
  ImageRadioButton = radio(back, "ImageRadioButton", QString(), 10, 130, 20);
  ImageButton = button(back, "ImageButton", 116, 34, 126, 110);
  auto* imagePanel = new QFrame(back);
  imagePanel->setObjectName(QStringLiteral("ImagePanel"));
  imagePanel->setFrameShape(QFrame::StyledPanel);
  imagePanel->setGeometry(300, 122, 96, 70);
  Image = new QLabel(imagePanel);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setGeometry(2, 2, 92, 66);
  Image->setAlignment(Qt::AlignCenter);
  StrechRadioButton = radio(back, "StrechRadioButton", res::LoadStr(143), 34, 164, 80);
  TileRadioButton = radio(back, "TileRadioButton", res::LoadStr(144), 118, 164, 80);
  CenterRadioButton = radio(back, "CenterRadioButton", res::LoadStr(145), 202, 164, 80);
  // The three background radios share a parent with the three picture-mode radios. The two button
  // groups give each set its own exclusivity, so choosing a mode does not clear the background
  // kind.
  auto* kinds = new QButtonGroup(this);
  for (QRadioButton* r : {BackRadioButton, GradRadioButton, ImageRadioButton}) kinds->addButton(r);
  auto* modes = new QButtonGroup(this);
  for (QRadioButton* r : {StrechRadioButton, TileRadioButton, CenterRadioButton}) modes->addButton(r);

  auto* grid = new QGroupBox(res::LoadStr(186), this);
  grid->setObjectName(QStringLiteral("GridGroupBox"));
  grid->setGeometry(8, 254, 200, 70);
  DispCheckBox = new QCheckBox(res::LoadStr(142), grid);
  DispCheckBox->setObjectName(QStringLiteral("DispCheckBox"));
  DispCheckBox->setGeometry(10, 30, 50, 20);
  GridClButton = button(grid, "GridClButton", 115, 64, 28, 90);
  GridClPanel = swatch(grid, "GridClPanel", 162, 28);

  auto* cursor = new QGroupBox(res::LoadStr(210), this);
  cursor->setObjectName(QStringLiteral("CursorGroupBox"));
  cursor->setGeometry(216, 254, 201, 70);
  CursorClButton = button(cursor, "CursorClButton", 115, 10, 28, 110);
  CursorClPanel = swatch(cursor, "CursorClPanel", 128, 28);

  OkButton = button(this, "OkButton", 2, 155, 338, 82);
  OkButton->setDefault(true);
  CancelButton = button(this, "CancelButton", 3, 245, 338, 82);
  HelpButton = button(this, "HelpButton", 4, 335, 338, 82);

  // The copy's values into the controls.
  PaintSwatch(PanelClPanel, conf_.PanelColor);
  PaintSwatch(BackClPanel, conf_.BackColor);
  PaintSwatch(StartClPanel, conf_.GradStartColor);
  PaintSwatch(FinishClPanel, conf_.GradEndColor);
  PaintSwatch(ExpClPanel, conf_.LegendColor);
  PaintSwatch(CursorClPanel, conf_.CursorColor);
  PaintSwatch(GridClPanel, conf_.GridColor);
  ShowPreview();
  // Exactly one radio per group is checked from the decoded flags, so OK always finds one set.
  const graph::PanelChoice choice = graph::PanelChoiceFromFlags(conf_.Flags);
  switch (choice.back) {
    case graph::BackKind::Plain: BackRadioButton->setChecked(true); break;
    case graph::BackKind::Gradient: GradRadioButton->setChecked(true); break;
    case graph::BackKind::Picture: ImageRadioButton->setChecked(true); break;
  }
  switch (choice.pictureMode) {
    case chart::PictureMode::Stretch: StrechRadioButton->setChecked(true); break;
    case chart::PictureMode::Tile: TileRadioButton->setChecked(true); break;
    case chart::PictureMode::Center: CenterRadioButton->setChecked(true); break;
  }
  D3CheckBox->setChecked(choice.view3D);
  DispCheckBox->setChecked(choice.grid);
  // Called after the kinds are checked, so the mode radios start enabled only when the picture
  // background is selected.
  EnablePictureModes();

  connect(PanelClButton, &QPushButton::clicked, this, [this] { ChooseInto(PanelClPanel, conf_.PanelColor); });
  connect(ExpClButton, &QPushButton::clicked, this, [this] { ChooseInto(ExpClPanel, conf_.LegendColor); });
  // The plain colour button also selects the plain background, just as the picture button selects
  // the picture background. The gradient colour buttons select nothing.
  connect(BackClButton, &QPushButton::clicked, this, [this] {
    BackRadioButton->setChecked(true);
    ChooseInto(BackClPanel, conf_.BackColor);
  });
  connect(StartButton, &QPushButton::clicked, this, [this] { ChooseInto(StartClPanel, conf_.GradStartColor); });
  connect(FinishButton, &QPushButton::clicked, this, [this] { ChooseInto(FinishClPanel, conf_.GradEndColor); });
  connect(GridClButton, &QPushButton::clicked, this, [this] { ChooseInto(GridClPanel, conf_.GridColor); });
  connect(CursorClButton, &QPushButton::clicked, this, [this] { ChooseInto(CursorClPanel, conf_.CursorColor); });
  connect(ImageButton, &QPushButton::clicked, this, &TPanelSetForm::ImageButtonClick);
  // buttonToggled fires for the radio being cleared and for the one being checked.
  // EnablePictureModes reads the current state, so both calls give the same result.
  connect(kinds, &QButtonGroup::buttonToggled, this, [this] { EnablePictureModes(); });
  connect(OkButton, &QPushButton::clicked, this, &TPanelSetForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this,
          [] { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); });
}

// Returns false without repainting when the dialog is cancelled, gives an invalid colour, or gives
// a colour equal to `color` after conversion to WinColor.
bool ChooseSwatchColor(QWidget* owner, QWidget* swatch, WinColor& color) {
  const std::optional<QColor> chosen = os::Ui().ChooseColor(owner, graph::ToColor(color));
  if (!chosen || !chosen->isValid()) return false;
  const WinColor value = graph::ToWinColor(*chosen);
  if (value == color) return false;
  color = value;
  PaintSwatch(swatch, color);
  return true;
}

// The result is ignored: the field was already updated through the reference, and OK saves the
// whole copy anyway.
void TPanelSetForm::ChooseInto(QFrame* swatch, WinColor& color) { ChooseSwatchColor(this, swatch, color); }

// The picture is previewed only when the path is set, the file exists and it loads. It is scaled
// into the label keeping its aspect ratio; otherwise the label is cleared.
void TPanelSetForm::ShowPreview() {
  QPixmap picture;
  if (!conf_.ImageFile.isEmpty() && QFileInfo::exists(conf_.ImageFile) && picture.load(conf_.ImageFile)) {
    Image->setPixmap(picture.scaled(Image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  } else {
    Image->clear();
  }
}

void TPanelSetForm::EnablePictureModes() {
  const bool picture = ImageRadioButton->isChecked();
  for (QRadioButton* r : {StrechRadioButton, TileRadioButton, CenterRadioButton}) r->setEnabled(picture);
}

// The picture background is selected before the file dialog opens, so it stays selected even when
// the dialog is cancelled. A cancel leaves ImageFile and the preview as they were.
void TPanelSetForm::ImageButtonClick() {
  ImageRadioButton->setChecked(true);
  const QString folder = VelmDataModule != nullptr ? VelmDataModule->ProgramFolder : QDir::currentPath();
  const QString file =
      os::Ui().OpenFileName(this, res::LoadStr(116), folder, QLatin1String(kPictureFilter));
  if (file.isEmpty()) return;
  conf_.ImageFile = file;
  ShowPreview();
}

// The gradient bitmap is written from the start and end colours on every OK, whatever background
// is chosen, and its path is kept in GradFile. The background falls back to plain if no kind radio
// is checked, and the picture mode falls back to centre if neither stretch nor tile is checked.
void TPanelSetForm::OkButtonClick() {
  const QString work = VelmDataModule != nullptr ? VelmDataModule->WorkFolder : QDir::currentPath();
  conf_.GradFile = graph::WriteGradientBitmap(work, conf_.GradStartColor, conf_.GradEndColor);
  graph::PanelChoice choice;
  choice.view3D = D3CheckBox->isChecked();
  choice.grid = DispCheckBox->isChecked();
  choice.back = BackRadioButton->isChecked()   ? graph::BackKind::Plain
                : GradRadioButton->isChecked() ? graph::BackKind::Gradient
                : ImageRadioButton->isChecked() ? graph::BackKind::Picture
                                                : graph::BackKind::Plain;
  choice.pictureMode = StrechRadioButton->isChecked() ? chart::PictureMode::Stretch
                       : TileRadioButton->isChecked() ? chart::PictureMode::Tile
                                                      : chart::PictureMode::Center;
  conf_.Flags = graph::FlagsFromPanelChoice(choice);
  // The copy is stored first and then placed in the data module, which is left untouched when
  // there is none.
  StoreGraphConf(conf_);
  if (VelmDataModule != nullptr) VelmDataModule->Graph = conf_;
  accept();
}
