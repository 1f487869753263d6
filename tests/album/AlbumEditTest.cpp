// The editor's album rules without a display, the scripted edits of a
// record's album, and the viewers' window sizes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "album/AlbumEdit.h"
#include "album/ViewerSizing.h"
#include "tests/album/MediaFixtures.h"
#include "tests/support/TestFolders.h"

namespace {

// A model of count kind 1 entries, commented c0, c1, ..., with paths /p/0.jpg, /p/1.jpg, ... that
// need not exist.
album::AlbumEditModel ModelOf(int count) {
  album::AlbumEditModel m;
  for (int i = 0; i < count; ++i) m.AddEntry(i, 1, QString("c%1").arg(i), QString("/p/%1.jpg").arg(i), "");
  return m;
}

// Capacity is 50: with 48 entries three more do not fit but two do, and AppendFiles returns the
// indices the files took.
TEST(AlbumEditModel, RoomForFilesAndPositionsInRange) {
  album::AlbumEditModel m = ModelOf(48);
  EXPECT_FALSE(m.HasRoomFor(3));
  EXPECT_TRUE(m.HasRoomFor(2));
  // .JPEG in capitals is taken like .jpg.
  EXPECT_EQ(m.AppendFiles({"/n/a.jpg", "/n/b.JPEG"}), (std::vector<int>{48, 49}));
  EXPECT_EQ(m.Count, 50);
  // Index 50 is past the last slot and -1 is before the first; both are refused without changing
  // Count.
  EXPECT_EQ(m.AddEntry(50, 1, "", "/p/x.jpg", ""), album::kOutOfRange);
  EXPECT_EQ(m.AddEntry(-1, 1, "", "/p/x.jpg", ""), album::kOutOfRange);
  EXPECT_EQ(m.Count, 50);
}

// The skipped .png takes no index, so b.jpg lands at 2 and the movie at 3. The model leaves the
// capture name empty, while the dialog makes one at once.
TEST(AlbumEditModel, SkipsOtherKindsAndTakesMovieExtensionsInAnyCase) {
  album::AlbumEditModel m = ModelOf(1);
  EXPECT_EQ(m.AppendFiles({"/n/a.jpg", "/n/skip.png", "/n/b.jpg", "/n/film.MPG"}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m.Paths[2], "/n/b.jpg");
  EXPECT_EQ(m.Kinds[3], album::kMovie);
  EXPECT_TRUE(m.Captures[3].isEmpty());
}

// Deleting moves the following entries down one and clears the slot freed at the end; deleting the
// last entry makes the one before it current.
TEST(AlbumEditModel, DeleteShowsTheFollowingOrPreviousEntry) {
  album::AlbumEditModel only = ModelOf(1);
  EXPECT_TRUE(only.DeleteCurrent());
  EXPECT_EQ(only.Count, 0);
  EXPECT_EQ(only.Current, 0);
  // The freed slot is cleared to an empty path and kind 0.
  EXPECT_TRUE(only.Paths[0].isEmpty());
  EXPECT_EQ(only.Kinds[0], 0);
  EXPECT_FALSE(only.DeleteCurrent());  // empty album

  album::AlbumEditModel three = ModelOf(3);
  three.Current = 1;
  three.DeleteCurrent();
  EXPECT_EQ(three.Count, 2);
  EXPECT_EQ(three.Current, 1);
  EXPECT_EQ(three.Paths[1], "/p/2.jpg");
  EXPECT_EQ(three.Comments[1], "c2");
  EXPECT_TRUE(three.Paths[2].isEmpty());

  three.Current = 1;  // now the last entry
  three.DeleteCurrent();
  EXPECT_EQ(three.Current, 0);
  EXPECT_EQ(three.Entries().size(), 1u);
}

// Runs the file-level album edits with the program folder as the log-book folder; Album reads back
// the album file of one record ID.
class ScriptedEdit : public test::TestFolders {
 protected:
  QString LogDir() const { return ProgramFolder(); }
  std::vector<album::AlbumEntry> Album(int id) const {
    return album::ReadAlbum(id, album::AlbumFilePath(LogDir(), id));
  }
};

TEST_F(ScriptedEdit, AppendsPicturesAndMoviesWithTheirCaptures) {
  const QString pic = InProgram("reef.jpg");
  test::MakePicture(pic, 400, 300);
  const QString movie = InProgram("manta.avi");
  ASSERT_TRUE(test::MakeMovie(movie, 160, 120, 10));
  // AppendToAlbum returns 0 on success.
  ASSERT_EQ(album::AppendToAlbum(LogDir(), 12, pic, "Reef"), 0);
  // A capture left by an entry deleted earlier keeps its number.
  QDir().mkpath(album::CaptureFolder(LogDir(), 12));
  test::WriteAll(album::CapturePath(LogDir(), 12, "VIDE0001.JPG"), "kept");
  // The 25-character comment is stored cut to its first 20 characters, "Manta passing by the".
  ASSERT_EQ(album::AppendToAlbum(LogDir(), 12, movie, "Manta passing by the reef"), 0);

  const auto entries = Album(12);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (album::AlbumEntry{1, "Reef", pic, ""}));
  EXPECT_EQ(entries[1].kind, 2);
  EXPECT_EQ(entries[1].comment, "Manta passing by the");
  // VIDE0001.JPG already exists, so the new capture is VIDE0002.JPG, 117x88 and taken from frame
  // 0.
  EXPECT_EQ(entries[1].capture, "VIDE0002.JPG");
  const QImage capture(album::CapturePath(LogDir(), 12, "VIDE0002.JPG"));
  EXPECT_EQ(capture.size(), QSize(117, 88));
  EXPECT_EQ(test::FrameNumberOf(capture), 0);
  EXPECT_EQ(test::ReadAll(album::CapturePath(LogDir(), 12, "VIDE0001.JPG")), "kept");
  // The working folder of record 12 and the temporary folder are both gone after the edit.
  EXPECT_FALSE(QFileInfo::exists(album::WorkFolder(LogDir(), 12)));
  EXPECT_FALSE(QFileInfo::exists(album::TmpFolder(LogDir())));
}

TEST_F(ScriptedEdit, RefusesOtherKindsFullAlbumsAndUnreadableMovies) {
  test::MakePicture(InProgram("a.png"), 10, 10);
  EXPECT_EQ(album::AppendToAlbum(LogDir(), 3, InProgram("a.png"), ""), album::kUnknownKind);
  test::WriteAll(InProgram("broken.avi"), "no movie");
  EXPECT_EQ(album::AppendToAlbum(LogDir(), 3, InProgram("broken.avi"), ""), album::kMovieUnreadable);
  // Each refused append leaves the album unwritten, so record 3 still reads as empty.
  EXPECT_TRUE(Album(3).empty());
  std::vector<album::AlbumEntry> full;
  for (int i = 0; i < 50; ++i) full.push_back({1, "", QString("/p/%1.jpg").arg(i), ""});
  album::WriteAlbum(3, full, album::AlbumFilePath(LogDir(), 3));
  test::MakePicture(InProgram("b.jpg"), 10, 10);
  // At 50 entries the append is refused with kAlbumFull, and the album keeps its 50 entries.
  EXPECT_EQ(album::AppendToAlbum(LogDir(), 3, InProgram("b.jpg"), ""), album::kAlbumFull);
  EXPECT_EQ(Album(3).size(), 50u);

  // An album file that cannot be written is a failure, not a success.
  QDir().mkpath(album::AlbumFilePath(LogDir(), 5));
  // The folder made at the album file's path is what blocks writing, and AppendToAlbum reports it
  // as kAlbumNotSaved.
  EXPECT_FALSE(album::WriteAlbum(5, {{1, "a", "/p/a.jpg", ""}}, album::AlbumFilePath(LogDir(), 5)));
  EXPECT_EQ(album::AppendToAlbum(LogDir(), 5, InProgram("b.jpg"), ""), album::kAlbumNotSaved);
}

// Positions count from 1. With three entries, 0 and 4 are kNoEntry, and removing 2 takes out the
// movie but leaves its capture file.
TEST_F(ScriptedEdit, RemovesOneEntryAndKeepsItsCapture) {
  album::WriteAlbum(4, {{1, "a", "/p/a.jpg", ""}, {2, "m", "/p/m.avi", "VIDE0001.JPG"}, {1, "c", "/p/c.jpg", ""}},
                    album::AlbumFilePath(LogDir(), 4));
  QDir().mkpath(album::CaptureFolder(LogDir(), 4));
  test::WriteAll(album::CapturePath(LogDir(), 4, "VIDE0001.JPG"), "frame");
  EXPECT_EQ(album::RemoveFromAlbum(LogDir(), 4, 4), album::kNoEntry);
  EXPECT_EQ(album::RemoveFromAlbum(LogDir(), 4, 0), album::kNoEntry);
  ASSERT_EQ(album::RemoveFromAlbum(LogDir(), 4, 2), 0);
  const auto entries = Album(4);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].path, "/p/c.jpg");
  EXPECT_EQ(test::ReadAll(album::CapturePath(LogDir(), 4, "VIDE0001.JPG")), "frame");
}

