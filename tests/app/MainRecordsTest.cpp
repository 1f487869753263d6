// The main window's Delete, Import and Help commands over a data module in
// a test folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <memory>
#include <set>

#include "app/JournalGrid.h"
#include "app/JournalGridModel.h"
#include "app/Mainunit.h"
#include "platform/os/Formats.h"
#include "platform/os/HelpWindow.h"
#include "settings/Dirselectunit.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

JournalRecord Dive(int id) {
  JournalRecord r;
  r.ID = id;
  // The day is the ID modulo 28 plus one, so any ID gives a valid February day, for example ID 4
  // gives the 5th.
  r.Date = *fmt::TryEncodeDate(2004, 2, id % 28 + 1);
  r.No = "1";
  r.Diver = QStringLiteral("Diver %1").arg(id);
  return r;
}

class MainRecordsTest : public test::TestFolders {
 protected:
  void Start(int records) {
    // The data module is created and filled before the form, which is built afterwards and so
    // starts from the filled journal.
    dm_ = std::make_unique<TVelmDataModule>();
    ASSERT_EQ(dm_->VelmDataModuleCreate(), 0);
    for (int id = 1; id <= records; ++id) {
      journal::AppendRecord(dm_->LogTable, Dive(id));
      test::WriteAll(dm_->ProfilePath(id), "profile");
    }
    dm_->LogTable.First();
    form_ = std::make_unique<TMainForm>();
    form_->show();
  }
  void TearDown() override {
    // The form goes first, then the data module, and only then are the test folders torn down, so
    // nothing still holds files in them.
    form_.reset();
    dm_.reset();
    test::TestFolders::TearDown();
  }
  std::vector<int> Ids() {
    std::vector<int> ids;
    db::Table& t = dm_->LogTable;
    // Moves the journal's cursor while reading, so callers must not rely on the current record
    // afterwards.
    for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByName("ID").AsInteger());
    return ids;
  }
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    JournalGrid* grid = form_->Grid();
    const QModelIndex index = grid->JournalModel()->index(row, 0);
    // Clicks the centre of the row's first cell in the viewport. A control modifier extends the
    // selection.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(index).center());
  }
  QString Total() { return form_->findChild<QLabel*>("TotalText")->text(); }

  test::ScriptedUi ui_;
  std::unique_ptr<TVelmDataModule> dm_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(MainRecordsTest, DeleteKeyAsksAndDeletesTheSelectedRecordsWithTheirFiles) {
  Start(4);
  ClickRow(1);
  // Rows are counted from zero, so rows 1 and 3 select the records with IDs 2 and 4.
  ClickRow(3, Qt::ControlModifier);

  // No: nothing changes.
  ui_.QueueAnswer(os::IdNo);
  // The queued No answers the confirmation 1500; the journal keeps all four records.
  QTest::keyClick(form_->Grid(), Qt::Key_Delete);
  ASSERT_EQ(ui_.MessageIds(), std::vector<int>({1500}));
  EXPECT_EQ(ui_.Messages()[0].icon, os::MsgIcon::Question);
  EXPECT_EQ(ui_.Messages()[0].buttons, os::MsgButtons::YesNo);
  EXPECT_EQ(ui_.Messages()[0].captionId, 1);
  EXPECT_EQ(ui_.Messages()[0].owner, form_.get());
  EXPECT_EQ(Ids(), std::vector<int>({1, 2, 3, 4}));

  // Yes: both selected records go, with their profiles, and the mirror follows.
  ui_.Clear();
  // The selection is made again and no answer is queued. The test expects the deletion to go
  // ahead.
  ClickRow(1);
  ClickRow(3, Qt::ControlModifier);
  QTest::keyClick(form_->Grid(), Qt::Key_Delete);
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>({1500}));
  EXPECT_EQ(Ids(), std::vector<int>({1, 3}));
  EXPECT_EQ(Total(), "0002");
  EXPECT_FALSE(QFileInfo::exists(dm_->ProfilePath(2)));
  EXPECT_FALSE(QFileInfo::exists(dm_->ProfilePath(4)));
  EXPECT_TRUE(QFileInfo::exists(dm_->ProfilePath(3)));
  // The CSV mirror is expected to hold exactly two fixed-size records after the deletion.
  EXPECT_EQ(QFileInfo(dm_->CsvPath()).size(), 2 * csv::kRecordSize);
}

