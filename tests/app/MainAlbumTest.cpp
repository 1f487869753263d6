// The album strip in the main window: loading with the current record,
// the display mode, opening entries, reordering and the album edit command.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "album/Albeditunit.h"
#include "album/AlbumStrip.h"
#include "album/Moviedispunit.h"
#include "album/Picdispunit.h"
#include "app/DetailPanel.h"
#include "app/Mainunit.h"
#include "profile_library/velm.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/album/MediaFixtures.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

// Start creates the data module, stores the album mode, appends records with IDs 1 up to records,
// moves to the first and shows the main window. Store and Stored write and read a record's album
// file in the data module's log folder.
class MainAlbumTest : public test::TestFolders {
 protected:
  void Start(int records, int storedMode = 2) {
    dm_ = std::make_unique<TVelmDataModule>();
    ASSERT_EQ(dm_->VelmDataModuleCreate(), 0);
    set_uconf_int("Album", "Mode", 10, storedMode);
    for (int id = 1; id <= records; ++id) {
      JournalRecord r;
      r.ID = id;
      r.Mode = 1;
      journal::AppendRecord(dm_->LogTable, r);
    }
    dm_->LogTable.First();
    form_ = std::make_unique<TMainForm>();
    form_->show();
  }
  // The form is released before the data module, the reverse of the order Start made them in.
  void TearDown() override {
    form_.reset();
    dm_.reset();
    test::TestFolders::TearDown();
  }
  QString LogDir() const { return dm_->LogBookFolder; }
  QString Picture(const QString& name, int w = 400, int h = 300) {
    const QString path = InProgram(name);
    test::MakePicture(path, w, h);
    return path;
  }
  std::vector<album::AlbumEntry> Stored(int id) { return album::ReadAlbum(id, album::AlbumFilePath(LogDir(), id)); }
  void Store(int id, const std::vector<album::AlbumEntry>& entries) {
    album::WriteAlbum(id, entries, album::AlbumFilePath(LogDir(), id));
  }
  TAlbumStrip* Strip() { return form_->AlbumStrip(); }
  CAlbumIndex& Index() { return Strip()->AlbumIndex; }
  QStringList Comments() {
    QStringList c;
    for (int p = 0; p < Index().Count; ++p) c << Index().Clips[p].ComLabel->text();
    return c;
  }

  test::ScriptedUi ui_;
  std::unique_ptr<TVelmDataModule> dm_;
  std::unique_ptr<TMainForm> form_;
};

// The strip and the detail panel share the scrolling box's widget. The strip's top lies at or
// below the panel's bottom in that widget's coordinates.
TEST_F(MainAlbumTest, StripSitsBelowTheDetailPanelInTheOneScrollingBox) {
  Start(1, 0);
  auto* box = form_->findChild<QScrollArea*>("LogScrollBox");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->widget()->isAncestorOf(Strip()));
  EXPECT_TRUE(box->widget()->isAncestorOf(form_->Detail()));
  EXPECT_GE(Strip()->mapTo(box->widget(), QPoint(0, 0)).y(),
            form_->Detail()->mapTo(box->widget(), QPoint(0, form_->Detail()->height())).y());
  // The scrolling box takes the whole height of the left column.
  EXPECT_EQ(box->height(), box->parentWidget()->height());
  // A stored mode of 0 shows thumbnails, with the menu's check mark.
  EXPECT_TRUE(form_->Item("AlbumMenu")->isChecked());
  EXPECT_FALSE(Strip()->AlbThubPanel->isHidden());
  EXPECT_TRUE(form_->Item("AlbMenu")->isEnabled());
  EXPECT_TRUE(form_->Button("AlbEditSpdBtn")->isEnabled());
}

// A stored 3 is read as mode 2, so the menu starts checked. Triggering it switches to mode 1,
// unchecks it and stores 1. Moving to the next record keeps mode 1, and SetAlbumDisplayMode(2)
// checks the menu again and stores 2.
TEST_F(MainAlbumTest, AlbumMenuSwitchesModeCheckMarkAndStore) {
  Start(1, 3);
  EXPECT_TRUE(form_->Item("AlbumMenu")->isChecked());
  form_->Item("AlbumMenu")->trigger();
  EXPECT_FALSE(form_->Item("AlbumMenu")->isChecked());
  EXPECT_TRUE(Strip()->AlbThubPanel->isHidden());
  EXPECT_FALSE(Strip()->AlbComPanel->isHidden());
  EXPECT_EQ(get_uconf_int("Album", "Mode", 10), 1);
  form_->NextSpdBtnClick();  // a record change keeps the stored mode
  EXPECT_TRUE(Strip()->AlbThubPanel->isHidden());
  form_->SetAlbumDisplayMode(2);
  EXPECT_TRUE(form_->Item("AlbumMenu")->isChecked());
  EXPECT_EQ(get_uconf_int("Album", "Mode", 10), 2);
}

