// keldoran-tool uddf and import-uddf: a log book written to a UDDF file and
// read into another, empty one; and the refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/DiveProfile.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/ToolLogBook.h"
#include "tests/tools/ToolProcess.h"

namespace {

// Each test exports from the fixture's log book. The round-trip test reads the export back into a
// second program folder.
class UddfVerbTest : public test::TestFolders {
 protected:
  // Record 1 from the watch with its profile, record 2 entered by hand.
  void SetUp() override {
    test::TestFolders::SetUp();
    JournalRecord watch;
    watch.ID = 1;
    watch.Date = *fmt::TryEncodeDate(2001, 5, 12);
    // The entry time is set so the dump after import can show it as 10:04:09.
    watch.EntryTime = *fmt::TryEncodeTime(10, 4, 9);
    watch.No = "2";
    // The angle brackets must survive being written to XML and read back unchanged.
    watch.Site = "Blue <Hole>";
    watch.MaxDepth = "12.5";
    JournalRecord byHand;
    byHand.ID = 2;
    byHand.Date = *fmt::TryEncodeDate(2002, 8, 1);
    byHand.Site = "Reef";
    // WatchData 2 gives this record the placeholder profile, which the import has to restore byte
    // for byte.
    byHand.WatchData = 2;
    test::WriteLogBook({watch, byHand});
  }

  // An empty windows argument falls back to the fixture's Windows folder. Passing another folder
  // makes the tool use a separate log book.
  test::ToolRun Tool(const QStringList& args, const QString& windows = QString()) {
    return test::RunTool(args, windows.isEmpty() ? WindowsFolder() : windows);
  }
};

TEST_F(UddfVerbTest, ExportThenImportIntoAnEmptyLogBook) {
  const test::ToolRun one = Tool({"uddf", "--logbook", ProgramFolder(), "--ids", "1", "--out", InProgram("one.uddf")});
  ASSERT_EQ(one.code, 0) << one.err.toStdString();
  EXPECT_TRUE(one.out.startsWith("UDDF export completed: 1 dive(s) written to ")) << one.out.toStdString();
  // Counting "<dive " elements: --ids 1 writes exactly one dive.
  EXPECT_EQ(test::ReadAll(InProgram("one.uddf")).count("<dive "), 1);

  const test::ToolRun all = Tool({"uddf", "--logbook", ProgramFolder(), "--all", "--out", InProgram("all.uddf")});
  ASSERT_EQ(all.code, 0) << all.err.toStdString();
  // --all writes both records of the log book.
  EXPECT_EQ(test::ReadAll(InProgram("all.uddf")).count("<dive "), 2);

  // Another program folder with its own Windows folder: an empty log book.
  QTemporaryDir otherProgram, otherWindows;
  const test::ToolRun in =
      Tool({"import-uddf", "--logbook", otherProgram.path(), InProgram("all.uddf")}, otherWindows.path());
  ASSERT_EQ(in.code, 0) << in.err.toStdString();
  // The empty log book numbers the imported dives from 1 and reports each profile file before the
  // total.
  EXPECT_EQ(in.out, "record 1, profile file VELM0001.LOG\nrecord 2, profile file VELM0002.LOG\n"
                    "UDDF import completed: 2 dive(s) added.\n");
  const test::ToolRun dump = Tool({"dump", "--logbook", otherProgram.path()}, otherWindows.path());
  ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
  // The dump shows date, dive number and entry time as tab-separated fields.
  EXPECT_TRUE(dump.out.contains("2001/05/12\t2\t10:04:09")) << dump.out.toStdString();
  EXPECT_TRUE(dump.out.contains("Blue <Hole>"));
  EXPECT_TRUE(dump.out.contains("12.5"));
  const QString profile = otherProgram.filePath("LOG/VELM0001.LOG");
  const auto lines = store::ReadProfileLines(profile);
  ASSERT_TRUE(lines);
  // 240 depth lines of 125 are what WriteLogBook wrote (samples 5 to 1200 in steps of 5), and the
  // water lines are 212 and 210. The watch profile survives the round trip.
  EXPECT_EQ(lines->depth, std::vector<QString>(240, QStringLiteral("125")));
  EXPECT_EQ(lines->water, (std::vector<QString>{QStringLiteral("212"), QStringLiteral("210")}));
  EXPECT_EQ(test::ReadAll(otherProgram.filePath("LOG/VELM0002.LOG")), "this is dummy log File.");
  // The check verb accepts the imported log book.
  const test::ToolRun check = Tool({"check", "--logbook", otherProgram.path()}, otherWindows.path());
  EXPECT_EQ(check.code, 0) << check.out.toStdString();
}

TEST_F(UddfVerbTest, HelpAndRefusals) {
  for (const char* verb : {"uddf", "import-uddf"}) {
    const test::ToolRun help = Tool({verb, "--help"});
    EXPECT_EQ(help.code, 0) << verb;
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: keldoran-tool %1 [--logbook DIR]").arg(QLatin1String(verb))))
        << help.out.toStdString();
  }
  struct Case {
    QStringList args;
    int code;
    const char* says;
  };
  // A text file that exists but is not UDDF, for the import refusal below.
  test::WriteAll(InProgram("notes.txt"), "not a dive log");
  // Exit code 2 marks usage errors: no selector or both, a bad id list, an output folder that does
  // not exist, an input file that does not exist. Exit code 1 marks refusals after the log book or
  // file is read.
  const Case cases[] = {
      {{"uddf", "--logbook", ProgramFolder(), "--out", InProgram("x.uddf")}, 2, "either --ids or --all"},
      {{"uddf", "--logbook", ProgramFolder(), "--all", "--ids", "1", "--out", InProgram("x.uddf")}, 2, "either --ids or --all"},
      {{"uddf", "--logbook", ProgramFolder(), "--ids", "1,x", "--out", InProgram("x.uddf")}, 2, "--ids takes"},
      {{"uddf", "--logbook", ProgramFolder(), "--ids", "7", "--out", InProgram("x.uddf")}, 1, "No journal record found: 7"},
      {{"uddf", "--logbook", ProgramFolder(), "--all", "--out", InProgram("no/x.uddf")}, 2, "does not exist"},
      {{"import-uddf", "--logbook", ProgramFolder(), InProgram("notes.txt")}, 1, "is not a UDDF file"},
      {{"import-uddf", "--logbook", ProgramFolder(), InProgram("none.uddf")}, 2, "no file"},
  };
  for (const Case& c : cases) {
    const test::ToolRun r = Tool(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
  }
  // The refused exports leave no x.uddf behind.
  EXPECT_FALSE(QFileInfo::exists(InProgram("x.uddf")));
  // A refused import adds no third record, so no VELM0003.LOG appears.
  EXPECT_FALSE(QFileInfo::exists(InProgram("LOG/VELM0003.LOG")));
}

}  // namespace
