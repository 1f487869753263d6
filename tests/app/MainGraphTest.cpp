#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "app/Mainunit.h"
#include "graph/Graphunit.h"
#include "platform/os/FreeSpace.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

class MainGraphTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }
  // One received dive with its profile, the journal's current record.
  void AddDive(int id) {
    JournalRecord r;
    r.ID = id;
    r.No = "1";
    r.WatchData = 1;
    journal::AppendRecord(dm.LogTable, r);
    test::WriteAll(dm.ProfilePath(id), "M\n\n100\n120\n\n200\n");
  }
  QString Total() { return main.findChild<QLabel*>("TotalText")->text(); }

  test::ScriptedUi ui;
  TMainForm main;
  TVelmDataModule dm;
};

// Each command that writes stops at message 1830 before it shows anything
// when the program folder's drive is nearly full.
TEST_F(MainGraphTest, WritingCommandsStopOnAFullDisk) {
  TGraphForm graph;
  main.AttachGraphForm(&graph);
  for (const char* name : {"NewSpdBtn", "RecvSpdBtn"}) main.CreatingCommandBuilt(name);
  AddDive(5);
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"New edit", [&] { main.Button("NewSpdBtn")->click(); }},
      {"Edit", [&] { main.Item("Edit")->trigger(); }},
      {"Receive", [&] { main.Button("RecvSpdBtn")->click(); }},
      {"Graph", [&] { main.Button("GraphSpdBtn")->click(); }},
  };
  os::SetFreeSpaceSource([](const QString&) { return qint64(3) << 20; });
  for (const auto& [name, run] : commands) {
    ui.Clear();
    run();
    EXPECT_EQ(ui.MessageIds(), std::vector<int>({1830})) << name;
    EXPECT_EQ(ui.ModalCount(), 0) << name;
    EXPECT_FALSE(graph.isVisible()) << name;
  }
  os::SetFreeSpaceSource({});
  ui.Clear();
  main.Button("GraphSpdBtn")->click();  // with room again the graph opens
  EXPECT_TRUE(graph.isVisible());
}

// New edit, Edit and Receive may change the journal: the record count and
// the creating commands follow when their window closes.
TEST_F(MainGraphTest, TheRecordCountFollowsNewEditEditAndReceive) {
  for (const char* name : {"NewSpdBtn", "RecvSpdBtn"}) main.CreatingCommandBuilt(name);
  AddDive(1);
  main.RefreshRecordCount();
  ASSERT_EQ(Total(), "0001");
  int next = 2;
  ui.OnModal([&](QDialog&) {
    AddDive(next++);  // the window adds a record
    return static_cast<int>(QDialog::Accepted);
  });
  main.Button("NewSpdBtn")->click();
  EXPECT_EQ(Total(), "0002");
  main.Item("Edit")->trigger();
  EXPECT_EQ(Total(), "0003");
  main.Button("RecvSpdBtn")->click();
  EXPECT_EQ(Total(), "0004");
  EXPECT_EQ(ui.ModalCount(), 3);
}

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
  EXPECT_EQ(dm.GraphPlacement.length, 44u);
}

}  // namespace
