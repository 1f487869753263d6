/*
 * Edits the colour and pen width of the eight graph lines on a copy of the data module's
 * GraphLines. Changing the selector first writes the shown line back into the copy, then shows the
 * chosen one. Picking a different colour or editing the width sets changed_. OK writes the shown
 * line back too, and only when changed_ is set stores all eight lines in the data module, through
 * StoreGraphLine and on the graph window. FixLine locks the selector on one line for a legend
 * click.
 */
#include "graph/Linesetunit.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>

#include "graph/GraphLogic.h"
#include "graph/Graphunit.h"
#include "graph/Panelsetunit.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"

namespace {

constexpr int kHelpContext = 3016;
// Every width shown or stepped is clamped to this range.
constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 10;

}  // namespace

TLineSetForm::TLineSetForm(TGraphForm* graph, QWidget* parent) : QDialog(parent), graph_(graph) {
  setObjectName(QStringLiteral("LineSetForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(131));
  setFixedSize(330, 116);

  const auto label = [this](int textId, int y) {
    auto* l = new QLabel(res::LoadStr(textId), this);
    l->setGeometry(10, y, 90, 20);
    return l;
  };
  label(146, 10)->setObjectName(QStringLiteral("LineNoLabel"));
  label(147, 40)->setObjectName(QStringLiteral("LineClLabel"));
  label(148, 70)->setObjectName(QStringLiteral("LineWidthLabel"));

  LineCombo = new QComboBox(this);
  LineCombo->setObjectName(QStringLiteral("LineCombo"));
  LineCombo->setGeometry(100, 8, 120, 22);
  // Item i-1 is labelled with the number i, so the combo index equals the line index 0-7.
  for (int i = 1; i <= 8; ++i) LineCombo->addItem(res::LoadStr(197) + QString::number(i));

  LineClButton = new QPushButton(res::LoadStr(115), this);
  LineClButton->setObjectName(QStringLiteral("LineClButton"));
  LineClButton->setGeometry(100, 38, 80, 24);
  LineClPanel = new QFrame(this);
  LineClPanel->setObjectName(QStringLiteral("LineClPanel"));
  LineClPanel->setFrameShape(QFrame::Box);
  LineClPanel->setAutoFillBackground(true);
  LineClPanel->setGeometry(188, 38, 32, 24);

  // One character can be typed; the up-down buttons reach 10.
  LineWidthEdit = new QLineEdit(this);
  LineWidthEdit->setObjectName(QStringLiteral("LineWidthEdit"));
  LineWidthEdit->setGeometry(100, 68, 30, 22);
  LineWidthEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]?")), LineWidthEdit));
  UpDownUp = new QToolButton(this);
  UpDownUp->setObjectName(QStringLiteral("UpDownUp"));
  UpDownUp->setArrowType(Qt::UpArrow);
  UpDownUp->setGeometry(131, 68, 16, 11);
  UpDownDown = new QToolButton(this);
  UpDownDown->setObjectName(QStringLiteral("UpDownDown"));
  UpDownDown->setArrowType(Qt::DownArrow);
  UpDownDown->setGeometry(131, 79, 16, 11);

  OkButton = new QPushButton(res::LoadStr(2), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  OkButton->setGeometry(240, 8, 80, 24);
  CancelButton = new QPushButton(res::LoadStr(3), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  CancelButton->setGeometry(240, 38, 80, 24);
  HelpButton = new QPushButton(res::LoadStr(4), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  HelpButton->setGeometry(240, 68, 80, 24);

  // Without a data module the copy keeps GraphLine's default values.
  if (VelmDataModule != nullptr) lines_ = VelmDataModule->GraphLines;
  current_ = 0;
  LineCombo->setCurrentIndex(0);
  // The combo is set and the first line shown before any connect, so filling the dialog sets no
  // change.
  ShowLine(0);

  connect(LineCombo, &QComboBox::currentIndexChanged, this, &TLineSetForm::LineComboChange);
  connect(LineClButton, &QPushButton::clicked, this, &TLineSetForm::LineClButtonClick);
  // Any edit of the text marks a change, even an unusable one. Only a number from 1 to 10 replaces
  // position_, so clearing "3" (allowed by the validator) keeps the width at 3.
  connect(LineWidthEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    changed_ = true;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && value >= kMinWidth && value <= kMaxWidth) position_ = value;
  });
  connect(UpDownUp, &QToolButton::clicked, this, [this] { StepWidth(1); });
  connect(UpDownDown, &QToolButton::clicked, this, [this] { StepWidth(-1); });
  connect(OkButton, &QPushButton::clicked, this, &TLineSetForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this,
          [] { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); });
}

// A stored width of 0 shows as 1 and 15 shows as 10; the clamped value is what StoreShown writes
// back.
void TLineSetForm::ShowLine(int index) {
  current_ = index;
  const GraphLine& line = lines_[static_cast<std::size_t>(index)];
  shownColor_ = line.Color;
  PaintSwatch(LineClPanel, shownColor_);
  position_ = std::clamp(line.Width, kMinWidth, kMaxWidth);
  const QSignalBlocker block(LineWidthEdit);  // showing a line is no change
  LineWidthEdit->setText(QString::number(position_));
}

// Writes into the copy at current_, so it must run before current_ moves to another line.
void TLineSetForm::StoreShown() {
  GraphLine& line = lines_[static_cast<std::size_t>(current_)];
  line.Color = shownColor_;
  line.Width = position_;
}

// Blocking the combo skips LineComboChange, so the earlier shown line is not written back;
// ShowLine then shows `index` directly, and the disabled combo keeps it there.
void TLineSetForm::FixLine(int index) {
  if (index < 0 || index >= 8) return;
  {
    const QSignalBlocker block(LineCombo);
    LineCombo->setCurrentIndex(index);
  }
  LineCombo->setEnabled(false);
  ShowLine(index);
}

void TLineSetForm::LineComboChange() {
  StoreShown();
  // currentIndex is -1 for an empty combo; max keeps the index valid.
  ShowLine(std::max(LineCombo->currentIndex(), 0));
}

void TLineSetForm::LineClButtonClick() {
  // ChooseSwatchColor returns true only for a colour different from the shown one.
  if (ChooseSwatchColor(this, LineClPanel, shownColor_)) changed_ = true;
}

// From 10 a step of +1 clamps to 10 and returns without touching the edit. From 3 a step of -1
// gives 2, and setText fires textChanged, which sets changed_.
void TLineSetForm::StepWidth(int step) {
  const int next = std::clamp(position_ + step, kMinWidth, kMaxWidth);
  if (next == position_) return;
  position_ = next;
  LineWidthEdit->setText(QString::number(position_));  // a change of the edit
}

// All eight lines are written, not only the edited ones, each to the data module, the store and
// the graph window in that order.
void TLineSetForm::SaveGraphLines() {
  for (int i = 0; i < 8; ++i) {
    const GraphLine& line = lines_[static_cast<std::size_t>(i)];
    if (VelmDataModule != nullptr) VelmDataModule->GraphLines[static_cast<std::size_t>(i)] = line;
    StoreGraphLine(i, line);
    if (graph_ != nullptr) graph_->SetLineStyle(i, line.Color, line.Width);
  }
}

// StoreShown comes first so edits to the line still on screen are included; with no change the
// dialog closes without saving.
void TLineSetForm::OkButtonClick() {
  StoreShown();
  if (changed_) SaveGraphLines();
  accept();
}
