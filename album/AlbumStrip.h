#pragma once
// The album strip of the main window (`Panel2`): the thumbnail area
// `AlbThubPanel` with 50 positions of panel, thumbnail, comment label and
// paint box, and the list area `AlbComPanel` with 50 buttons, all made
// once with the strip and bound to the album model. The strip reports the
// user's actions; the main window decides what they do.
#include <QWidget>

#include "album/Albunit.h"

class QPushButton;

// The surface over one thumbnail: clicks, double-clicks, presses, and drag
// and drop between thumbnails.
class AlbPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit AlbPaintBox(QWidget* parent = nullptr);
  // A press armed the drag: it starts once the mouse has moved the
  // platform's drag distance with the left button held.
  void ArmDrag(bool armed) { armed_ = armed; }
  bool DragArmed() const { return armed_; }

 signals:
  void Clicked(QObject* sender);
  void DoubleClicked(QObject* sender);
  void LeftPressed(QObject* sender);
  // `source` is the paint box dragged onto this one.
  void Dropped(QObject* target, QObject* source);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool armed_ = false;
  bool pressed_ = false;
  QPoint pressAt_;
};

class TAlbumStrip : public QWidget {
  Q_OBJECT

 public:
  explicit TAlbumStrip(QWidget* parent = nullptr);

  CAlbumIndex AlbumIndex;
  QWidget* AlbThubPanel = nullptr;
  QWidget* AlbComPanel = nullptr;

  AlbPaintBox* PaintBox(int position) const;
  QPushButton* Button(int position) const;

 signals:
  // Any paint box's click.
  void PaintBoxClicked(QObject* sender);
  // Any button's click or any paint box's double-click.
  void EntryOpened(QObject* sender);
  void PaintBoxPressed(QObject* sender);
  void PaintBoxDropped(QObject* target, QObject* source);
};