// Albums for records 1 and 2 are written before the records exist, and record 3 has none. Each
// move refills the strip: the missing lost.jpg shows the placeholder, the 300 x 400 picture gets
// the narrow geometry, and record 3's empty album still gets one mode-2 row.
TEST_F(MainAlbumTest, StripFollowsTheCurrentRecord) {
  Start(0);
  Store(1, {{1, "One", Picture("one.jpg"), ""}, {1, "Lost", InProgram("lost.jpg"), ""}});
  Store(2, {{1, "Two", Picture("two.jpg", 300, 400), ""}});
  for (int id = 1; id <= 3; ++id) {
    JournalRecord r;
    r.ID = id;
    r.Mode = 1;
    journal::AppendRecord(dm_->LogTable, r);
  }
  form_->TopSpdBtnClick();
  EXPECT_EQ(Comments(), QStringList({"One", "Lost"}));
  EXPECT_EQ(Index().Clips[1].Image->pixmap().toImage(), CAlbumIndex::UnfindBitmap().toImage());
  form_->NextSpdBtnClick();
  EXPECT_EQ(Comments(), QStringList({"Two"}));
  EXPECT_EQ(Index().Clips[0].Image->geometry(), QRect(31, 6, 66, 88));
  form_->NextSpdBtnClick();
  EXPECT_EQ(Index().Count, 0);
  EXPECT_EQ(Strip()->height(), 122 + 25);  // room for the first entry
}

TEST_F(MainAlbumTest, DropMovesTheEntryAndSavesTheOrderAtOnce) {
  Start(0);
  std::vector<album::AlbumEntry> entries;
  for (int i = 0; i < 8; ++i) entries.push_back({1, QString::number(i), InProgram(QString("%1.jpg").arg(i)), ""});
  Store(1, entries);
  JournalRecord r;
  r.ID = 1;
  r.Mode = 1;
  journal::AppendRecord(dm_->LogTable, r);
  form_->TopSpdBtnClick();
  // Reads the comments in the order stored on disk, so each check sees what was written rather
  // than what the strip shows.
  const auto order = [&] {
    QStringList s;
    for (const auto& e : Stored(1)) s << e.comment;
    return s.join(',').toStdString();
  };
  // The first argument is the place dropped on and the second the dragged one. Dragging 5 onto 2
  // gives 0,1,5,2,3,4,6,7. Dragging place 1 onto 4 then gives 0,5,2,3,1,4,6,7, and dropping a
  // place onto itself changes nothing.
  form_->AlbPaintBox0DragDrop(Strip()->PaintBox(2), Strip()->PaintBox(5));
  EXPECT_EQ(order(), "0,1,5,2,3,4,6,7");
  form_->AlbPaintBox0DragDrop(Strip()->PaintBox(4), Strip()->PaintBox(1));
  EXPECT_EQ(order(), "0,5,2,3,1,4,6,7");
  form_->AlbPaintBox0DragDrop(Strip()->PaintBox(3), Strip()->PaintBox(3));
  EXPECT_EQ(order(), "0,5,2,3,1,4,6,7");
  EXPECT_TRUE(ui_.MessageIds().empty());

  // An order that cannot be written is said, and the strip shows the stored
  // one (a folder where the new file would be written stops the write).
  ASSERT_TRUE(QDir().mkpath(album::AlbumFilePath(LogDir(), 1) + ".new"));
  // With the write stopped, this drop raises message 2000, and both the file and the strip keep
  // the previous order.
  form_->AlbPaintBox0DragDrop(Strip()->PaintBox(0), Strip()->PaintBox(7));
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>{2000});
  EXPECT_EQ(order(), "0,5,2,3,1,4,6,7");
  QStringList shown;
  for (const auto& e : form_->AlbumStrip()->AlbumIndex.Entries()) shown << e.comment;
  EXPECT_EQ(shown.join(',').toStdString(), "0,5,2,3,1,4,6,7");
}

