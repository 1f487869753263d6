// The picture and movie viewers' window sizes and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "album/Moviedispunit.h"
#include "album/Picdispunit.h"
#include "tests/album/MediaFixtures.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

class ViewersTest : public test::TestFolders {
 protected:
  test::ScriptedUi ui;
};

// On a 1024 x 768 screen a 100 x 80 picture opens at its own size. A larger resize snaps back to
// that size, a smaller one is kept, and Escape closes the window.
TEST_F(ViewersTest, SmallPictureGetsItsOwnSizeAndSnapsBack) {
  test::MakePicture(InProgram("small.bmp"), 100, 80);
  TPicDispForm form;
  ASSERT_TRUE(form.LoadPicture(InProgram("small.bmp")));
  form.SetScreenSize({1024, 768});
  form.show();
  EXPECT_EQ(form.size(), QSize(100, 80));
  form.resize(300, 200);
  EXPECT_EQ(form.size(), QSize(100, 80));
  form.resize(60, 50);
  EXPECT_EQ(form.size(), QSize(60, 50));
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

// A 2000 x 1500 picture makes the window's frame fill the 1024 x 768 screen while the image keeps
// its full size, so both scroll bars get a range. Return closes the window.
TEST_F(ViewersTest, LargePictureFillsTheScreenAndScrolls) {
  test::MakePicture(InProgram("large.jpg"), 2000, 1500);
  TPicDispForm form;
  ASSERT_TRUE(form.LoadPicture(InProgram("large.jpg")));
  form.SetScreenSize({1024, 768});
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.frameGeometry().size(), QSize(1024, 768));
  EXPECT_EQ(form.Image->size(), QSize(2000, 1500));
  auto* scroll = form.findChild<QScrollArea*>();
  EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_FALSE(form.isVisible());
}

// For the 160 x 120 movie the play panel is frame + 2 each way, 162 x 122, while the window is 179
// wide and 42 taller than the panel. The 320 x 240 movie's window is frame + 2 by frame + 2 + 42.
TEST_F(ViewersTest, MovieWindowFitsTheFramesAndThePlayerButtons) {
  ASSERT_TRUE(test::MakeMovie(InProgram("small.avi"), 160, 120, 10));
  TMovieDispForm form;
  form.MovieFile = InProgram("small.avi");
  ASSERT_TRUE(form.OpenMovie());
  EXPECT_EQ(form.size(), QSize(179, 122 + 42));
  EXPECT_EQ(form.PlayPanel->size(), QSize(162, 122));

  ASSERT_TRUE(test::MakeMovie(InProgram("wide.mpg"), 320, 240, 25));
  TMovieDispForm wide;
  wide.MovieFile = InProgram("wide.mpg");
  ASSERT_TRUE(wide.OpenMovie());
  EXPECT_EQ(wide.size(), QSize(322, 242 + 42));
}

// Opening fails with exactly one error message, and its text is not empty.
TEST_F(ViewersTest, UnreadableMovieShowsTheDecodersReason) {
  test::WriteAll(InProgram("bad.avi"), "not a movie at all");
  TMovieDispForm form;
  form.MovieFile = InProgram("bad.avi");
  EXPECT_FALSE(form.OpenMovie());
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Error);
  EXPECT_FALSE(ui.Messages()[0].text.isEmpty());
}

}  // namespace
