#include "album/ViewerSizing.h"

#include <algorithm>

namespace album {
namespace {

// One direction: the client extent for screen `s`, frame `f`, picture `p`
// and client extent `c` now.
int FitExtent(int s, int f, int p, int c, bool showing) {
  if (s < p || f + p >= s) {
    // The window is as large as the screen at most.
    return showing ? s - f : std::min(c, s - f);
  }
  return showing ? p : std::min(c, p);
}

}  // namespace

QSize PictureClientSize(QSize screen, QSize frame, QSize picture, QSize client, bool showing) {
  // Height, width, and the height again: in the window system a width
  // change can change the frame (a menu or scroll bar wrapping).
  const int h = FitExtent(screen.height(), frame.height(), picture.height(), client.height(), showing);
  const int w = FitExtent(screen.width(), frame.width(), picture.width(), client.width(), showing);
  return {w, h};
}

QSize MoviePanelSize(QSize movieFrame) {
  return movieFrame + QSize(2 * kPlayPanelBevel, 2 * kPlayPanelBevel);
}

QSize MovieClientSize(QSize movieFrame) {
  const QSize panel = MoviePanelSize(movieFrame);
  return {std::max(panel.width(), kPlayerControlWidth + 10), panel.height() + 42};
}

}  // namespace album