// A press on a filled place arms a drag, even when its picture file is missing.
TEST_F(MainAlbumTest, PressArmsADragButNotAfterOpeningAndNotOnAnEmptyPlace) {
  Start(0);
  Store(1, {{1, "Gone", InProgram("gone.jpg"), ""}});
  JournalRecord r;
  r.ID = 1;
  r.Mode = 1;
  journal::AppendRecord(dm_->LogTable, r);
  form_->TopSpdBtnClick();
  AlbPaintBox* box = Strip()->PaintBox(0);
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(box->DragArmed());
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(20, 20));
  // The double-click opens the entry (here: missing, message 1850) ...
  QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>{1850});
  EXPECT_EQ(ui_.Messages()[0].icon, os::MsgIcon::Warning);
  // ... and its second press starts no drag.
  box->ArmDrag(false);
  form_->AlbPaintBox0MouseDown(box);
  EXPECT_FALSE(box->DragArmed());
  form_->AlbPaintBox0MouseDown(box);
  EXPECT_TRUE(box->DragArmed());
  // A place without an entry never drags.
  form_->AlbPaintBox0MouseDown(Strip()->PaintBox(1));
  EXPECT_FALSE(Strip()->PaintBox(1)->DragArmed());
}

// Each modal dialog is recorded by class and title and rejected at once. The picture button opens
// the picture viewer at the picture's 100 x 80 size. The movie place is clicked three times, each
// going to the shell first: with no queued result, with kNoAssociation and with 5. Over all the
// clicks exactly one movie viewer and one message 1850 appear.
TEST_F(MainAlbumTest, OpeningShowsPicturesAndHandsMoviesToTheDesktopFirst) {
  Start(0);
  const QString movie = InProgram("film.avi");
  ASSERT_TRUE(test::MakeMovie(movie, 160, 120, 5));
  Store(1, {{1, "Reef", Picture("reef.jpg", 100, 80), ""}, {2, "Film", movie, ""}});
  JournalRecord r;
  r.ID = 1;
  r.Mode = 1;
  journal::AppendRecord(dm_->LogTable, r);
  form_->TopSpdBtnClick();
  QStringList shown;
  ui_.OnModal([&](QDialog& d) {
    shown << d.metaObject()->className() + QString(":") + d.windowTitle();
    if (auto* pic = qobject_cast<TPicDispForm*>(&d)) {
      EXPECT_EQ(pic->Image->pixmap().size(), QSize(100, 80));
    }
    if (auto* mov = qobject_cast<TMovieDispForm*>(&d)) {
      EXPECT_EQ(mov->MovieFile, movie);
    }
    return QDialog::Rejected;
  });
  QTest::mouseClick(Strip()->Button(0), Qt::LeftButton);
  form_->AlbButton0Click(Strip()->Button(1));  // an associated program takes it
  ui_.QueueShellResult(os::kNoAssociation);
  form_->AlbButton0Click(Strip()->Button(1));
  ui_.QueueShellResult(5);
  form_->AlbButton0Click(Strip()->Button(1));
  form_->AlbButton0Click(Strip()->Button(2));  // no entry there
  EXPECT_EQ(shown, QStringList({"TPicDispForm:Reef", "TMovieDispForm:Film"}));
  EXPECT_EQ(ui_.ShellOpened(), std::vector<QString>({movie, movie, movie}));
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>{1850});
}

// Without any record the edit command shows information message 1861 and opens no dialog.
TEST_F(MainAlbumTest, EditAlbumNeedsARecord) {
  Start(0);
  form_->Button("AlbEditSpdBtn")->click();
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>{1861});
  EXPECT_EQ(ui_.Messages()[0].icon, os::MsgIcon::Information);
  EXPECT_EQ(ui_.ModalCount(), 0);
}

