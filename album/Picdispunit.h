#pragma once
// The picture viewer: one album picture at its natural size, in a window
// sized to the picture and the screen, scrolling when the picture is
// larger. Enter or Escape closes it.
#include <QDialog>

class QLabel;
class QScrollArea;

class TPicDispForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPicDispForm(QWidget* parent = nullptr);

  // The picture shown; false when the file cannot be read.
  bool LoadPicture(const QString& path);
  QLabel* Image = nullptr;
  // The screen size the window fits to (the primary screen unless a test
  // sets one).
  QSize ScreenSize() const;
  void SetScreenSize(QSize size) { screen_ = size; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FitToPicture(bool showing);
  QScrollArea* scroll_ = nullptr;
  QSize screen_;
  bool fitting_ = false;
};
