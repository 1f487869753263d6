/*
 * Checks the main window's graph command over a data module in a test folder. With an empty
 * journal it only reports message 1861. With one record and its profile, it shows the attached
 * graph form, sets the graph kind to 1 and loads the first line. While the graph is open, print
 * and HTML are both disabled. Closing it gives each command back the state it had before, so
 * print, switched off beforehand, stays off while HTML comes back on.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QToolButton>

#include "app/Mainunit.h"
#include "graph/Graphunit.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

class MainGraphTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    // Every test relies on a data module created in the test folder; a non-zero result stops the
    // test at once.
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }
  test::ScriptedUi ui;
  TMainForm main;
  TVelmDataModule dm;
};

TEST_F(MainGraphTest, GraphCommandDrawsTheCurrentRecordAndLocksPrintAndHtml) {
  TGraphForm graph;
  main.AttachGraphForm(&graph);
  // HTML is there, print is pretended not to be: each gets its own state back.
  main.Button("PrintSpdBtn")->setEnabled(false);
  main.Item("Print")->setEnabled(false);

  main.Button("GraphSpdBtn")->click();
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1861});  // an empty journal

  JournalRecord r;
  r.ID = 5;
  r.No = "1";
  journal::AppendRecord(dm.LogTable, r);
  // Writes a profile under ID 5 so the graph has something to load for the current record.
  test::WriteAll(dm.ProfilePath(5), "M\n\n100\n120\n\n200\n");
  ui.Clear();
  main.Item("GraphDisp")->trigger();
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_TRUE(graph.isVisible());
  EXPECT_EQ(dm.GraphKind, 1);
  EXPECT_TRUE(graph.Lines[0].loaded);
  for (const char* name : {"PrintSpdBtn", "HTMLSpdBtn"}) EXPECT_FALSE(main.Button(name)->isEnabled()) << name;
  for (const char* name : {"Print", "HTML"}) EXPECT_FALSE(main.Item(name)->isEnabled()) << name;

  graph.ExitSpdBtn->click();
  EXPECT_FALSE(graph.isVisible());
  EXPECT_EQ(dm.GraphKind, 0);
  EXPECT_FALSE(main.Button("PrintSpdBtn")->isEnabled());
  EXPECT_FALSE(main.Item("Print")->isEnabled());
  EXPECT_TRUE(main.Button("HTMLSpdBtn")->isEnabled());
  EXPECT_TRUE(main.Item("HTML")->isEnabled());
  // Closing the graph leaves a stored placement of length 44 in the data module.
  EXPECT_EQ(dm.GraphPlacement.length, 44u);
}

}  // namespace
