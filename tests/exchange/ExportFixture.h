#pragma once
// The log book the export tests carry out of the program folder of the
// current test (which must be current, with its Windows folder set):
//   1  a dive from the watch with an album: a picture, a movie with its
//      frame capture, and an entry whose album record is missing
//   2  a record entered by hand (placeholder profile), no album
//   3  a dive from the watch, no album
// Media are made at test time in "media" of the program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include "album/AlbumFiles.h"
#include "platform/os/Codec.h"
#include "profile_library/velm.h"
#include "store/JournalCsv.h"
#include "store/Velm.h"
#include "tests/album/MediaFixtures.h"
#include "tests/store/LogBookSetup.h"
#include "tests/tools/ToolLogBook.h"

namespace test {

struct ExportBook {
  QString logDir;
  QString picture;
  QString movie;
  QString capture;  // the movie's capture in the log book
};

inline JournalRecord ExportDive(int id, int watchData) {
  JournalRecord r = NumberedDive(id);
  r.WatchData = watchData;
  r.Buddy = QStringLiteral("Buddy \u00e9%1").arg(id);
  r.Memo = QStringLiteral("line one\r\nline two %1").arg(id);
  return r;
}

// The IDs of a journal CSV file's records, in file order.
inline std::vector<int> CsvIds(const QString& path) {
  std::vector<int> ids;
  const QByteArray bytes = ReadAll(path);
  for (qsizetype at = 0; at + csv::kRecordSize <= bytes.size(); at += csv::kRecordSize)
    ids.push_back(csv::RecordId(bytes.constData() + at).value_or(0));
  return ids;
}

inline ExportBook MakeExportBook() {
  ExportBook book;
  WriteLogBook({ExportDive(1, 1), ExportDive(2, 2), ExportDive(3, 1)});
  book.logDir = velmq::GetProfPath("Config", "Log Dir").value_or(QString());
  const QDir program(QDir::currentPath());
  program.mkpath(QStringLiteral("media"));
  book.picture = program.filePath(QStringLiteral("media/reef.jpg"));
  MakePicture(book.picture, 160, 120, QColor(200, 80, 40));
  book.movie = program.filePath(QStringLiteral("media/manta.avi"));
  EXPECT_TRUE(MakeMovie(book.movie, 64, 48, 10));
  QDir().mkpath(album::CaptureFolder(book.logDir, 1));
  book.capture = album::CapturePath(book.logDir, 1, QStringLiteral("VIDE0003.JPG"));
  MakePicture(book.capture, 117, 88, QColor(10, 200, 10));
  const QString albumFile = album::AlbumFilePath(book.logDir, 1);
  album::WriteAlbum(1,
                    {{album::kPicture, QStringLiteral("Reef \u00e9"), book.picture, QString()},
                     {album::kMovie, QStringLiteral("Manta"), book.movie, QStringLiteral("VIDE0003.JPG")}},
                    albumFile);
  // A third entry without its album record.
  const QByteArray file = os::ToAnsi(albumFile);
  set_album_prof_idx_data(1, "List", 3, "/nowhere/lost.jpg", file.constData());
  set_album_prof_int(1, "List", "Count", 10, 3, file.constData());
  return book;
}

}  // namespace test
