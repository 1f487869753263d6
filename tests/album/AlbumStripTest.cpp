// The album model bound to the strip's controls.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "album/AlbumStrip.h"
#include "album/Thumbnails.h"
#include "profile_library/velm.h"
#include "tests/album/MediaFixtures.h"
#include "tests/support/TestFolders.h"

namespace {

class AlbumStripTest : public test::TestFolders {
 protected:
  TAlbumStrip strip;
  CAlbumIndex& index = strip.AlbumIndex;
  QString Picture(const QString& name, int w, int h) {
    const QString path = InProgram(name);
    test::MakePicture(path, w, h);
    return path;
  }
};

TEST_F(AlbumStripTest, ControlsAreBoundByNumberAndFoundBySender) {
  for (int n : {0, 17, 49}) {
    const QString number = QString::number(n);
    const CAlbumClip& c = index.Clips[n];
    EXPECT_EQ(c.Panel->objectName(), "AlbPanel" + number);
    EXPECT_EQ(c.Image->objectName(), "AlbImage" + number);
    EXPECT_EQ(c.ComLabel->objectName(), "AlbComLabel" + number);
    EXPECT_EQ(c.PaintBox->objectName(), "AlbPaintBox" + number);
    EXPECT_EQ(c.Button->objectName(), "AlbButton" + number);
    for (const QObject* control : {static_cast<const QObject*>(c.Panel), static_cast<const QObject*>(c.Image),
                                   static_cast<const QObject*>(c.ComLabel), static_cast<const QObject*>(c.PaintBox),
                                   static_cast<const QObject*>(c.Button)}) {
      EXPECT_EQ(index.IndexOfControl(control), n);
    }
  }
  EXPECT_EQ(index.IndexOfControl(&strip), -11);
  EXPECT_EQ(index.AttachControls(50, nullptr, nullptr, nullptr, nullptr, nullptr), -52);
  // Position 4 sits in the second column of the second row.
  EXPECT_EQ(index.Clips[4].Panel->geometry(), QRect(149, 136, 130, 115));
  EXPECT_EQ(index.Clips[4].Button->geometry(), QRect(149, 48, 130, 25));
}

// Pictures without a camera thumbnail are decoded in the background: the
// strip is laid out at once from the pictures' sizes and filled in when
// they are ready; what arrives for a record no longer shown lands nowhere,
// and a picture that cannot be decoded shows the placeholder.
TEST_F(AlbumStripTest, ThumbnailsAreFilledInAsTheyAreDecoded) {
  album::SharedThumbnails().Clear();
  const QString wide = Picture("wide.jpg", 400, 200);
  const QString tall = Picture("tall.jpg", 300, 400);
  const QString broken = InProgram("broken.jpg");
  {
    // A JPEG header that tells the picture's size (its frame marker), and
    // then nothing to decode.
    QFile full(wide), cut(broken);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    const QByteArray bytes = full.readAll();
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    cut.write(bytes.left(frame + 19));
  }
  index.Show(7, ProgramFolder(), {{1, "Wide", wide, ""}, {1, "Tall", tall, ""}, {1, "Broken", broken, ""}});
  EXPECT_EQ(index.Count, 3);
  EXPECT_EQ(index.Clips[0].Image->geometry(), QRect(6, 6, 117, 58));
  EXPECT_EQ(index.Clips[1].Image->geometry(), QRect(31, 6, 66, 88));
  index.WaitForThumbnails();
  EXPECT_EQ(index.Clips[0].Image->pixmap().size(), QSize(117, 58));
  EXPECT_EQ(index.Clips[1].Image->pixmap().size(), QSize(66, 88));
  EXPECT_EQ(index.Clips[2].Image->pixmap().toImage(), CAlbumIndex::UnfindBitmap().toImage());
  for (const CAlbumClip& c : index.Clips) EXPECT_TRUE(c.Pending.isEmpty());

  // Another record shown before the first one's thumbnails are in.
  album::SharedThumbnails().Clear();
  index.Show(7, ProgramFolder(), {{1, "Wide", wide, ""}, {1, "Tall", tall, ""}});
  index.Show(8, ProgramFolder(), {{1, "Tall", tall, ""}});
  index.WaitForThumbnails();
  EXPECT_EQ(index.Count, 1);
  EXPECT_EQ(index.Clips[0].Image->pixmap().size(), QSize(66, 88));
  EXPECT_TRUE(index.Clips[1].Image->pixmap().isNull());
  EXPECT_TRUE(index.Clips[1].Image->isHidden());
}

TEST_F(AlbumStripTest, SetClipShowsPicturesAndPlaceholdersAndCountsEveryEntry) {
  index.Show(7, ProgramFolder(), {});
  const QString tall = Picture("tall.jpg", 300, 400);
  EXPECT_EQ(index.SetClip(0, {1, "Tall", tall, ""}), 0);
  EXPECT_EQ(index.Clips[0].Image->geometry(), QRect(31, 6, 66, 88));
  EXPECT_EQ(index.Clips[0].ComLabel->text(), "Tall");
  EXPECT_EQ(index.Clips[0].Button->text(), "Tall");
  EXPECT_EQ(index.Clips[0].PaintBox->toolTip(), tall);
  EXPECT_FALSE(index.Clips[0].Panel->isHidden());

  // A missing picture keeps its entry and shows the placeholder.
  EXPECT_EQ(index.SetClip(1, {1, "Gone", InProgram("gone.jpg"), ""}), -11);
  EXPECT_EQ(index.Clips[1].Image->pixmap().size(), QSize(117, 88));
  EXPECT_EQ(index.Clips[1].Image->pixmap().toImage(), CAlbumIndex::UnfindBitmap().toImage());

  // A movie: its capture is the thumbnail; a missing capture or movie file.
  QDir().mkpath(album::CaptureFolder(ProgramFolder(), 7));
  test::MakePicture(album::CapturePath(ProgramFolder(), 7, "VIDE0001.JPG"), 117, 88);
  const QString movie = InProgram("dive.avi");
  ASSERT_TRUE(test::MakeMovie(movie));
  EXPECT_EQ(index.SetClip(2, {2, "Manta", movie, "VIDE0001.JPG"}), 0);
  EXPECT_EQ(index.SetClip(3, {2, "No capture", movie, "VIDE0009.JPG"}), -70);
  EXPECT_EQ(index.SetClip(4, {2, "No movie", InProgram("gone.avi"), "VIDE0001.JPG"}), -11);
  EXPECT_EQ(index.SetClip(50, {1, "", tall, ""}), -52);
  EXPECT_EQ(index.Count, 5);

  // What goes back to the file: the capture name is kept even when missing.
  const auto entries = index.Entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[3], (album::AlbumEntry{2, "No capture", movie, "VIDE0009.JPG"}));
  EXPECT_EQ(entries[1].path, InProgram("gone.jpg"));