class MainAlbumEditTest : public MainAlbumTest {
 protected:
  // Record 4 has a picture and a movie whose capture VIDE0001.JPG exists in its capture folder.
  // The album file's bytes are kept in before for comparison after the edit.
  void SetUp() override {
    MainAlbumTest::SetUp();
    Start(0);
    movie = InProgram("film.avi");
    ASSERT_TRUE(test::MakeMovie(movie, 64, 48, 20));
    Store(4, {{1, "Reef", Picture("reef.jpg"), ""}, {2, "Film", movie, "VIDE0001.JPG"}});
    QDir().mkpath(album::CaptureFolder(LogDir(), 4));
    test::MakePicture(album::CapturePath(LogDir(), 4, "VIDE0001.JPG"), 117, 88, Qt::green);
    JournalRecord r;
    r.ID = 4;
    r.Mode = 1;
    journal::AppendRecord(dm_->LogTable, r);
    form_->TopSpdBtnClick();
    before = test::ReadAll(album::AlbumFilePath(LogDir(), 4));
  }
  // Adds a second movie in the editor, then closes it with `result`.
  void Edit(int result) {
    // By the time the editor runs, the work folder must hold the copied capture and the album both
    // entries. New takes the queued file name, and the chosen button closes the dialog, whose
    // result is handed back.
    ui_.OnModal([&](QDialog& d) {
      auto& editor = dynamic_cast<TAlbEditDlg&>(d);
      EXPECT_EQ(editor.WorkDir, album::WorkFolder(LogDir(), 4));
      EXPECT_TRUE(QFileInfo::exists(editor.WorkDir + "/VIDE0001.JPG"));
      EXPECT_EQ(editor.Album.Count, 2);
      editor.show();
      ui_.QueueFileNames({movie});
      QTest::mouseClick(editor.New, Qt::LeftButton);
      QTest::mouseClick(result == QDialog::Accepted ? editor.OKButton : editor.CancelButton, Qt::LeftButton);
      return editor.result();
    });
    form_->Item("AlbMenu")->trigger();
  }
  QString movie;
  QByteArray before;
};

// Cancel leaves the album file byte for byte, removes the work folder, and keeps the single
// capture and the two shown entries.
TEST_F(MainAlbumEditTest, CancelLeavesNoTrace) {
  Edit(QDialog::Rejected);
  EXPECT_EQ(test::ReadAll(album::AlbumFilePath(LogDir(), 4)), before);
  EXPECT_FALSE(QFileInfo::exists(album::WorkFolder(LogDir(), 4)));
  EXPECT_EQ(QDir(album::CaptureFolder(LogDir(), 4)).entryList(QDir::Files), QStringList{"VIDE0001.JPG"});
  EXPECT_EQ(Index().Count, 2);
}

// The added movie gets VIDE0002.JPG, the lowest free name since VIDE0001.JPG is taken. Three
// entries need two rows, so the strip grows to 2 * 122 + 25.
TEST_F(MainAlbumEditTest, OkCommitsCapturesAndAlbum) {
  Edit(QDialog::Accepted);
  const auto entries = Stored(4);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].capture, "VIDE0002.JPG");
  EXPECT_TRUE(QFileInfo::exists(album::CapturePath(LogDir(), 4, "VIDE0002.JPG")));
  EXPECT_TRUE(QFileInfo::exists(album::CapturePath(LogDir(), 4, "VIDE0001.JPG")));
  EXPECT_FALSE(QFileInfo::exists(album::WorkFolder(LogDir(), 4)));
  EXPECT_FALSE(QFileInfo::exists(album::TmpFolder(LogDir())));
  EXPECT_EQ(Index().Count, 3);
  EXPECT_EQ(Strip()->height(), 2 * 122 + 25);
}

TEST_F(MainAlbumEditTest, ACommitThatCannotMoveTheFoldersKeepsTheAlbumAndCaptures) {
  // A TMPDIR left behind blocks the folder moves.
  QDir().mkpath(album::TmpFolder(LogDir()));
  test::WriteAll(album::TmpFolder(LogDir()) + "/VIDE0001.JPG", "left");
  // The commit is refused with message 5200. The album file, the captures and the file in the tmp
  // folder are unchanged, the work folder is still removed, and the strip keeps its two entries.
  Edit(QDialog::Accepted);
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>{5200});
  EXPECT_EQ(test::ReadAll(album::AlbumFilePath(LogDir(), 4)), before);
  EXPECT_EQ(QDir(album::CaptureFolder(LogDir(), 4)).entryList(QDir::Files), QStringList{"VIDE0001.JPG"});
  EXPECT_EQ(test::ReadAll(album::TmpFolder(LogDir()) + "/VIDE0001.JPG"), "left");
  EXPECT_FALSE(QFileInfo::exists(album::WorkFolder(LogDir(), 4)));
  EXPECT_EQ(Index().Count, 2);
}

}  // namespace
