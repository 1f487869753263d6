// Album files, kinds, thumbnail geometry, strip rows, reordering, the
// commit of an edit's work folder, thumbnails and movie frames.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "album/AlbumFiles.h"
#include "album/MovieFrames.h"
#include "album/Thumbnails.h"
#include "profile_library/velm.h"
#include "tests/album/MediaFixtures.h"
#include "tests/support/TestFolders.h"

namespace {

using album::AlbumEntry;

TEST(MediaKind, ExtensionsAnyCase) {
  const struct {
    const char* ext;
    int kind;
  } cases[] = {{".bmp", 1}, {".JPG", 1}, {".jpeg", 1}, {".Avi", 2}, {".MPG", 2}, {".mpeg", 2},
               {".png", -35}, {".gif", -35}, {".mp4", -35}, {"", -35}, {"jpg", -35}};
  for (const auto& c : cases) EXPECT_EQ(album::MediaKindOf(QString::fromLatin1(c.ext)), c.kind) << c.ext;
  // MediaKindOfFile looks only at the file's own suffix, so a dot in a folder name, as in
  // dive.jpg/noext, does not count.
  EXPECT_EQ(album::MediaKindOfFile("/x/dive.day/PIC.JPEG"), 1);
  EXPECT_EQ(album::MediaKindOfFile("/x/dive.jpg/noext"), -35);
}

// The box is 117 x 88 at left 6. A square 100 x 100 picture fits by height to 88 x 88 and is
// centred at 6 + (117 - 88) / 2 = 20.
TEST(ThumbnailGeometry, KeepsProportionsWithTheOriginalArithmetic) {
  const struct {
    int w, h;
    QRect thumb;
  } cases[] = {
      {400, 300, {6, 6, 117, 88}},   // exactly 4:3
      {300, 400, {31, 6, 66, 88}},   // narrow: centred
      {480, 640, {32, 6, 65, 88}},   // single precision gives 65, not 66
      {100, 100, {20, 6, 88, 88}},
      {400, 200, {6, 6, 117, 58}},   // wide: top unchanged
      {4000, 3000, {6, 6, 117, 88}},
  };
  // A tall 300 x 400 picture takes the full height 88 and width 88 * 300 / 400 = 66, at left 6 +
  // (117 - 66) / 2 = 31. A wide 400 x 200 takes the full width 117 and height 117 * 200 / 400 =
  // 58.5, cut to 58. For 480 x 640 the width 65 gives left 6 + 26 = 32.
  for (const auto& c : cases) {
    // For the preview box, 300 x 400 at top 1 gives height 86, width 86 * 0.75 = 64.5 cut to 64,
    // and left (115 - 64) / 2 = 25.
    EXPECT_EQ(album::FitPicture(c.w, c.h, 6), c.thumb) << c.w << "x" << c.h;
  }
  // A wide picture keeps whatever top the image has.
  EXPECT_EQ(album::FitPicture(400, 200, 11).top(), 11);
  // The editor's preview: 115 x 86 from left 0.
  EXPECT_EQ(album::FitPicture(300, 400, 1, album::kPreviewBox), QRect(25, 1, 64, 86));
  // A picture with no size does not divide by zero.
  EXPECT_EQ(album::FitPicture(0, 0, 6), QRect(6, 6, 117, 88));
}

// StripRows matches count / 3 + 1 in integer division: 2 entries give 1 row, 3 give 2 and 50 give
// 17. A full row of three therefore always gets one more row for the next entry.
TEST(StripLayout, RowsLeaveRoomForOneMoreEntry) {
  EXPECT_EQ(album::StripRows(0), 1);
  EXPECT_EQ(album::StripRows(2), 1);
  EXPECT_EQ(album::StripRows(3), 2);
  EXPECT_EQ(album::StripRows(50), 17);
  // StripHeight takes the display mode and then the entry count. Here 3 entries need 2 rows, a
  // mode-2 row is 122 high and a mode-1 row 32, and 25 is added on top.
  EXPECT_EQ(album::StripHeight(2, 3), 2 * 122 + 25);
  EXPECT_EQ(album::StripHeight(1, 3), 2 * 32 + 25);
  // DisplayModeFromStore keeps a stored 1 and turns every other value, including 0, 3 and -1, into
  // 2.
  EXPECT_EQ(album::DisplayModeFromStore(1), 1);
  for (int stored : {0, 2, 3, -1}) EXPECT_EQ(album::DisplayModeFromStore(stored), 2);
}

TEST(MoveItem, ShiftsTheEntriesBetweenTowardTheGap) {
  const struct {
    int from, to;
    std::vector<int> order;
  } cases[] = {
      {5, 2, {0, 1, 5, 2, 3, 4, 6, 7}},
      {4, 1, {0, 4, 1, 2, 3, 5, 6, 7}},
      {1, 4, {0, 2, 3, 4, 1, 5, 6, 7}},
      {3, 3, {0, 1, 2, 3, 4, 5, 6, 7}},
      {2, 9, {0, 1, 2, 3, 4, 5, 6, 7}},  // outside: nothing moves
  };
  for (const auto& c : cases) {
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
    album::MoveItem(items, c.from, c.to);
    EXPECT_EQ(items, c.order) << c.from << " -> " << c.to;
  }
}

// The album files live in the test's program folder; for record 7 the path File builds ends in
// VELM0007.ALB.
class AlbumStore : public test::TestFolders {
 protected:
  QString LogDir() const { return ProgramFolder(); }
  QString File(int id) const { return album::AlbumFilePath(LogDir(), id); }
};

// The second comment has exactly 20 characters and survives the round trip whole, as must the
// non-ASCII character of the third. The movie entry's capture name is stored and read back with
// it.
TEST_F(AlbumStore, WritesAndReadsEntriesInOrder) {
  const std::vector<AlbumEntry> entries{
      {1, "Reef", "/photos/reef.jpg", ""},
      {2, QString("Twenty characters!!!"), "/movies/manta.avi", "VIDE0003.JPG"},
      {1, QString::fromUtf8("Caf\u00e9 wall"), "/photos/wall.bmp", ""},
  };
  album::WriteAlbum(7, entries, File(7));
  EXPECT_TRUE(QFileInfo::exists(LogDir() + "/VELM0007.ALB"));
  EXPECT_EQ(album::ReadAlbum(7, File(7)), entries);
  // A record without an album file is an empty album.
  EXPECT_TRUE(album::ReadAlbum(8, File(8)).empty());
}

// The first comment comes back cut to its first 20 characters. The count is then raised to 3 and
// one list slot is pointed at a path never written as a record, another at b.jpg. ReadAlbum
// returns two entries and drops the slot without a record.
TEST_F(AlbumStore, CutsCommentsAndSkipsEntriesWithoutRecord) {
  album::WriteAlbum(3, {{1, "A comment longer than twenty", "/p/a.jpg", ""}, {1, "b", "/p/b.jpg", ""}}, File(3));
  // An entry listed without its record (a damaged file) is skipped.
  const QByteArray file = File(3).toLocal8Bit();
  set_album_prof_int(3, "List", "Count", 10, 3, file.constData());
  set_album_prof_idx_data(3, "List", 2, "/p/none.jpg", file.constData());
  set_album_prof_idx_data(3, "List", 3, "/p/b.jpg", file.constData());
  const auto read = album::ReadAlbum(3, File(3));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].comment, "A comment longer tha");
  EXPECT_EQ(read[1].path, "/p/b.jpg");
}

