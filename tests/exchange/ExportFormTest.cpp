// The Export dialog and the main window's Export command, offscreen, with
// the file and folder choices answered through the UI seam.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/JournalGrid.h"
#include "app/JournalGridModel.h"
#include "app/Mainunit.h"
#include "exchange/Expunit.h"
#include "platform/os/FreeSpace.h"
#include "settings/Dirselectunit.h"
#include "settings/FolderCreate.h"
#include "store/JournalCsv.h"
#include "tests/exchange/ExportFixture.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Fixture that builds the export log book, opens a data module and a shown main window over it,
// and records what the folder chooser was opened with, so tests can check where the chooser
// started.
class ExportFormTest : public test::TestFolders {
 protected:
  // Each test calls this first. The book is written before the data module is created so the
  // module opens over it, and withRecords false leaves the journal empty. The table is put on its
  // first record before the main window is built, and an "out" folder in the program folder serves
  // as the export target.
  void Start(bool withRecords = true) {
    if (withRecords) book_ = test::MakeExportBook();
    dm_ = std::make_unique<TVelmDataModule>();
    ASSERT_EQ(dm_->VelmDataModuleCreate(), 0);
    dm_->LogTable.First();
    form_ = std::make_unique<TMainForm>();
    form_->show();
    out_ = InProgram("out");
    QDir().mkpath(out_);
  }
  // The window is destroyed before the data module it shows, and both go before the base fixture
  // removes the folders.
  void TearDown() override {
    form_.reset();
    dm_.reset();
    test::TestFolders::TearDown();
  }
  // Clicks the centre of column 0 of the given row in the grid's viewport, so the grid's own
  // selection handling moves the current record as a user's click would.
  void ClickRow(int row) {
    JournalGrid* grid = form_->Grid();
    const QModelIndex index = grid->JournalModel()->index(row, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  }
  // The Export dialog answered by `operate`, which returns the dialog's
  // result; the folder chooser answered with `folder` (empty: cancelled).
  void OnExport(std::function<int(TExportForm&)> operate, const QString& folder = {}) {
    // One handler answers every modal dialog the command opens. The folder chooser is told apart
    // from the Export dialog by dynamic_cast, and any other dialog is rejected.
    ui_.OnModal([this, operate, folder](QDialog& dialog) {
      // The chooser's starting folder and purpose are captured before anything is changed. An
      // empty folder answers Rejected without a click; otherwise OK is clicked and the chooser's
      // own result is returned.
      if (auto* chooser = dynamic_cast<TDirSelectForm*>(&dialog)) {
        chooserStart_ = chooser->Directory();
        chooserPurpose_ = chooser->Purpose();
        if (folder.isEmpty()) return int(QDialog::Rejected);
        chooser->SetDirectory(folder);
        chooser->OKButton->click();
        return chooser->result();
      }
      if (auto* form = dynamic_cast<TExportForm*>(&dialog)) return operate(*form);
      return int(QDialog::Rejected);
    });
  }
  // Selects the button with the given id through a real mouse event, 4 pixels from its left edge
  // and halfway down, rather than by setting it checked.
  static void Choose(QButtonGroup* group, int id) {
    QAbstractButton* b = group->button(id);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
  }

  test::ScriptedUi ui_;
  test::ExportBook book_;
  std::unique_ptr<TVelmDataModule> dm_;
  std::unique_ptr<TMainForm> form_;
  QString out_;
  // Both are filled by the chooser handler; a purpose of -1 shows the chooser was never opened.
  QString chooserStart_;
  int chooserPurpose_ = -1;
};

// A freshly made dialog defaults to type 2 (journal, diving record and album) and to the selective
// choice, with no CSV file or destination yet. Help is checked by the context it passes to the UI
// seam.
TEST_F(ExportFormTest, TheDialogStartsWithAlbumsAndTheSelection) {
  Start();
  TExportForm form;
  EXPECT_EQ(form.windowTitle(), "Export");
  EXPECT_EQ(form.ExpRadioGroup->title(), "Export data type");
  EXPECT_EQ(form.SelectRadioGroup->title(), "Export data");
  EXPECT_EQ(form.ExpItems->button(0)->text(), "Journal only");
  EXPECT_EQ(form.ExpItems->button(1)->text(), "Journal and diving record");
  EXPECT_EQ(form.ExpItems->button(2)->text(), "Journal, diving record and album record");
  EXPECT_EQ(form.SelectItems->button(0)->text(), "Selective journal");
  EXPECT_EQ(form.SelectItems->button(1)->text(), "All journals");
  EXPECT_EQ(form.ExportType(), 2);
  EXPECT_EQ(form.SelectItem(), 0);
  EXPECT_TRUE(form.CsvFile.isEmpty());
  EXPECT_TRUE(form.DestFolder.isEmpty());
  QTest::mouseClick(form.HelpButton, Qt::LeftButton);
  EXPECT_EQ(ui_.HelpContexts(), std::vector<int>({3022}));
}

// With Start(false) the journal is empty. The tool button and the menu command each end in a
// warning before any dialog opens, which ModalCount 0 confirms. The free-space source is reset
// right after the trigger, so the override applies to the second attempt only.
TEST_F(ExportFormTest, ExportOnAnEmptyJournalOrAFullDiskSaysSoWithAWarning) {
  Start(false);
  QTest::mouseClick(form_->Button("ExpSpdBtn"), Qt::LeftButton);
  os::SetFreeSpaceSource([](const QString&) { return qint64(1) << 20; });
  form_->Item("Export")->trigger();
  os::SetFreeSpaceSource({});
  ASSERT_EQ(ui_.MessageIds(), std::vector<int>({1861, 1830}));
  for (const os::MessageRequest& m : ui_.Messages()) {
    EXPECT_EQ(m.icon, os::MsgIcon::Warning);
    EXPECT_EQ(m.captionId, 1);
  }
  EXPECT_EQ(ui_.ModalCount(), 0);
}

// With no row selected by the user the current record alone goes out.
TEST_F(ExportFormTest, JournalOnlyOfTheCurrentRecordThroughTheSaveDialog) {
  Start();
  ClickRow(1);
  const QString file = InProgram("mine.csv");
  // The queued name answers the save dialog that the journal-only type opens. Its filter and its
  // suggested path, Log.csv in the program folder, are checked afterwards.
  ui_.QueueFileName(file);
  int result = -1;
  OnExport([&](TExportForm& form) {
    Choose(form.ExpItems, 0);
    QTest::mouseClick(form.OkButton, Qt::LeftButton);
    result = form.result();
    return result;
  });
  QTest::mouseClick(form_->Button("ExpSpdBtn"), Qt::LeftButton);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(ui_.MessageIds().empty());
  EXPECT_EQ(ui_.LastFilter(), "CSV files (*.csv);;All files (*)");
  EXPECT_EQ(ui_.LastPath(), QDir(dm_->ProgramFolder).filePath("Log.csv"));
  // Row 1 is record 2, so only record 2 goes out, and the export leaves the table on it.
  EXPECT_EQ(test::CsvIds(file), std::vector<int>({2}));
  EXPECT_EQ(dm_->LogTable.FieldByName("ID").AsInteger(), 2);
}

TEST_F(ExportFormTest, APackageOfAllJournalsGoesToTheChosenFolder) {
  Start();
  // Clicking row 2 makes record 3 current, yet choice 1 sends all three records in table order,
  // and the table is back on record 3 afterwards.
  ClickRow(2);
  OnExport(
      [&](TExportForm& form) {
        Choose(form.SelectItems, 1);
        QTest::mouseClick(form.OkButton, Qt::LeftButton);
        EXPECT_EQ(form.DestFolder, out_);
        return form.result();
      },
      out_);
  // The menu command takes the same route as the tool button. The chooser must start in the
  // program folder with the export purpose.
  form_->Item("Export")->trigger();
  EXPECT_EQ(chooserStart_, dm_->ProgramFolder);
  EXPECT_EQ(chooserPurpose_, folders::kExport);
  EXPECT_TRUE(ui_.MessageIds().empty());
  EXPECT_EQ(test::CsvIds(out_ + "/logtable.csv"), std::vector<int>({1, 2, 3}));
  // The movie from record 1's album is copied under its new name.
  EXPECT_TRUE(QFileInfo::exists(out_ + "/VELM0001.VID/MOV0001.avi"));
  EXPECT_EQ(dm_->LogTable.FieldByName("ID").AsInteger(), 3);
}

// A cancelled choice returns to the dialog without a word; a failure shows
// 1830 under "Export" with the file and the reason, and the dialog stays.
TEST_F(ExportFormTest, CancelledChoicesAndFailuresKeepTheDialogOpen) {
  Start();
  // Without the movie capture, type 2 fails in the album part after the movie has been copied.
  QFile::remove(book_.capture);
  std::vector<int> results;
  OnExport(
      [&](TExportForm& form) {
        // The first OK uses journal only with the save dialog cancelled, so the result is 0 and no
        // message appears. The second uses type 2 into out_ and fails on the capture, which gives
        // the single warning, and the dialog stays open for Cancel.
        ui_.QueueFileName(QString());  // the save dialog cancelled
        Choose(form.ExpItems, 0);
        QTest::mouseClick(form.OkButton, Qt::LeftButton);
        results.push_back(form.result());
        Choose(form.ExpItems, 2);
        QTest::mouseClick(form.OkButton, Qt::LeftButton);
        results.push_back(form.result());
        QTest::mouseClick(form.CancelButton, Qt::LeftButton);
        return form.result();
      },
      out_);
  QTest::mouseClick(form_->Button("ExpSpdBtn"), Qt::LeftButton);
  EXPECT_EQ(results, std::vector<int>({0, 0}));
  ASSERT_EQ(ui_.MessageIds(), std::vector<int>({1830}));
  const os::MessageRequest& m = ui_.Messages()[0];
  EXPECT_EQ(m.captionId, 45);
  EXPECT_EQ(m.caption, "Export");
  EXPECT_EQ(m.icon, os::MsgIcon::Warning);
  // The detail starts with the failing file in native separators, then a newline before the
  // reason.
  EXPECT_TRUE(m.detail.startsWith(QDir::toNativeSeparators(book_.capture) + "\n")) << m.detail.toStdString();
  EXPECT_TRUE(QFileInfo::exists(out_ + "/VELM0001.VID/MOV0001.avi"));
}

TEST_F(ExportFormTest, TheLogBookFolderIsRefusedWithItsOwnMessage) {
  Start();
  OnExport(
      [&](TExportForm& form) {
        // OK with the default type and the log book's own folder chosen ends in one message under
        // caption 45 instead of an export.
        QTest::mouseClick(form.OkButton, Qt::LeftButton);
        return form.result();
      },
      book_.logDir);
  QTest::mouseClick(form_->Button("ExpSpdBtn"), Qt::LeftButton);
  ASSERT_EQ(ui_.MessageIds(), std::vector<int>({5900}));
  EXPECT_EQ(ui_.Messages()[0].captionId, 45);
}

}  // namespace
