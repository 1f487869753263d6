#pragma once
// Thumbnails of album pictures and captures, decoded at the size they are
// shown at (the JPEG decoder scales while decoding, so a 12-megapixel
// photo costs a fraction of a full decode), and a small cache keyed by
// path, box size, file size and modification time: a picture changed on
// disk gets a new thumbnail.
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <list>
#include <optional>

namespace album {

struct Thumbnail {
  QImage image;    // at most `box` in size; null when the file cannot be read
  QSize original;  // the picture's own size (its proportions place the thumbnail)
  bool Valid() const { return !image.isNull() && original.isValid(); }
};

// The thumbnail a camera stored in the Exif block of a JPEG file; null when
// there is none.
QImage ExifThumbnail(const QString& path);
// Decodes `path` to fit `box`, keeping its proportions. A large JPEG whose
// Exif thumbnail has the picture's proportions is shown from that
// thumbnail, which spares decoding the picture.
Thumbnail DecodeThumbnail(const QString& path, QSize box);
// The thumbnail when it can be had without decoding the picture (from the
// camera's Exif thumbnail); nullopt when the picture must be decoded.
std::optional<Thumbnail> QuickThumbnail(const QString& path, QSize box);
// The picture's size as its header gives it; invalid when the header
// cannot be read or does not tell.
QSize HeaderSize(const QString& path);

class ThumbnailCache {
 public:
  explicit ThumbnailCache(int capacity = 160) : capacity_(capacity) {}
  // The thumbnail of `path` for `box`, decoded only when the cache has no
  // copy of the file as it is now.
  Thumbnail Get(const QString& path, QSize box);
  // The cached thumbnail of the file as it is now; nullopt without one.
  std::optional<Thumbnail> Find(const QString& path, QSize box);
  // Keeps `thumb`, made from the file as it was at `size` and `modified`.
  void Put(const QString& path, QSize box, qint64 size, const QDateTime& modified, const Thumbnail& thumb);
  void Clear() { entries_.clear(); }
  int Size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    QString path;
    QSize box;
    qint64 size = 0;
    QDateTime modified;
    Thumbnail thumb;
  };
  int capacity_;
  std::list<Entry> entries_;  // most recently used first
};

// The one cache of the program's windows.
ThumbnailCache& SharedThumbnails();

}  // namespace album