// The second write for /p/same.jpg replaces the first one's record, so both list slots read back
// the later comment.
TEST_F(AlbumStore, TwoEntriesWithOnePathShareTheLaterRecord) {
  album::WriteAlbum(4, {{1, "first", "/p/same.jpg", ""}, {1, "second", "/p/same.jpg", ""}}, File(4));
  const auto read = album::ReadAlbum(4, File(4));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].comment, "second");
  EXPECT_EQ(read[1].comment, "second");
}

// Rewriting with one entry lowers the stored count, so whatever the longer album left beyond that
// count is not read.
TEST_F(AlbumStore, AShorterAlbumHidesTheOldTail) {
  album::WriteAlbum(5, {{1, "a", "/p/a.jpg", ""}, {1, "b", "/p/b.jpg", ""}, {1, "c", "/p/c.jpg", ""}}, File(5));
  album::WriteAlbum(5, {{1, "c", "/p/c.jpg", ""}}, File(5));
  const auto read = album::ReadAlbum(5, File(5));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].path, "/p/c.jpg");
}

// The count is forced to 60 after writing 50 entries, and ReadAlbum still stops at 50.
TEST_F(AlbumStore, ReadsAtMostFiftyEntries) {
  std::vector<AlbumEntry> many;
  for (int i = 0; i < 50; ++i) many.push_back({1, "", QString("/p/%1.jpg").arg(i), ""});
  album::WriteAlbum(6, many, File(6));
  set_album_prof_int(6, "List", "Count", 10, 60, File(6).toLocal8Bit().constData());
  EXPECT_EQ(album::ReadAlbum(6, File(6)).size(), 50u);
}

