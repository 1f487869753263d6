// The HTML command from the main window: its refusals, the selected records
// in the selection table with their graphs, the unit question for mixed
// dives, and the dialog it opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QFileInfo>
#include <QToolButton>

#include "app/JournalGrid.h"
#include "app/Mainunit.h"
#include "graph/Modecheckunit.h"
#include "html/Htmlunit.h"
#include "print/Printunit.h"
#include "platform/os/FreeSpace.h"
#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

class MainOutputTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }
  void TearDown() override {
    // The free-space hook gets an empty function again, so a low-space override set inside a test
    // does not reach the next one.
    os::SetFreeSpaceSource({});
    TestFolders::TearDown();
  }

  void AddDive(int id, int mode, bool withProfile) {
    JournalRecord r;
    r.ID = id;
    r.Mode = mode;
    r.No = QString::number(id);
    // The date is August 2001 with the day equal to the ID. The tests use IDs 1 to 9, so every
    // date is valid and dereferencing the optional is sound.
    r.Date = *fmt::TryEncodeDate(2001, 8, id);
    // WatchData is 1 for a dive with a profile file and 2 for one without.
    r.WatchData = withProfile ? 1 : 2;
    journal::AppendRecord(dm.LogTable, r);
    if (withProfile) test::WriteAll(dm.ProfilePath(id), "M\n\n100\n120\n\n200\n");
  }

  void SelectAll() {
    main.show();
    main.Grid()->selectAll();
  }

  // Opens the HTML command; the dialog it shows is looked at, then closed.
  void RunHtml() {
    // The handler stands in for every modal dialog. For the HTML form it copies the selection
    // count, template code, graph tick and staged IDs, then rejects it so no output is written.
    ui.OnModal([this](QDialog& dialog) {
      if (auto* form = dynamic_cast<THTMLForm*>(&dialog)) {
        shown.push_back(form->SelectionCount);
        templateCode = form->TemplateCode;
        graphTicked = form->GraphCheckBox->isChecked();
        selectionIds.clear();
        // The staged IDs are read from the temporary journal while the dialog is still open,
        // because it is closed again once the command returns.
        for (dm.TmpLogTable.First(); !dm.TmpLogTable.Eof(); dm.TmpLogTable.Next()) {
          selectionIds.push_back(journal::ReadRecord(dm.TmpLogTable).ID);
        }
        return int(QDialog::Rejected);
      }
      if (auto* unit = dynamic_cast<TModeCheckDlg*>(&dialog)) {
        ++unitQuestions;
        unit->Unit = answerUnit;
        // An answer of 0 cancels the unit question; any other unit is set on the dialog and
        // accepted.
        return answerUnit == 0 ? int(QDialog::Rejected) : int(QDialog::Accepted);
      }
      return int(QDialog::Rejected);
    });
    main.Button("HTMLSpdBtn")->click();
  }

  test::ScriptedUi ui;
  TMainForm main;
  TVelmDataModule dm;
  std::vector<int> shown;
  std::vector<int> selectionIds;
  int templateCode = 0;
  bool graphTicked = false;
  int unitQuestions = 0;
  int answerUnit = 0;
};

TEST_F(MainOutputTest, TheCommandRefusesWithoutRecordsSpaceOrWithTooMany) {
  EXPECT_TRUE(main.Button("HTMLSpdBtn")->isEnabled());
  EXPECT_TRUE(main.Item("HTML")->isEnabled());
  RunHtml();
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1861});

  // Nine selected dives draw 1870, the test name's case of too many records.
  for (int id = 1; id <= 9; ++id) AddDive(id, 1, false);
  SelectAll();
  ui.Clear();
  RunHtml();
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1870});

  // With the free space reported as 1 << 20 = 1,048,576 bytes for any path, the same nine records
  // draw 1830 and no dialog opens.
  os::SetFreeSpaceSource([](const QString&) { return qint64(1) << 20; });
  ui.Clear();
  RunHtml();
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1830});
  EXPECT_TRUE(shown.empty());
}

TEST_F(MainOutputTest, TheSelectedRecordsReachTheDialogWithTheirGraphs) {
  AddDive(1, 1, true);
  AddDive(2, 1, false);
  AddDive(3, 1, true);
  SelectAll();
  RunHtml();
  // The three selected records, with or without a profile, all reach the dialog, in journal order.
  ASSERT_EQ(shown, std::vector<int>{3});
  EXPECT_EQ(selectionIds, (std::vector<int>{1, 2, 3}));
  // The graph box is ticked because at least one selected dive has a profile.
  EXPECT_TRUE(graphTicked);
  EXPECT_EQ(templateCode, 201);
  EXPECT_FALSE(dm.TmpLogTable.Active());  // closed again afterwards
  EXPECT_FALSE(dm.DepthTable[1].Active());
}

TEST_F(MainOutputTest, MixedUnitsAskForOneAndACancelStops) {
  AddDive(1, 1, true);
  AddDive(2, 2, true);
  SelectAll();
  answerUnit = 0;
  RunHtml();
  EXPECT_EQ(unitQuestions, 1);
  EXPECT_TRUE(shown.empty());

  answerUnit = 2;
  // The grid is selected again before the second run, this time with unit 2 chosen so the dialog
  // opens with both dives.
  main.Grid()->selectAll();
  RunHtml();
  EXPECT_EQ(unitQuestions, 2);
  EXPECT_EQ(shown, std::vector<int>{2});
}

TEST_F(MainOutputTest, ASelectionWithoutProfilesOpensTheDialogWithoutGraph) {
  // With no explicit selection, the single record still reaches the dialog as a selection of one,
  // unticked because it has no profile.
  AddDive(1, 1, false);
  RunHtml();
  EXPECT_EQ(shown, std::vector<int>{1});
  EXPECT_FALSE(graphTicked);
  EXPECT_EQ(templateCode, 104);
}

}  // namespace

namespace {

TEST_F(MainOutputTest, PrintOpensThePrintDialogOverTheSelectedRecords) {
  EXPECT_TRUE(main.Button("PrintSpdBtn")->isEnabled());
  EXPECT_TRUE(main.Item("Print")->isEnabled());
  AddDive(1, 1, true);
  AddDive(2, 1, false);
  SelectAll();
  int count = 0;
  bool albumTable = false;
  ui.OnModal([&](QDialog& dialog) {
    if (auto* form = dynamic_cast<TPrintForm*>(&dialog)) {
      count = form->SelectionCount;
      // The album table is read while the print dialog is open, since it is expected to be active
      // only then.
      albumTable = form->Job().AlbumTable().Active();
      templateCode = form->TemplateCode;
    }
    return int(QDialog::Rejected);
  });
  main.Item("Print")->trigger();
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(albumTable);
  EXPECT_EQ(templateCode, 201);
  EXPECT_FALSE(dm.TmpLogTable.Active());
  // After the dialog closes, neither the temporary journal nor a PRINT folder in the work folder
  // is left behind.
  EXPECT_FALSE(QFileInfo::exists(dm.WorkFolder + QStringLiteral("/PRINT")));
}

}  // namespace
