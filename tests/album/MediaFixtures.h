#pragma once
// Pictures and movies for the album tests, made at test time: pictures with
// Qt, movies with ffmpeg. Each movie frame's brightness tells its number
// (frame n has luma 16 + 8 n), so a test can check which frame it sees.
#include <QColor>
#include <QImage>
#include <QString>

namespace test {

// A w x h picture in one colour, written in the format its suffix names.
void MakePicture(const QString& path, int w, int h, QColor colour = QColor(40, 120, 200));
// A movie of `frames` frames at 25 per second, w x h, with a key frame
// every 5 frames; the container follows the suffix (".avi", ".mpg").
// Made once per process and copied to `path`. False when ffmpeg failed.
bool MakeMovie(const QString& path, int w = 64, int h = 48, int frames = 20);
// Puts `thumb` as the Exif thumbnail into the JPEG file at `path`, as a
// camera does.
bool AddExifThumbnail(const QString& path, const QImage& thumb);
// The frame number an image of such a movie shows.
int FrameNumberOf(const QImage& frame);

}  // namespace test
