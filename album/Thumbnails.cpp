/*
 * Makes thumbnails in one of two ways: from the thumbnail a camera stored in a JPEG's Exif block,
 * or by decoding the picture at a reduced size. Both DecodeThumbnail and QuickThumbnail go through
 * ExifFor, which decides whether the stored thumbnail can stand for the picture. ThumbnailCache
 * keeps the results in a list ordered by last use and bounded by its capacity. Get combines Find,
 * DecodeThumbnail and Put.
 */
#include "album/Thumbnails.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace album {
namespace {

quint16 Get16(const uchar* p, bool little) {
  // Little-endian puts the first byte low: bytes 0x34 0x12 give 0x1234, and in big-endian order
  // they give 0x3412.
  return little ? quint16(p[0] | p[1] << 8) : quint16(p[0] << 8 | p[1]);
}
quint32 Get32(const uchar* p, bool little) {
  return little ? quint32(p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24)
                : quint32(quint32(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}

}  // namespace

// A camera JPEG carries a small picture of itself in its Exif block (APP1):
// TIFF header, IFD0, then IFD1 whose tags 0x0201/0x0202 give the offset and
// length of a JPEG thumbnail inside the TIFF data. Every offset and length
// read is checked against the block.
QImage ExifThumbnail(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray soi = file.read(2);
  // A JPEG file begins with the bytes FF D8.
  if (soi.size() < 2 || uchar(soi[0]) != 0xFF || uchar(soi[1]) != 0xD8) return {};
  QByteArray block;
  // The Exif block is among the first segments, before the picture data.
  for (int segment = 0; segment < 16 && block.isEmpty(); ++segment) {
    const QByteArray marker = file.read(4);
    // Each segment starts with 0xFF, a marker byte and a big-endian length that counts its own two
    // bytes. Marker 0xDA starts the picture data, and no Exif block is looked for past it.
    if (marker.size() < 4 || uchar(marker[0]) != 0xFF || uchar(marker[1]) == 0xDA) return {};
    const int length = (uchar(marker[2]) << 8 | uchar(marker[3])) - 2;
    if (length < 0) return {};
    if (uchar(marker[1]) != 0xE1) {
      if (!file.seek(file.pos() + length)) return {};
      continue;
    }
    const QByteArray data = file.read(length);
    if (data.size() != length) return {};
    // The block must hold at least the 6-byte Exif header plus the 8-byte TIFF header that is read
    // below.
    if (length >= 14 && data.startsWith(QByteArray("Exif\0\0", 6))) block = data;
  }
  if (block.isEmpty()) return {};
  const int length = int(block.size());
  // The TIFF data begins after the 6-byte Exif header, and every offset inside it is counted from
  // here.
  const auto* tiff = reinterpret_cast<const uchar*>(block.constData()) + 6;
  const quint64 size = quint64(length - 6);
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    little = true;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    little = false;
  } else {
    return {};
  }
  const auto ifdAfter = [&](quint32 ifd) -> quint32 {  // offset of the next IFD, 0 when none
    // An IFD is a 2-byte entry count, 12 bytes per entry, then a 4-byte offset of the next IFD.
    // For example, an IFD at 8 with 10 entries has its next offset at 8+2+120 = 130, and 4 bytes
    // must remain in the block from there.
    if (quint64(ifd) + 2 > size) return 0;
    const quint32 count = Get16(tiff + ifd, little);
    const quint64 next = quint64(ifd) + 2 + quint64(count) * 12;
    if (next + 4 > size) return 0;
    return Get32(tiff + next, little);
  };
  // Bytes 4 to 7 of the TIFF header give the offset of IFD0, and the IFD that follows it is IFD1.
  const quint32 ifd1 = ifdAfter(Get32(tiff + 4, little));
  if (ifd1 == 0 || quint64(ifd1) + 2 > size) return {};
  const quint32 count = Get16(tiff + ifd1, little);
  if (quint64(ifd1) + 2 + quint64(count) * 12 > size) return {};
  quint32 offset = 0;
  quint32 bytes = 0;
  for (quint32 i = 0; i < count; ++i) {
    const uchar* entry = tiff + ifd1 + 2 + i * 12;
    const quint16 tag = Get16(entry, little);
    const quint16 type = Get16(entry + 2, little);
    // Type 3 values are 16-bit and sit in the first two bytes of the value field; all other types
    // are read as 32-bit.
    const quint32 value = type == 3 ? Get16(entry + 8, little) : Get32(entry + 8, little);
    if (tag == 0x0201) offset = value;
    if (tag == 0x0202) bytes = value;
  }
  // The test is written as bytes > size - offset so that no sum can overflow.
  if (offset == 0 || bytes == 0 || offset > size || bytes > size - offset) return {};
  return QImage::fromData(tiff + offset, int(bytes), "JPG");
}

namespace {

// The camera's own thumbnail of a large JPEG, when it shows the same
// framing as the picture of `full` size fitted into `box`.
std::optional<QImage> ExifFor(const QString& path, const QByteArray& format, QSize full, QSize box) {
  // For a 4000×3000 picture and a 160×120 box the fitted size is 160×120. It is never smaller than
  // 1×1.
  const QSize fitted = full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  // The Exif thumbnail is used only for JPEGs at least eight times wider than the fitted size:
  // 160×8 = 1280 is less than 4000.
  if (format != "jpeg" || fitted.width() * 8 >= full.width()) return std::nullopt;
  const QImage exif = ExifThumbnail(path);
  // The stored thumbnail must be at least half the fitted width, and its height-to-width ratio
  // must be within 0.02 of the picture's. A 160×120 thumbnail against 4000×3000 gives 0.75 in both
  // cases.
  if (exif.isNull() || exif.width() < fitted.width() / 2 ||
      std::abs(double(exif.height()) / exif.width() - double(full.height()) / full.width()) >= 0.02) {
    return std::nullopt;
  }
  return exif.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

Thumbnail DecodeThumbnail(const QString& path, QSize box) {
  Thumbnail t;
  QImageReader reader(path);
  // Orientation is not applied, so `full` is the stored pixel size.
  reader.setAutoTransform(false);
  const QSize full = reader.size();
  if (full.isValid() && !full.isEmpty()) {
    t.original = full;
    if (std::optional<QImage> exif = ExifFor(path, reader.format(), full, box)) {
      t.image = std::move(*exif);
      return t;
    }
    const QSize fitted = full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // A low quality lets the decoder scale with its fast transform.
    reader.setQuality(25);
    // Only shrinking is requested; a picture smaller than the box is decoded at its own size.
    if (fitted.width() < full.width()) reader.setScaledSize(fitted);
    t.image = reader.read();
    return t;
  }
  // Formats that cannot tell their size before decoding.
  QImage image = reader.read();
  // An unreadable file leaves `original` invalid, so Valid() is false.
  if (image.isNull()) return t;
  t.original = image.size();
  // The image is scaled to the box in either direction, keeping its proportions.
  t.image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return t;
}

std::optional<Thumbnail> QuickThumbnail(const QString& path, QSize box) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  const QSize full = reader.size();
  if (!full.isValid() || full.isEmpty()) return std::nullopt;
  std::optional<QImage> exif = ExifFor(path, reader.format(), full, box);
  // When the Exif thumbnail does not qualify, nothing is decoded here.
  if (!exif) return std::nullopt;
  return Thumbnail{std::move(*exif), full};
}

QSize HeaderSize(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  return size.isValid() && !size.isEmpty() ? size : QSize();
}

std::optional<Thumbnail> ThumbnailCache::Find(const QString& path, QSize box) {
  const QFileInfo info(path);
  // A path that is not a regular file misses without touching the entries.
  if (!info.isFile()) return std::nullopt;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path != path || it->box != box) continue;
    if (it->size == info.size() && it->modified == info.lastModified()) {
      // The hit moves to the front, so the entries stay ordered by last use.
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().thumb;
    }
    entries_.erase(it);  // the file changed: its thumbnail is made again
    break;
  }
  return std::nullopt;
}

void ThumbnailCache::Put(const QString& path, QSize box, qint64 size, const QDateTime& modified,
                         const Thumbnail& thumb) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path == path && it->box == box) {
      entries_.erase(it);
      break;
    }
  }
  // After the new entry goes in front, the least recently used entries are dropped until the
  // capacity holds.
  entries_.push_front(Entry{path, box, size, modified, thumb});
  while (static_cast<int>(entries_.size()) > capacity_) entries_.pop_back();
}

Thumbnail ThumbnailCache::Get(const QString& path, QSize box) {
  if (std::optional<Thumbnail> cached = Find(path, box)) return *cached;
  const QFileInfo info(path);
  // A path that is no longer a file yields an empty thumbnail, and nothing is cached for it.
  if (!info.isFile()) return {};
  const Thumbnail thumb = DecodeThumbnail(path, box);
  // The size and modification time are read before decoding, so a file changed during the decode
  // is decoded again on the next Get.
  Put(path, box, info.size(), info.lastModified(), thumb);
  return thumb;
}

ThumbnailCache& SharedThumbnails() {
  // Built on the first call with the default capacity of 160.
  static ThumbnailCache cache;
  return cache;
}

}  // namespace album
