#include "album/Thumbnails.h"

#include <QFileInfo>
#include <QImageReader>

namespace album {

Thumbnail DecodeThumbnail(const QString& path, QSize box) {
  Thumbnail t;
  QImageReader reader(path);
  reader.setAutoTransform(false);
  const QSize full = reader.size();
  if (full.isValid() && !full.isEmpty()) {
    t.original = full;
    const QSize fitted = full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (fitted.width() < full.width()) reader.setScaledSize(fitted);
    t.image = reader.read();
    return t;
  }
  // Formats that cannot tell their size before decoding.
  QImage image = reader.read();
  if (image.isNull()) return t;
  t.original = image.size();
  t.image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return t;
}

Thumbnail ThumbnailCache::Get(const QString& path, QSize box) {
  const QFileInfo info(path);
  if (!info.isFile()) return {};
  const qint64 size = info.size();
  const QDateTime modified = info.lastModified();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path != path || it->box != box) continue;
    if (it->size == size && it->modified == modified) {
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().thumb;
    }
    entries_.erase(it);  // the file changed: decode it again
    break;
  }
  Entry e{path, box, size, modified, DecodeThumbnail(path, box)};
  entries_.push_front(std::move(e));
  while (static_cast<int>(entries_.size()) > capacity_) entries_.pop_back();
  return entries_.front().thumb;
}

ThumbnailCache& SharedThumbnails() {
  static ThumbnailCache cache;
  return cache;
}

}  // namespace album