TEST_F(MainRecordsTest, DeletingTheLastRecordEmptiesTheJournal) {
  Start(1);
  form_->Item("Del")->trigger();
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>({1500}));
  EXPECT_TRUE(Ids().empty());
  EXPECT_EQ(Total(), "0000");
  // With the journal empty, the creating commands stay available.
  EXPECT_TRUE(form_->Button("NewSpdBtn")->isEnabled());
  EXPECT_TRUE(form_->Item("Import")->isEnabled());

  // With nothing left to delete the menu item says so.
  ui_.Clear();
  form_->Item("Del")->trigger();
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>({1861}));
  EXPECT_EQ(ui_.Messages()[0].icon, os::MsgIcon::Information);
}

TEST_F(MainRecordsTest, ImportShowsTheFolderChooserAgainUntilAPackageIsImported) {
  Start(1);
  // A package folder: one record numbered 1, which the journal has.
  const QString package = InProgram("package");
  QDir().mkpath(package);
  // The package record carries ID 1, which the journal already has, so the import is expected to
  // store it under the next ID, 2, with the package's profile.
  test::WriteAll(package + "/logtable.csv", csv::EncodeRecord(Dive(1)));
  test::WriteAll(package + "/VELM0001.LOG", "imported profile");
  const QString empty = InProgram("empty");
  QDir().mkpath(empty);

  std::vector<QString> folders = {empty, package};
  std::vector<QString> startedIn;
  ui_.OnModal([&](QDialog& dialog) {
    auto* chooser = dynamic_cast<TDirSelectForm*>(&dialog);
    // Once both queued folders are used up, the chooser is rejected, which ends the import loop.
    if (chooser == nullptr || folders.empty()) return int(QDialog::Rejected);
    startedIn.push_back(chooser->Directory());
    EXPECT_FALSE(chooser->CreateButton->isEnabled());
    chooser->SetDirectory(folders.front());
    folders.erase(folders.begin());
    chooser->OKButton->click();
    return chooser->result();
  });
  form_->Item("Import")->trigger();
  // The empty folder was refused with its message, then the package imported.
  EXPECT_EQ(ui_.ModalCount(), 2);
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>({1862}));
  // The first chooser starts in the program folder.
  EXPECT_EQ(startedIn.front(), dm_->ProgramFolder);
  EXPECT_EQ(Ids(), std::vector<int>({1, 2}));
  EXPECT_EQ(test::ReadAll(dm_->ProfilePath(2)), "imported profile");
  EXPECT_EQ(Total(), "0002");

  // Cancel ends the loop at once.
  form_->Item("Import")->trigger();
  // The third chooser, cancelled, is the only dialog of the second run, and the journal is
  // unchanged.
  EXPECT_EQ(ui_.ModalCount(), 3);
  EXPECT_EQ(Ids(), std::vector<int>({1, 2}));
}

// Every help context number the program's dialogs open has its page, and
// Help Topics opens the contents.
TEST_F(MainRecordsTest, EveryHelpContextInTheCodeHasItsPage) {
  std::set<int> contexts;
  // Matches any whole four-digit number from 3000 to 3099, so each such number in a file that
  // mentions ShowHelp or HelpContext is taken as a context and must have a page.
  const QRegularExpression number(QStringLiteral("\\b30\\d\\d\\b"));
  QDirIterator it(QStringLiteral(KELDORAN_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // Build output and test sources are skipped, so only the program's own code adds contexts.
    if (path.contains("/build") || path.contains("/tests/")) continue;
    const QString text = QString::fromUtf8(test::ReadAll(path));
    if (!text.contains("ShowHelp") && !text.contains("HelpContext")) continue;
    for (auto m = number.globalMatch(text); m.hasNext();) contexts.insert(m.next().captured().toInt());
  }
  // These seven contexts must be among the collected numbers, which guards the scan itself against
  // finding nothing.
  for (int expected : {3007, 3008, 3009, 3010, 3022, 3023, 3024}) EXPECT_TRUE(contexts.count(expected)) << expected;

  os::HelpWindow& help = os::TheHelpWindow();
  for (int context : contexts) {
    EXPECT_FALSE(os::HelpPage("keldoran.hlp", context).isEmpty()) << context;
    help.ShowContext("keldoran.hlp", context);
    // The browser source must end in the context's own page, for example /3024.html.
    EXPECT_TRUE(help.Browser()->source().toString().endsWith(QStringLiteral("/%1.html").arg(context))) << context;
    EXPECT_FALSE(help.Browser()->documentTitle().isEmpty()) << context;
  }

  Start(0);
  form_->Item("Cont")->trigger();
  // Help Topics asks for context 0, which opens the index page.
  EXPECT_EQ(ui_.HelpContexts(), std::vector<int>({0}));
  help.ShowContext("keldoran.hlp", 0);
  EXPECT_TRUE(help.Browser()->source().toString().endsWith("/index.html"));
  EXPECT_TRUE(help.Browser()->toPlainText().contains("Import a journal package"));
  help.close();
}

}  // namespace
