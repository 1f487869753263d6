// The album editor driven through its buttons, with scripted file dialogs
// and message boxes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "album/Albeditunit.h"
#include "tests/album/MediaFixtures.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

// Each test gets a fresh dialog whose working folder is "VELM0001.WOK" in the test's program
// folder, created before the dialog is built.
class AlbEditDlgTest : public test::TestFolders {
 protected:
  void SetUp() override {
    test::TestFolders::SetUp();
    work = InProgram("VELM0001.WOK");
    QDir().mkpath(work);
    dlg = std::make_unique<TAlbEditDlg>();
    dlg->WorkDir = work;
  }
  // Makes a real 40x30 picture so the dialog can load it, and returns its path.
  QString Picture(const QString& name) {
    const QString path = InProgram(name);
    test::MakePicture(path, 40, 30);
    return path;
  }
  // Adds kind 1 entries with paths under /p that need not exist, then shows the dialog.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) dlg->AddEntry(i, 1, "", QString("/p/%1.jpg").arg(i), "");
    dlg->show();
  }
  void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

  // Answers file dialogs and message boxes from queued values and records what was shown.
  test::ScriptedUi ui;
  QString work;
  std::unique_ptr<TAlbEditDlg> dlg;
};

// 48 entries plus three chosen files would pass 50, so warning 1992 comes and nothing is added;
// two files fit and land at 48 and 49.
TEST_F(AlbEditDlgTest, TooManyFilesAreRefusedAndAFittingChoiceAdded) {
  Fill(48);
  ui.QueueFileNames({Picture("a.jpg"), Picture("b.jpg"), Picture("c.jpg")});
  Click(dlg->New);
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1992});
  EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Warning);
  EXPECT_EQ(dlg->Album.Count, 48);
  EXPECT_EQ(dlg->Album.Current, 47);
  // Clear drops the recorded messages, so the later checks see only what follows.
  ui.Clear();
  // Both pictures already exist from the first attempt.
  ui.QueueFileNames({InProgram("a.jpg"), InProgram("b.jpg")});
  Click(dlg->New);
  EXPECT_TRUE(ui.MessageIds().empty());
  EXPECT_EQ(dlg->Album.Count, 50);
  EXPECT_EQ(dlg->Album.Current, 48);  // the first one added shows
  EXPECT_EQ(dlg->FilePathEdit->text(), InProgram("a.jpg"));
  // Full: the dialog does not even open.
  Click(dlg->New);
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1992});
  // After the refusal at 50 entries, the first entry is the current one.
  EXPECT_EQ(dlg->Album.Current, 0);
  // The filter the dialog offered.
  EXPECT_EQ(ui.LastFilter(),
            "Image file (*.bmp *.jpeg *.jpg *.avi);;JPEG file (*.jpeg *.jpg);;Bitmap file (*.bmp);;Movie file (*.avi)");
}

// The .png is skipped, leaving three entries. VIDE0001.JPG already in the working folder keeps its
// content, so the movie's capture takes the next free number, VIDE0002.JPG, made from frame 0.
TEST_F(AlbEditDlgTest, OtherKindsAreSkippedAndMoviesGetTheirCaptureAtOnce) {
  Fill(0);
  test::WriteAll(work + "/VIDE0001.JPG", "left by a deleted movie");
  ASSERT_TRUE(test::MakeMovie(InProgram("film.MPG"), 64, 48, 20));
  ui.QueueFileNames({Picture("a.jpg"), Picture("skip.png"), Picture("b.jpg"), InProgram("film.MPG")});
  Click(dlg->New);
  ASSERT_EQ(dlg->Album.Count, 3);
  EXPECT_EQ(dlg->Album.Paths[1], InProgram("b.jpg"));
  EXPECT_EQ(dlg->Album.Kinds[2], 2);
  EXPECT_EQ(dlg->Album.Captures[2], "VIDE0002.JPG");
  EXPECT_EQ(test::FrameNumberOf(QImage(work + "/VIDE0002.JPG")), 0);
  EXPECT_EQ(test::ReadAll(work + "/VIDE0001.JPG"), "left by a deleted movie");
  // Stepping to the movie shows its capture and its movie controls.
  Click(dlg->DownSpeedButton);
  Click(dlg->DownSpeedButton);
  EXPECT_EQ(dlg->Album.Current, 2);
  EXPECT_TRUE(dlg->MovieReady);
  EXPECT_FALSE(dlg->MovieShowButton->isHidden());
}