// The expectations take, for each side, the smallest of the picture, the screen less the frame
// (1016x738 here) and, on a resize, the client size. On show, the client size does not count.
TEST(ViewerSizing, PictureWindowFitsPictureAndScreen) {
  const QSize screen(1024, 768);
  const QSize frame(8, 30);
  const struct {
    QSize picture, client;
    bool showing;
    QSize expected;
  } cases[] = {
      // Larger than the screen: the window is the screen, scroll bars do the rest.
      {{2000, 1500}, {300, 200}, true, {1024 - 8, 768 - 30}},
      // Small: exactly the picture.
      {{100, 80}, {300, 200}, true, {100, 80}},
      // Enlarged by the user: snaps back to the picture.
      {{100, 80}, {400, 300}, false, {100, 80}},
      // Made smaller than the picture: allowed.
      {{100, 80}, {60, 50}, false, {60, 50}},
      // A large picture's window can be made smaller, never larger than the screen.
      {{2000, 1500}, {500, 400}, false, {500, 400}},
      {{2000, 1500}, {1100, 900}, false, {1024 - 8, 768 - 30}},
      // Picture plus frame reach the screen's height exactly.
      {{100, 738}, {100, 100}, true, {100, 738}},
      {{100, 739}, {100, 100}, true, {100, 738}},
  };
  // The streamed text names a failing case by its picture size and by show or resize.
  for (const auto& c : cases) {
    EXPECT_EQ(album::PictureClientSize(screen, frame, c.picture, c.client, c.showing), c.expected)
        << c.picture.width() << "x" << c.picture.height() << (c.showing ? " show" : " resize");
  }
}

// The panel is the movie plus 2 in each dimension, and the client is 42 higher for the controls
// and never narrower than 179. So 160x120 gives 179x164, and 320x240 gives 322x284.
TEST(ViewerSizing, MovieWindowIsAtLeastAsWideAsItsControls) {
  EXPECT_EQ(album::MovieClientSize({160, 120}), QSize(179, 122 + 42));
  EXPECT_EQ(album::MovieClientSize({320, 240}), QSize(322, 242 + 42));
  EXPECT_EQ(album::MoviePanelSize({320, 240}), QSize(322, 242));
}

}  // namespace
