// The main window's UDDF commands in the Option menu, driven through the
// menu items with scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "app/Mainunit.h"
#include "exchange/Uddfexpunit.h"
#include "platform/os/Formats.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

class MainUddfTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }

  void AddRecords(int count) {
    for (int i = 1; i <= count; ++i) {
      JournalRecord r;
      // Each ID is the next free profile number. Its profile file is written before the record is
      // appended.
      r.ID = dm.NextFreeProfileNumber();
      r.Date = *fmt::TryEncodeDate(2024, 3, i);
      r.No = QStringLiteral("1");
      r.MaxDepth = QStringLiteral("12.0");
      r.WatchData = 2;
      test::WriteAll(dm.ProfilePath(r.ID), "this is dummy log File.");
      journal::AppendRecord(dm.LogTable, r);
    }
  }

  // Counts the dives in an exported file by the occurrences of "<dive ".
  int DivesIn(const QString& path) { return static_cast<int>(test::ReadAll(path).count("<dive ")); }

  test::ScriptedUi ui;
  TMainForm main;
  TVelmDataModule dm;
};

TEST_F(MainUddfTest, ExportWritesTheCurrentRecordOrTheWholeJournal) {
  QAction* item = main.Item("UddfExport");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), res::LoadStr(5600));
  EXPECT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1861});  // an empty journal

  AddRecords(3);
  main.FormFirstShow();
  main.TopSpdBtnClick();
  // Going to the top and then one record on makes the second record current.
  main.NextSpdBtnClick();
  bool all = false;
  ui.OnModal([&all](QDialog& d) {
    auto* form = dynamic_cast<TUddfExportForm*>(&d);
    if (form == nullptr) return int(QDialog::Rejected);
    // The export dialog opens with the selective option checked. When all is set, the all option
    // is clicked instead.
    EXPECT_TRUE(form->SelectiveButton->isChecked());
    if (all) QTest::mouseClick(form->AllButton, Qt::LeftButton);
    return int(QDialog::Accepted);
  });

  ui.Clear();
  ui.QueueFileName(InProgram("one.uddf"));
  item->trigger();
  EXPECT_EQ(DivesIn(InProgram("one.uddf")), 1);
  // A selective export writes only the current record, identified in the file as dive2.
  EXPECT_TRUE(test::ReadAll(InProgram("one.uddf")).contains("id=\"dive2\""));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Information);
  // A finished export reports one information message with caption 5613.
  EXPECT_EQ(ui.Messages()[0].captionId, 5613);

  all = true;
  ui.QueueFileName(InProgram("all.uddf"));
  item->trigger();
  EXPECT_EQ(DivesIn(InProgram("all.uddf")), 3);

  // An empty file name stands for a cancelled file choice: nothing is written and no message is
  // shown.
  ui.QueueFileName(QString());  // the file choice cancelled
  ui.Clear();
  item->trigger();
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(MainUddfTest, ImportAddsTheDivesAndRefusesOtherFiles) {
  AddRecords(1);
  main.FormFirstShow();
  QAction* item = main.Item("UddfImport");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), res::LoadStr(5601));

  ui.QueueFileName(QStringLiteral(KELDORAN_SOURCE_DIR "/tests/exchange/data/other_program.uddf"));
  item->trigger();
  // The file adds two dives to the one record already in the journal.
  EXPECT_EQ(dm.LogTable.RecordCount(), 3);
  EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("TotalText"))->text(), "0003");
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Information);
  // The completion message reports the two added dives and mentions undated ones.
  EXPECT_TRUE(ui.Messages()[0].text.contains("2 dive(s) added")) << ui.Messages()[0].text.toStdString();
  EXPECT_TRUE(ui.Messages()[0].text.contains("undated")) << ui.Messages()[0].text.toStdString();
  EXPECT_TRUE(QFileInfo::exists(dm.CsvPath()));

  ui.Clear();
  test::WriteAll(InProgram("notes.txt"), "not a dive log");
  ui.QueueFileName(InProgram("notes.txt"));
  item->trigger();
  // A file that is not UDDF leaves the journal at three records and draws one warning.
  EXPECT_EQ(dm.LogTable.RecordCount(), 3);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Warning);
  EXPECT_TRUE(ui.Messages()[0].text.contains("is not a UDDF file"));
}

}  // namespace