  index.Clear();
  EXPECT_EQ(index.Count, 0);
  EXPECT_TRUE(index.Clips[0].Panel->isHidden());
  EXPECT_TRUE(index.Clips[0].Button->text().isEmpty());
  EXPECT_EQ(index.Clips[0].Image->geometry(), QRect(6, 6, 117, 88));
  EXPECT_EQ(index.Id, 7);
}

TEST_F(AlbumStripTest, MoveClipCarriesTheWholeContent) {
  std::vector<album::AlbumEntry> entries;
  for (int i = 0; i < 8; ++i) entries.push_back({1, QString("e%1").arg(i), InProgram(QString("p%1.jpg").arg(i)), ""});
  test::MakePicture(entries[5].path, 300, 400);  // only 5 exists: narrow thumbnail
  index.Show(1, ProgramFolder(), entries);
  index.MoveClip(5, 2);
  QStringList order;
  for (int p = 0; p < 8; ++p) order << index.Clips[p].ComLabel->text();
  EXPECT_EQ(order.join(','), "e0,e1,e5,e2,e3,e4,e6,e7");
  EXPECT_EQ(index.Clips[2].Path, entries[5].path);
  EXPECT_EQ(index.Clips[2].Image->geometry(), QRect(31, 6, 66, 88));
  EXPECT_EQ(index.Clips[3].Image->geometry(), QRect(6, 6, 117, 88));
  EXPECT_EQ(index.Clips[2].Button->toolTip(), entries[5].path);
  EXPECT_EQ(index.Count, 8);
}

TEST_F(AlbumStripTest, DisplayModeSizesTheShownAreaAndIsStored) {
  QDir().mkpath(InProgram("USERCONF"));
  std::vector<album::AlbumEntry> three(3, {1, "", "/none.jpg", ""});
  index.Show(1, ProgramFolder(), three);
  index.SetDisplayMode(2);
  EXPECT_FALSE(strip.AlbThubPanel->isHidden());
  EXPECT_TRUE(strip.AlbComPanel->isHidden());
  EXPECT_EQ(strip.height(), 2 * 122 + 25);
  EXPECT_EQ(get_uconf_int("Album", "Mode", 10), 2);
  index.SetDisplayMode(1);
  EXPECT_TRUE(strip.AlbThubPanel->isHidden());
  EXPECT_EQ(strip.height(), 2 * 32 + 25);
  EXPECT_EQ(get_uconf_int("Album", "Mode", 10), 1);
  // An empty album still reserves one row.
  index.Show(1, ProgramFolder(), {});
  index.SetDisplayMode(2);
  EXPECT_EQ(strip.height(), 122 + 25);
}

TEST_F(AlbumStripTest, ClipDataCutsTheCommentAndRefusesOtherPositions) {
  index.Show(1, ProgramFolder(), {{1, "short", "/a.jpg", ""}});
  index.Clips[0].ComLabel->setText("a comment of more than twenty");
  album::AlbumEntry entry;
  EXPECT_EQ(index.GetClipData(0, entry), 0);
  EXPECT_EQ(entry.comment, "a comment of more th");
  EXPECT_EQ(index.GetClipData(50, entry), -52);
  EXPECT_FALSE(index.ShowClipControls(-1));
}

}  // namespace
