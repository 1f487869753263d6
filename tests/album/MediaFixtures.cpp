/*
 * Builds media files for the album tests. MakePicture saves a single-colour Qt image. MakeMovie
 * runs ffmpeg once per size, frame count and container, and copies that cached result to each
 * requested path. AddExifThumbnail splices a minimal Exif block holding a JPEG thumbnail into an
 * existing JPEG. FrameNumberOf reads back the number each generated frame encodes in its
 * brightness.
 */
#include "tests/album/MediaFixtures.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

namespace test {

void MakePicture(const QString& path, int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  image.save(path);
}

bool MakeMovie(const QString& path, int w, int h, int frames) {
  // The static folder lives until the process ends, so every request with the same key reuses one
  // encoded movie.
  static QTemporaryDir store;
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QString key = QStringLiteral("%1x%2x%3.%4").arg(w).arg(h).arg(frames).arg(suffix);
  const QString made = store.filePath(key);
  if (!QFileInfo::exists(made)) {
    // ffmpeg writes to a part- name and the file is renamed only on success. A failed run
    // therefore never leaves a file the exists check above would take as finished.
    const QString temp = store.filePath(QStringLiteral("part-") + key);
    const QString codec = suffix == u"avi" ? QStringLiteral("mpeg4") : QStringLiteral("mpeg1video");
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("nullsrc=s=%1x%2:r=25:d=%3,format=gray,geq=lum='16+8*N'")
                         .arg(w).arg(h).arg(frames / 25.0),
                     "-frames:v", QString::number(frames), "-g", "5", "-c:v", codec,
                     "-pix_fmt", "yuv420p", "-q:v", "2",
                     "-f", suffix == u"avi" ? "avi" : "mpeg", temp};
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return false;
    if (!QFile::rename(temp, made)) return false;
  }
  // QFile::copy does not overwrite an existing file, so the target is removed first.
  QFile::remove(path);
  return QFile::copy(made, path);
}

bool AddExifThumbnail(const QString& path, const QImage& thumb) {
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!thumb.save(&buffer, "JPG")) return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray picture = file.readAll();
  file.close();
  if (picture.size() < 2) return false;
  // TIFF header (little-endian), an empty IFD0, IFD1 with the thumbnail's
  // offset and length, then the thumbnail.
  QByteArray tiff;
  QDataStream out(&tiff, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint8('I') << quint8('I') << quint16(42) << quint32(8);
  out << quint16(0) << quint32(14);
  out << quint16(2);
  // The thumbnail starts at TIFF offset 44. That is 8 header bytes, 6 for the empty IFD0, 2 for
  // IFD1's entry count, 24 for its two entries and 4 for its next-IFD link.
  out << quint16(0x0201) << quint16(4) << quint32(1) << quint32(44);
  out << quint16(0x0202) << quint16(4) << quint32(1) << quint32(jpeg.size());
  out << quint32(0);
  tiff += jpeg;
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  // The segment length field is 16 bits and counts its own two bytes.
  if (body.size() + 2 > 0xFFFF) return false;
  QByteArray app1("\xFF\xE1", 2);
  app1 += char((body.size() + 2) >> 8);
  app1 += char((body.size() + 2) & 0xFF);
  app1 += body;
  // Inserting at 2 puts the APP1 segment right after the JPEG's start marker.
  picture.insert(2, app1);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(picture) == picture.size();
}

int FrameNumberOf(const QImage& frame) {
  if (frame.isNull()) return -1;
  const QColor c = frame.pixelColor(frame.width() / 2, frame.height() / 2);
  // Frame n was made with luma 16 + 8 n, so frame 7 reads about 72 and (72 - 16) / 8 = 7. Rounding
  // absorbs small shifts from compression.
  return static_cast<int>(std::lround((c.red() - 16) / 8.0));
}

}  // namespace test