// V, W and T are the capture folder, the work folder and the tmp folder for record 9 under the
// same log folder. SetUpEdit gives V two captures and a file that is not one, prepares W from V,
// then adds a new capture only in W, as an edit would.
class AlbumFolders : public AlbumStore {
 protected:
  QString V() const { return album::CaptureFolder(LogDir(), 9); }
  QString W() const { return album::WorkFolder(LogDir(), 9); }
  QString T() const { return album::TmpFolder(LogDir()); }
  static void Put(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    test::WriteAll(QDir(folder).filePath(name), bytes);
  }
  void SetUpEdit() {
    Put(V(), "VIDE0001.JPG", "old one");
    Put(V(), "VIDE0002.JPG", "old two");
    Put(V(), "notes.txt", "not a capture");
    album::PrepareWorkFolder(LogDir(), 9);
    Put(W(), "VIDE0003.JPG", "new three");
  }
};

// The lower-case vide0007.jpg is copied, so capture names match in any case, while notes.txt is
// not. CopyCaptures returns 3, the number of captures in V, and overwrites the older copy in W.
TEST_F(AlbumFolders, WorkFolderStartsWithCopiesOfTheCaptures) {
  Put(V(), "vide0007.jpg", "lower case");
  SetUpEdit();
  EXPECT_EQ(test::ReadAll(W() + "/VIDE0001.JPG"), "old one");
  EXPECT_EQ(test::ReadAll(W() + "/vide0007.jpg"), "lower case");
  EXPECT_FALSE(QFileInfo::exists(W() + "/notes.txt"));
  // Copies overwrite what an earlier work folder left.
  Put(V(), "VIDE0001.JPG", "changed");
  EXPECT_EQ(album::CopyCaptures(W(), V()), 3);
  EXPECT_EQ(test::ReadAll(W() + "/VIDE0001.JPG"), "changed");
}

// An empty folder yields VIDE0001.JPG. With 1 and 3 present, the gap at 2 is chosen. Once all 50
// names exist none is left and the result is empty.
TEST_F(AlbumFolders, NextFreeCaptureIsTheLowestMissingNumber) {
  QDir().mkpath(W());
  EXPECT_EQ(album::NextFreeCaptureName(W()), "VIDE0001.JPG");
  Put(W(), "VIDE0001.JPG", "x");
  Put(W(), "VIDE0003.JPG", "x");
  EXPECT_EQ(album::NextFreeCaptureName(W()), "VIDE0002.JPG");
  for (int n = 1; n <= 50; ++n) Put(W(), album::CaptureName(n), "x");
  EXPECT_EQ(album::NextFreeCaptureName(W()), "");
}

