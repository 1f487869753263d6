#pragma once
// Window sizes of the picture and movie viewers, worked out without a
// display.
#include <QSize>

namespace album {

// The picture viewer's client size. `frame` is the window's frame (window
// size minus client size), `client` its client size now. When the picture
// and the frame do not fit the screen the window takes the screen's size
// in that direction (its scroll bars show the rest). On showing, a picture
// that fits gets a client area of exactly its size; on a resize the client
// area only shrinks to the picture, so the user can make the window smaller
// than the picture, never larger than the picture or the screen.
QSize PictureClientSize(QSize screen, QSize frame, QSize picture, QSize client, bool showing);

// The movie viewer: the play panel takes the movie's frame size inside its
// bevel; the window's client area is at least the player controls' width
// + 10 wide and the panel's height + 42 high.
inline constexpr int kPlayerControlWidth = 169;
inline constexpr int kPlayPanelBevel = 1;
QSize MoviePanelSize(QSize movieFrame);
QSize MovieClientSize(QSize movieFrame);

}  // namespace album