// When every chosen file is skipped, the count stays and the last entry becomes current.
TEST_F(AlbEditDlgTest, AnAddOfOnlySkippedFilesShowsTheLastEntry) {
  Fill(2);
  ui.QueueFileNames({Picture("skip.png")});
  Click(dlg->New);
  EXPECT_EQ(dlg->Album.Count, 2);
  EXPECT_EQ(dlg->Album.Current, 1);
  // Delete now removes the entry shown, which is the last one.
  Click(dlg->DeleteButton);
  EXPECT_EQ(dlg->Album.Count, 1);
  EXPECT_EQ(dlg->Album.Paths[0], "/p/0.jpg");
}

// Answering No keeps all three entries; the question is text 1501 under caption 46, with Yes and
// No buttons.
TEST_F(AlbEditDlgTest, DeleteAsksAndShowsTheFollowingEntry) {
  Fill(3);
  Click(dlg->DownSpeedButton);
  ui.QueueAnswer(os::IdNo);
  Click(dlg->DeleteButton);
  EXPECT_EQ(dlg->Album.Count, 3);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].textId, 1501);
  EXPECT_EQ(ui.Messages()[0].captionId, 46);
  EXPECT_EQ(ui.Messages()[0].buttons, os::MsgButtons::YesNo);
  Click(dlg->DeleteButton);  // answered Yes
  // Entry 1 is removed and the following one moves into its place, so Current stays 1 and shows
  // /p/2.jpg.
  EXPECT_EQ(dlg->Album.Count, 2);
  EXPECT_EQ(dlg->Album.Current, 1);
  EXPECT_EQ(dlg->FilePathEdit->text(), "/p/2.jpg");
}

TEST_F(AlbEditDlgTest, DeletingTheOnlyEntryLeavesAnEmptyAlbum) {
  dlg->AddEntry(0, 1, "only", Picture("only.jpg"), "");
  dlg->show();
  // The entry's real picture is loaded, so a null pixmap afterwards shows that the delete reached
  // the display.
  EXPECT_FALSE(dlg->Image->pixmap().isNull());
  Click(dlg->DeleteButton);
  EXPECT_EQ(dlg->Album.Count, 0);
  EXPECT_EQ(dlg->Album.Current, 0);
  EXPECT_TRUE(dlg->Image->pixmap().isNull());
  EXPECT_TRUE(dlg->FilePathEdit->text().isEmpty());
  ui.Clear();
  // On an empty album, the delete button shows message 1840 alone, without the 1501 question.
  Click(dlg->DeleteButton);
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1840});
}

