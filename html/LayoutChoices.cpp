/*
 * Builds and drives the row of layout panels. MakeLayoutChoices creates one hidden panel per code,
 * tags the panel and its picture with a layoutCode property, and routes their events to a filter
 * object. ShowLayoutPanels places the offered panels, MarkLayoutPanel sinks the chosen one, and
 * ClickedLayout turns a mouse press back into a code through the same property.
 */
#include "html/LayoutChoices.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

#include "html/LayoutPictures.h"

namespace html {

namespace {
constexpr int kPanelWidth = 100;
constexpr int kPanelHeight = 120;
// Distance between panel origins: 100 wide plus a 4-pixel gap.
constexpr int kPanelStep = 104;
}  // namespace

QScrollArea* MakeLayoutChoices(QWidget* dialog, std::span<const int> codes, std::span<QFrame*> panels,
                               QObject* clickFilter) {
  auto* box = new QScrollArea(dialog);
  box->setObjectName(QStringLiteral("SelectScrollBox"));
  // Scroll bars are off; the inner widget is fixed at 312 x 136, which is exactly three 104-pixel
  // steps wide.
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* choices = new QWidget;
  choices->setFixedSize(312, 136);
  // Stops at the shorter span, so extra codes get no panel and extra panel slots are left as they
  // were.
  for (std::size_t i = 0; i < codes.size() && i < panels.size(); ++i) {
    const int code = codes[i];
    auto* panel = new QFrame(choices);
    panel->setObjectName(QStringLiteral("Choice%1").arg(code));
    // Set on both the panel and its picture because a press lands on whichever is under the mouse;
    // ClickedLayout reads it from either.
    panel->setProperty("layoutCode", code);
    panel->setFixedSize(kPanelWidth, kPanelHeight);
    auto* picture = new QLabel(panel);
    picture->setPixmap(QPixmap::fromImage(LayoutPicture(code)));
    picture->setGeometry(10, 10, 80, 100);
    picture->setProperty("layoutCode", code);
    panel->installEventFilter(clickFilter);
    picture->installEventFilter(clickFilter);
    panel->hide();
    panels[i] = panel;
  }
  box->setWidget(choices);
  return box;
}

int ShowLayoutPanels(std::span<QFrame* const> panels, const std::vector<int>& offered, bool several) {
  for (QFrame* panel : panels) panel->hide();
  int left = 0;
  for (const int code : offered) {
    for (QFrame* panel : panels) {
      if (panel->property("layoutCode").toInt() != code) continue;
      // Panels sit 8 pixels lower for several records; the x position follows the order of
      // `offered`, so the third offered code goes to x = 208.
      panel->move(left, several ? 8 : 0);
      panel->show();
    }
    left += kPanelStep;
  }
  return offered.empty() ? 0 : offered.front();
}

int MarkLayoutPanel(std::span<QFrame* const> panels, int code, const QWidget* dialog) {
  int chosenCode = 0;
  for (QFrame* panel : panels) {
    // isVisibleTo(dialog) rejects a hidden panel, so a code that is not shown finds nothing and 0
    // comes back; every other panel loses its frame.
    const bool chosen = panel->property("layoutCode").toInt() == code && panel->isVisibleTo(dialog);
    panel->setFrameStyle(chosen ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    panel->setLineWidth(2);
    if (chosen) chosenCode = code;
  }
  return chosenCode;
}

int ClickedLayout(const QObject* watched, const QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress || !watched->property("layoutCode").isValid()) return 0;
  return watched->property("layoutCode").toInt();
}

}  // namespace html