// After a commit the capture folder holds the work folder's content, both the copied old captures
// and the new one. Neither the work folder nor the tmp folder remains.
TEST_F(AlbumFolders, CommitPutsTheWorkFolderInPlace) {
  SetUpEdit();
  EXPECT_EQ(album::CommitWorkFolder(LogDir(), 9), album::kCommitted);
  EXPECT_EQ(test::ReadAll(V() + "/VIDE0003.JPG"), "new three");
  EXPECT_EQ(test::ReadAll(V() + "/VIDE0001.JPG"), "old one");
  EXPECT_FALSE(QFileInfo::exists(W()));
  EXPECT_FALSE(QFileInfo::exists(T()));
}

// With no capture folder yet, the work folder simply becomes it.
TEST_F(AlbumFolders, CommitWithoutCaptureFolderMovesTheWorkFolder) {
  album::PrepareWorkFolder(LogDir(), 9);
  Put(W(), "VIDE0001.JPG", "first");
  EXPECT_EQ(album::CommitWorkFolder(LogDir(), 9), album::kCommitted);
  EXPECT_EQ(test::ReadAll(V() + "/VIDE0001.JPG"), "first");
  EXPECT_FALSE(QFileInfo::exists(W()));
}

// rename is wrapped so that only the move of the work folder fails. The commit is then refused and
// the capture folder comes back whole, notes.txt included. The tmp folder is gone and the work
// folder still holds the new capture.
TEST_F(AlbumFolders, FailedMoveOfTheWorkFolderKeepsTheCaptures) {
  SetUpEdit();
  album::FolderOps ops = album::FolderOps::Default();
  const auto rename = ops.rename;
  ops.rename = [&](const QString& from, const QString& to) {
    if (from == W()) return false;  // the work folder cannot be moved
    return rename(from, to);
  };
  EXPECT_EQ(album::CommitWorkFolder(LogDir(), 9, ops), album::kCommitRefused);
  EXPECT_EQ(test::ReadAll(V() + "/VIDE0001.JPG"), "old one");
  EXPECT_EQ(test::ReadAll(V() + "/VIDE0002.JPG"), "old two");
  EXPECT_EQ(test::ReadAll(V() + "/notes.txt"), "not a capture");
  EXPECT_FALSE(QFileInfo::exists(T()));
  EXPECT_TRUE(QFileInfo::exists(W() + "/VIDE0003.JPG"));
}

// Here both the work folder and the tmp folder refuse to move, so the old captures cannot return
// to V. The commit reports kCaptureInTmp, removeTree is never called, and the captures stay
// readable in T.
TEST_F(AlbumFolders, CapturesThatCannotGoBackStayInTmpDir) {
  SetUpEdit();
  album::FolderOps ops = album::FolderOps::Default();
  const auto rename = ops.rename;
  int removed = 0;
  ops.removeTree = [&](const QString&) { return ++removed, true; };
  ops.rename = [&](const QString& from, const QString& to) {
    if (from == W() || from == T()) return false;
    return rename(from, to);
  };
  EXPECT_EQ(album::CommitWorkFolder(LogDir(), 9, ops), album::kCaptureInTmp);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(test::ReadAll(T() + "/VIDE0001.JPG"), "old one");
}

// A tmp folder that exists before the commit makes it refuse, and the file in T and the captures
// in V are both left untouched.
TEST_F(AlbumFolders, ALeftoverTmpDirIsNeverDeleted) {
  SetUpEdit();
  Put(T(), "VIDE0001.JPG", "someone's only copy");
  EXPECT_EQ(album::CommitWorkFolder(LogDir(), 9), album::kCommitRefused);
  EXPECT_EQ(test::ReadAll(T() + "/VIDE0001.JPG"), "someone's only copy");
  EXPECT_EQ(test::ReadAll(V() + "/VIDE0001.JPG"), "old one");
}

// Discarding deletes W only; V still has its three files, notes.txt among them.
TEST_F(AlbumFolders, DiscardRemovesOnlyTheWorkFolder) {
  SetUpEdit();
  album::DiscardWorkFolder(LogDir(), 9);
  EXPECT_FALSE(QFileInfo::exists(W()));
  EXPECT_EQ(QDir(V()).entryList(QDir::Files).size(), 3);
}

