/*
 * Converts between a widget's geometry and a placement record in the Windows layout, and makes a
 * stored record fit the current screens before it is applied. TakePlacement reads the window's
 * show state and its normal rectangle into the record. ApplyPlacement collects the screens'
 * available areas, primary first, and passes them with the record to FitToScreens. FitToScreens
 * picks the screen the rectangle overlaps most, then shrinks the rectangle and moves it onto that
 * screen, working in 64 bits.
 */
#include "platform/os/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace os {
namespace {

// Stored values are arbitrary 32-bit numbers: work in 64 bits, so that a
// width of 2^31 neither overflows nor reaches a window.
struct Span {
  std::int64_t low, high;  // [low, high)
};

// Length of the intersection of two half-open spans, or 0 when they do not meet: [0,100) and
// [80,200) give 20, while [0,100) and [100,200) give 0.
std::int64_t Overlap(Span a, Span b) {
  return std::max<std::int64_t>(0, std::min(a.high, b.high) - std::max(a.low, b.low));
}

}  // namespace

WindowPlacement TakePlacement(const QWidget& window) {
  WindowPlacement p;
  // A length of 44 marks the record as filled; FitToScreens treats 0 as nothing stored.
  p.length = sizeof(WindowPlacement);
  p.showCmd = window.isMaximized() ? kShowMaximized
              : window.isMinimized() ? kShowMinimized
                                     : kShowNormal;
  p.minX = p.minY = p.maxX = p.maxY = -1;
  // When Qt reports no valid normal geometry, the current geometry is taken instead.
  const QRect r = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
  p.left = r.left();
  p.top = r.top();
  // Right and bottom are exclusive, as Span expects: left 10 with width 100 gives right 110.
  p.right = r.left() + r.width();
  p.bottom = r.top() + r.height();
  return p;
}

QRect FitToScreens(const WindowPlacement& p, const QList<QRect>& screens) {
  const Span x{p.left, p.right};
  const Span y{p.top, p.bottom};
  if (p.length == 0 || x.high <= x.low || y.high <= y.low || screens.isEmpty()) return {};

  // best starts at 0 and only a larger area replaces the screen, so a rectangle on no screen stays
  // on the first one, and a tie keeps the earlier screen.
  QRect screen = screens.front();
  std::int64_t best = 0;
  for (const QRect& s : screens) {
    const std::int64_t area = Overlap(x, {s.left(), s.left() + std::int64_t{s.width()}}) *
                              Overlap(y, {s.top(), s.top() + std::int64_t{s.height()}});
    if (area > best) {
      best = area;
      screen = s;
    }
  }
  const std::int64_t width = std::min<std::int64_t>(x.high - x.low, screen.width());
  const std::int64_t height = std::min<std::int64_t>(y.high - y.low, screen.height());
  // Width never exceeds the screen's, so the clamp's upper bound is not below its lower. For
  // example, x [1800,2600) on a screen at 0 that is 1920 wide gives width 800 and left clamp(1800,
  // 0, 1120) = 1120.
  const std::int64_t left = std::clamp<std::int64_t>(x.low, screen.left(),
                                                     screen.left() + screen.width() - width);
  const std::int64_t top = std::clamp<std::int64_t>(y.low, screen.top(),
                                                    screen.top() + screen.height() - height);
  return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
               static_cast<int>(height));
}

void ApplyPlacement(QWidget& window, const WindowPlacement& p) {
  QList<QRect> screens;
  // The primary screen goes first, so FitToScreens falls back to it.
  if (const QScreen* primary = QGuiApplication::primaryScreen()) {
    screens << primary->availableGeometry();
  }
  for (const QScreen* s : QGuiApplication::screens()) {
    if (s != QGuiApplication::primaryScreen()) screens << s->availableGeometry();
  }
  const QRect r = FitToScreens(p, screens);
  // An invalid result (nothing stored, an empty rectangle or no screen) leaves the window as it
  // is.
  if (!r.isValid()) return;
  window.setGeometry(r);
  // The fitted geometry is set before the maximised state is added.
  if (p.showCmd == kShowMaximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

}  // namespace os
