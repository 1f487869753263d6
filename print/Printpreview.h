#pragma once
// The print preview: the report's pages one at a time, zoomed from 10 to
// 250 percent, with buttons for the previous and next page. It is shown
// beside the print dialog (not modally); closing it gives the dialog back.
#include <QDialog>
#include <vector>

#include "platform/report/Report.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

class TPrintPreviewForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintPreviewForm(QWidget* parent = nullptr);
  ~TPrintPreviewForm() override;

  // Before the report runs: the zoom bar and buttons wait for a page.
  void WaitForPages();
  // The laid-out report; shows page 1 at the bar's zoom and enables the
  // bar and the buttons.
  void SetPages(std::vector<report::Page> pages, const report::PageSetup& setup);

  int PageNumber() const { return pageNumber_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int Zoom() const;
  // The page as shown.
  const QImage& PageImage() const { return image_; }

  void ButtonPrevClick();
  void ButtonNextClick();
  void ScaleTrackBarChange();

  QPushButton* ButtonPrev;
  QPushButton* ButtonNext;
  QPushButton* ButtonCancel;
  QLabel* TitlePage;
  QLabel* PageLabel;
  QLabel* TitleScale;
  QSlider* ScaleTrackBar;
  QLabel* ScaleLabel;
  QScrollArea* QRPreview;

 signals:
  void Closed();

 protected:
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowPage(int number);

  std::vector<report::Page> pages_;
  report::PageSetup setup_;
  int pageNumber_ = 1;
  QImage image_;
  QLabel* pageView_;
};
