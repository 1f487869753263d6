#pragma once
// Frames of a movie file, decoded with libavformat/libavcodec and turned
// into RGB images with libswscale: the first frame for a movie's capture,
// and stepping one frame forward or back, to the start and to the end for
// the album editor. Works without a display.
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace album {

class MovieFrames {
 public:
  MovieFrames();
  ~MovieFrames();
  MovieFrames(const MovieFrames&) = delete;
  MovieFrames& operator=(const MovieFrames&) = delete;

  // Opens the movie and decodes its first frame. False (with Error()) when
  // the file is no movie the decoders can read.
  bool Open(const QString& path);
  void Close();
  bool IsOpen() const;
  QString Error() const { return error_; }

  // The frame shown now; null before a successful Open.
  const QImage& Frame() const { return frame_; }
  // The movie's frame size as its stream reports it.
  QSize FrameSize() const;
  // Time of the frame shown, in milliseconds from the start.
  qint64 PositionMs() const;
  qint64 DurationMs() const;

  // Each returns false when the frame shown did not change.
  bool ToStart();
  bool ToEnd();
  bool StepForward();
  bool StepBack();
  // The last frame at or before `ms` (the player's position when it stops).
  bool SeekTo(qint64 ms);

 private:
  struct Impl;
  // Decodes the next frame into `frame_`; false at the end of the movie.
  bool DecodeNext();
  // Seeks to the key frame at or before `pts` (stream time base).
  bool SeekBefore(qint64 pts);
  // Decodes forward from a seek and keeps the last frame whose time is
  // below `limit` (or at most `limit` when `inclusive`).
  bool DecodeUpTo(qint64 limit, bool inclusive);

  std::unique_ptr<Impl> d_;
  QImage frame_;
  qint64 pts_ = 0;
  QString error_;
};

// The first frame of a movie, or a null image when it cannot be read.
QImage FirstMovieFrame(const QString& path);

}  // namespace album