// The movie has 20 frames, numbered 0 to 19. Four steps and one back show frame 3, Next shows the
// last frame and Prev the first.
TEST_F(AlbEditDlgTest, ACapturedFrameBecomesTheMoviesCaptureWhenLeavingIt) {
  ASSERT_TRUE(test::MakeMovie(InProgram("dive.avi"), 64, 48, 20));
  Fill(0);
  ui.QueueFileNames({InProgram("dive.avi")});
  Click(dlg->New);
  ASSERT_EQ(dlg->Album.Captures[0], "VIDE0001.JPG");
  Click(dlg->MovieShowButton);
  EXPECT_EQ(dlg->height(), TAlbEditDlg::kExpandedHeight);
  EXPECT_TRUE(dlg->CaptureButton->isEnabled());
  for (int i = 0; i < 4; ++i) Click(dlg->StepButton);
  Click(dlg->BackButton);
  EXPECT_EQ(test::FrameNumberOf(dlg->PlayImage->pixmap().toImage()), 3);
  Click(dlg->CaptureButton);
  // Not yet written: the capture changes when the entry is left.
  EXPECT_EQ(test::FrameNumberOf(QImage(work + "/VIDE0001.JPG")), 0);
  // Stepping down leaves the entry, which writes the captured frame 3 over VIDE0001.JPG.
  Click(dlg->DownSpeedButton);
  EXPECT_EQ(test::FrameNumberOf(QImage(work + "/VIDE0001.JPG")), 3);
  Click(dlg->NextButton);
  EXPECT_EQ(test::FrameNumberOf(dlg->PlayImage->pixmap().toImage()), 19);
  Click(dlg->PrevButton);
  EXPECT_EQ(test::FrameNumberOf(dlg->PlayImage->pixmap().toImage()), 0);
  Click(dlg->MovieShowButton);
  EXPECT_EQ(dlg->height(), TAlbEditDlg::kCollapsedHeight);
}

// Capture stays disabled while playing. After Stop it is enabled again within five seconds, and
// the shown frame is one of the movie's 75.
TEST_F(AlbEditDlgTest, PlayingDisablesCaptureAndStoppingGrabsTheFrame) {
  ASSERT_TRUE(test::MakeMovie(InProgram("long.avi"), 64, 48, 75));
  dlg->AddEntry(0, 2, "", InProgram("long.avi"), "");
  dlg->show();
  Click(dlg->MovieShowButton);
  Click(dlg->PlayButton);
  EXPECT_FALSE(dlg->CaptureButton->isEnabled());
  QTest::qWait(600);
  Click(dlg->StopButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->CaptureButton->isEnabled(); }, 5000));
  // A frame of the movie is shown where the player stopped.
  const int frame = test::FrameNumberOf(dlg->PlayImage->pixmap().toImage());
  EXPECT_GE(frame, 0);
  EXPECT_LT(frame, 75);
}

// Moving up stores the comment cut to 20 characters, "A comment that is fa". OK also stores the
// shown entry's comment and accepts the dialog; Help then asks for context 3019.
TEST_F(AlbEditDlgTest, OkStoresTheCommentAndUpStepsBack) {
  Fill(2);
  Click(dlg->DownSpeedButton);
  QTest::keyClicks(dlg->CommentEdit, "A comment that is far too long");
  Click(dlg->UpSpeedButton);
  EXPECT_EQ(dlg->Album.Comments[1], "A comment that is fa");
  EXPECT_EQ(dlg->Album.Current, 0);
  QTest::keyClicks(dlg->CommentEdit, "first");
  Click(dlg->OKButton);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(dlg->Album.Comments[0], "first");
  Click(dlg->HelpButton);
  EXPECT_EQ(ui.HelpContexts(), std::vector<int>{3019});
}

// A missing picture and a missing movie both show a 117x88 placeholder, and the movie's controls
// stay hidden.
TEST_F(AlbEditDlgTest, MissingFilesShowThePlaceholder) {
  dlg->AddEntry(0, 1, "", InProgram("gone.jpg"), "");
  dlg->AddEntry(1, 2, "", InProgram("gone.avi"), "VIDE0004.JPG");
  dlg->show();
  EXPECT_EQ(dlg->Image->pixmap().size(), QSize(117, 88));
  Click(dlg->DownSpeedButton);
  EXPECT_EQ(dlg->Image->pixmap().size(), QSize(117, 88));
  EXPECT_TRUE(dlg->MovieShowButton->isHidden());
  // The placeholder never becomes a capture file.
  Click(dlg->OKButton);
  EXPECT_FALSE(QFileInfo::exists(work + "/VIDE0004.JPG"));
}

}  // namespace
