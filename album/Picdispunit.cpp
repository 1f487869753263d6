/*
 * Shows one picture at its pixel size in a frameless scroll area that fills the dialog. Both
 * showing and every later resize pass through FitToPicture, which asks PictureClientSize for a
 * client size from the screen, the window frame and the picture. On showing, the window is also
 * centred on the screen.
 */
#include "album/Picdispunit.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "album/ViewerSizing.h"
#include "platform/os/LocaleFont.h"

TPicDispForm::TPicDispForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PicDispForm"));
  os::ApplyLocaleFont(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Not scaled: the label keeps the picture's size, and the scroll area scrolls when the window is
  // smaller.
  Image = new QLabel;
  Image->setObjectName(QStringLiteral("Image"));
  Image->setScaledContents(false);
  scroll_->setWidget(Image);
  scroll_->setMinimumSize(1, 1);
  // A minimum of 1×1 on both the scroll area and the dialog lets the user shrink the window below
  // the picture.
  setMinimumSize(1, 1);
  layout->addWidget(scroll_);
}

bool TPicDispForm::LoadPicture(const QString& path) {
  QImageReader reader(path);
  const QImage picture = reader.read();
  if (picture.isNull()) return false;
  Image->setPixmap(QPixmap::fromImage(picture));
  // The label's size is what FitToPicture later reads as the picture's size.
  Image->resize(picture.size());
  return true;
}

QSize TPicDispForm::ScreenSize() const {
  if (screen_.isValid()) return screen_;
  const QScreen* primary = QGuiApplication::primaryScreen();
  // Used only when neither a set size nor a primary screen is available.
  return primary != nullptr ? primary->geometry().size() : QSize(1024, 768);
}

void TPicDispForm::FitToPicture(bool showing) {
  // The resize below raises resizeEvent, which calls back in here; the flag stops that recursion.
  if (fitting_) return;
  fitting_ = true;
  // The frame is the window's outer size minus its client size.
  const QSize frame = frameGeometry().size() - size();
  const QSize client = album::PictureClientSize(ScreenSize(), frame, Image->size(), size(), showing);
  if (client != size()) resize(client);
  fitting_ = false;
}

void TPicDispForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitToPicture(true);
  // Centred on the screen.
  const QSize screen = ScreenSize();
  move((screen.width() - frameGeometry().width()) / 2, (screen.height() - frameGeometry().height()) / 2);
  update();
}

void TPicDispForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Resizes made before the window is visible are left alone; showEvent does the first fit.
  if (isVisible()) FitToPicture(false);
}

void TPicDispForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}