class ThumbnailTest : public test::TestFolders {};

// DecodeThumbnail scales into the 117 x 88 box but reports the file's own size in original. An
// undecodable file and a missing one both give an invalid thumbnail.
TEST_F(ThumbnailTest, DecodesAtBoxSizeAndKnowsTheOriginalSize) {
  const QString jpg = InProgram("big.jpg");
  test::MakePicture(jpg, 1600, 1200);
  const album::Thumbnail t = album::DecodeThumbnail(jpg, {117, 88});
  ASSERT_TRUE(t.Valid());
  EXPECT_EQ(t.original, QSize(1600, 1200));
  EXPECT_LE(t.image.width(), 117);
  EXPECT_LE(t.image.height(), 88);
  const QString bmp = InProgram("tall.bmp");
  test::MakePicture(bmp, 300, 400);
  EXPECT_EQ(album::DecodeThumbnail(bmp, {117, 88}).original, QSize(300, 400));
  test::WriteAll(InProgram("broken.jpg"), "not a picture");
  EXPECT_FALSE(album::DecodeThumbnail(InProgram("broken.jpg"), {117, 88}).Valid());
  EXPECT_FALSE(album::DecodeThumbnail(InProgram("missing.jpg"), {117, 88}).Valid());
}

// The cache holds two thumbnails. A repeat request returns the same image, which the equal
// cacheKey shows.
TEST_F(ThumbnailTest, CacheServesRepeatsAndNoticesChangedFiles) {
  album::ThumbnailCache cache(2);
  const QString a = InProgram("a.jpg");
  test::MakePicture(a, 400, 300, Qt::red);
  const album::Thumbnail first = cache.Get(a, {117, 88});
  EXPECT_EQ(cache.Get(a, {117, 88}).image.cacheKey(), first.image.cacheKey());
  // The same file rewritten (other size, later time) decodes again.
  QThread::msleep(20);
  test::MakePicture(a, 300, 400, Qt::blue);
  const album::Thumbnail second = cache.Get(a, {117, 88});
  EXPECT_EQ(second.original, QSize(300, 400));
  EXPECT_GE(QColor(second.image.pixel(10, 10)).blue(), 250);
  // The cache holds its capacity, least recently used out first.
  test::MakePicture(InProgram("b.jpg"), 40, 30);
  test::MakePicture(InProgram("c.jpg"), 40, 30);
  cache.Get(InProgram("b.jpg"), {117, 88});
  cache.Get(InProgram("c.jpg"), {117, 88});
  EXPECT_EQ(cache.Size(), 2);
  EXPECT_FALSE(cache.Get(InProgram("gone.jpg"), {117, 88}).Valid());
}

