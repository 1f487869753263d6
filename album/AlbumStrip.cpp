/*
 * Builds the album strip's 50 positions in two areas, a thumbnail grid and a button grid, and
 * turns mouse input on each thumbnail into signals. Each AlbPaintBox reports clicks, double-clicks
 * and left presses, and starts a drag of itself once armed. The strip forwards those signals and
 * the button clicks together with the sending control, so the receiver can find the position
 * through CAlbumIndex::IndexOfControl. All controls are handed to AlbumIndex, which hides them
 * until an album is shown.
 */
#include "album/AlbumStrip.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int kStripWidth = 438;
// Three columns 136 pixels apart, each 130 wide; position n uses column n % 3.
constexpr int kColumnLeft[] = {13, 149, 285};
constexpr const char* kDragFormat = "application/x-keldoran-album-position";

// The paint box a drag came from, while that drag runs in this program.
AlbPaintBox* g_dragSource = nullptr;

}  // namespace

AlbPaintBox::AlbPaintBox(QWidget* parent) : QWidget(parent) {
  setAcceptDrops(true);
  // Lets the thumbnail label below show through the box that lies over it.
  setAttribute(Qt::WA_TranslucentBackground);
}

void AlbPaintBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    pressAt_ = event->position().toPoint();
    emit LeftPressed(this);
  }
  QWidget::mousePressEvent(event);
}

void AlbPaintBox::mouseMoveEvent(QMouseEvent* event) {
  // A drag needs both a press on this box and ArmDrag(true); both are cleared once a drag starts,
  // so every drag must be armed again.
  if (!pressed_ || !armed_ || !(event->buttons() & Qt::LeftButton)) return;
  // Example: pressed at (10,10), the mouse at (14,13) has moved 7 in Manhattan length; no drag
  // starts while that is below the platform's drag distance.
  if ((event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
  pressed_ = false;
  armed_ = false;
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setData(kDragFormat, objectName().toUtf8());
  drag->setMimeData(data);
  // exec blocks until the drop ends, so g_dragSource names the source during any drop made within
  // this program; pressed_ is already false, so the release that ends the drag emits no Clicked.
  g_dragSource = this;
  drag->exec(Qt::MoveAction);
  g_dragSource = nullptr;
}

void AlbPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  // A click needs the press on this box and the release inside it; releasing elsewhere cancels it.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit Clicked(this);
}

void AlbPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers this instead of the second press, and it is not forwarded to mousePressEvent, so a
  // double-click gives one Clicked and then DoubleClicked.
  if (event->button() == Qt::LeftButton) emit DoubleClicked(this);
}

void AlbPaintBox::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasFormat(kDragFormat)) event->acceptProposedAction();
}

void AlbPaintBox::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(kDragFormat)) event->acceptProposedAction();
}

void AlbPaintBox::dropEvent(QDropEvent* event) {
  // A drop that carries the format but was not started in this program finds g_dragSource null and
  // is ignored; Dropped is emitted even when a box is dropped on itself.
  if (!event->mimeData()->hasFormat(kDragFormat) || g_dragSource == nullptr) return;
  event->acceptProposedAction();
  emit Dropped(this, g_dragSource);
}

TAlbumStrip::TAlbumStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel2"));
  setFixedWidth(kStripWidth);
  AlbThubPanel = new QWidget(this);
  AlbThubPanel->setObjectName(QStringLiteral("AlbThubPanel"));
  AlbThubPanel->setFixedWidth(kStripWidth);
  AlbComPanel = new QWidget(this);
  AlbComPanel->setObjectName(QStringLiteral("AlbComPanel"));
  AlbComPanel->setFixedWidth(kStripWidth);

  for (int n = 0; n < album::kMaxEntries; ++n) {
    const QString number = QString::number(n);
    const int left = kColumnLeft[n % 3];
    const int row = n / 3;

    auto* panel = new QFrame(AlbThubPanel);
    panel->setObjectName("AlbPanel" + number);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    // Example: n = 7 sits in column 1 (left 149), row 2, with its panel at top 16 + 240 = 256 and
    // its button at top 16 + 64 = 80.
    panel->setGeometry(left, 16 + 120 * row, 130, 115);
    auto* image = new QLabel(panel);
    image->setObjectName("AlbImage" + number);
    image->setGeometry(6, 6, 117, 88);
    auto* label = new QLabel(panel);
    label->setObjectName("AlbComLabel" + number);
    label->setGeometry(5, 96, 120, 16);
    // Created after the image and label so it lies on top of them and receives the mouse over the
    // whole panel.
    auto* box = new AlbPaintBox(panel);
    box->setObjectName("AlbPaintBox" + number);
    box->setGeometry(0, 0, 130, 115);
    auto* button = new QPushButton(AlbComPanel);
    button->setObjectName("AlbButton" + number);
    button->setGeometry(left, 16 + 32 * row, 130, 25);

    connect(box, &AlbPaintBox::Clicked, this, &TAlbumStrip::PaintBoxClicked);
    connect(box, &AlbPaintBox::DoubleClicked, this, &TAlbumStrip::EntryOpened);
    connect(box, &AlbPaintBox::LeftPressed, this, &TAlbumStrip::PaintBoxPressed);
    connect(box, &AlbPaintBox::Dropped, this, &TAlbumStrip::PaintBoxDropped);
    // The button itself is sent so IndexOfControl can map it back to n.
    connect(button, &QPushButton::clicked, this, [this, button] { emit EntryOpened(button); });
    AlbumIndex.AttachControls(n, panel, image, label, box, button);
  }
  AlbumIndex.FramePanel = this;
  AlbumIndex.ThumbPanel = AlbThubPanel;
  AlbumIndex.ListPanel = AlbComPanel;
  // Hides every position until an album is shown; the areas' heights are set later by
  // SetDisplayMode.
  AlbumIndex.Clear();
}

AlbPaintBox* TAlbumStrip::PaintBox(int position) const {
  if (position < 0 || position >= album::kMaxEntries) return nullptr;
  // The cast holds because the constructor attaches an AlbPaintBox at every position.
  return static_cast<AlbPaintBox*>(AlbumIndex.Clips[position].PaintBox);
}

QPushButton* TAlbumStrip::Button(int position) const {
  if (position < 0 || position >= album::kMaxEntries) return nullptr;
  return AlbumIndex.Clips[position].Button;
}