// The photo is 2000 x 1500 and the Exif thumbnail 160 x 120, both 4:3, so the red camera thumbnail
// is used while original still reports the full size. The cropped 2000 x 1000 picture is 2:1, so
// its 4:3 thumbnail is passed over and the gray picture itself is decoded.
TEST_F(ThumbnailTest, CameraThumbnailStandsInOnlyWhenItShowsTheSameFraming) {
  const QString photo = InProgram("camera.jpg");
  test::MakePicture(photo, 2000, 1500, Qt::gray);
  QImage exif(160, 120, QImage::Format_RGB32);
  exif.fill(Qt::red);
  ASSERT_TRUE(test::AddExifThumbnail(photo, exif));
  EXPECT_EQ(album::ExifThumbnail(photo).size(), QSize(160, 120));
  album::Thumbnail t = album::DecodeThumbnail(photo, {117, 88});
  EXPECT_EQ(t.original, QSize(2000, 1500));
  EXPECT_GT(QColor(t.image.pixel(5, 5)).red(), 200);  // from the camera's thumbnail
  // A picture cropped since: the stored thumbnail no longer matches.
  const QString cropped = InProgram("cropped.jpg");
  test::MakePicture(cropped, 2000, 1000, Qt::gray);
  ASSERT_TRUE(test::AddExifThumbnail(cropped, exif));
  t = album::DecodeThumbnail(cropped, {117, 88});
  EXPECT_LT(QColor(t.image.pixel(5, 5)).red(), 200);
  // Damaged Exif blocks are ignored.
  QByteArray bytes = test::ReadAll(photo);
  // AddExifThumbnail inserts its block at byte 2, and its TIFF header starts at byte 12, after the
  // marker, the length and the six Exif bytes. Each offset here therefore overwrites two bytes
  // inside that block with 0xFF.
  for (int at : {12, 16, 20, 30}) {
    QByteArray damaged = bytes;
    damaged[at] = char(0xFF);
    damaged[at + 1] = char(0xFF);
    test::WriteAll(InProgram("damaged.jpg"), damaged);
    album::ExifThumbnail(InProgram("damaged.jpg"));  // must not crash
  }
  // Forty bytes end inside the Exif block, before the thumbnail data begins, so no image can be
  // read from them.
  test::WriteAll(InProgram("short.jpg"), bytes.left(40));
  EXPECT_TRUE(album::ExifThumbnail(InProgram("short.jpg")).isNull());
}

class MovieFramesTest : public test::TestFolders,
                        public ::testing::WithParamInterface<const char*> {};

// Frames are told apart by brightness through FrameNumberOf. Stepping back from 7 crosses the key
// frame at 5 and must land on 6 and then 4, one frame at a time. ToEnd reaches the last of the 20
// frames, 19; a step forward past it fails and keeps that frame.
TEST_P(MovieFramesTest, StepsThroughTheFrames) {
  const QString path = InProgram(QString("dive.") + GetParam());
  ASSERT_TRUE(test::MakeMovie(path, 64, 48, 20));
  album::MovieFrames movie;
  ASSERT_TRUE(movie.Open(path)) << movie.Error().toStdString();
  EXPECT_EQ(movie.FrameSize(), QSize(64, 48));
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 0);
  EXPECT_FALSE(movie.StepBack());  // nothing before the first frame
  for (int n = 1; n <= 7; ++n) ASSERT_TRUE(movie.StepForward());
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 7);
  // Back over a key frame (every fifth), one frame at a time.
  ASSERT_TRUE(movie.StepBack());
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 6);
  ASSERT_TRUE(movie.StepBack());
  ASSERT_TRUE(movie.StepBack());
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 4);
  ASSERT_TRUE(movie.StepForward());
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 5);
  ASSERT_TRUE(movie.ToEnd());
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 19);
  EXPECT_FALSE(movie.StepForward());
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 19);
  ASSERT_TRUE(movie.StepBack());
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 18);
  ASSERT_TRUE(movie.ToStart());
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 0);
  // At 25 frames per second each frame lasts 40 ms, so 440 ms is 11 * 40.
  ASSERT_TRUE(movie.SeekTo(440));  // frame 11 starts at 440 ms
  EXPECT_EQ(test::FrameNumberOf(movie.Frame()), 11);
}

// Each test runs once for an AVI and once for an MPEG container, which MakeMovie encodes with
// different codecs.
INSTANTIATE_TEST_SUITE_P(Containers, MovieFramesTest, ::testing::Values("avi", "mpg"));

// 4096 bytes of 'x' fail to open and leave a non-empty error. A missing file fails too, and
// FirstMovieFrame gives a null image for the unreadable movie.
TEST_F(ThumbnailTest, UnreadableMovieIsRefused) {
  test::WriteAll(InProgram("fake.avi"), QByteArray(4096, 'x'));
  album::MovieFrames movie;
  EXPECT_FALSE(movie.Open(InProgram("fake.avi")));
  EXPECT_FALSE(movie.Error().isEmpty());
  EXPECT_FALSE(movie.Open(InProgram("none.avi")));
  EXPECT_TRUE(album::FirstMovieFrame(InProgram("fake.avi")).isNull());
}

}  // namespace
