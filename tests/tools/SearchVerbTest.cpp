// keldoran-tool search: the statement as the search dialog builds it and the
// records it finds, in the dump form.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/ToolProcess.h"

namespace {

class SearchVerbTest : public test::TestFolders {
 protected:
  void SetUp() override {
    test::TestFolders::SetUp();
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    // Records 2 and 4 share a diver name with an apostrophe, so the quoting in the statement is
    // exercised.
    const char* divers[] = {"Ann", "O'Brien", "Bob", "O'Brien"};
    for (int id = 1; id <= 4; ++id) {
      JournalRecord r;
      r.ID = id;
      // Record 3 is the only one in 2000. The days run 11 to 14 of February: record id n falls on
      // day 10 + n.
      r.Date = *fmt::TryEncodeDate(id == 3 ? 2000 : 2001, 2, 10 + id);
      r.No = "1";
      r.Diver = divers[id - 1];
      // Only record 1 has text in UserContent[2], and a --keyword2 search for wreck finds only
      // record 1.
      r.UserContent[2] = id == 1 ? "old wreck" : "";
      journal::AppendRecord(dm.LogTable, r);
    }
    dm.VelmDataModuleDestroy();
  }
  test::ToolRun Search(const QStringList& more) {
    return test::RunTool(QStringList{"search", "--logbook", ProgramFolder()} + more, WindowsFolder());
  }
  // The records listed after the statement and header lines.
  static QStringList Ids(const test::ToolRun& r) {
    QStringList ids;
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    for (int i = 2; i < lines.size(); ++i) ids << lines[i].section('\t', 0, 0);
    return ids;
  }
};

TEST_F(SearchVerbTest, PrintsTheStatementThenTheRecordsFound) {
  const test::ToolRun r = Search({"--diver", "O'Brien"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = r.out.split('\n');
  // The apostrophe is doubled inside the SQL literal, and the value is wrapped in % on both sides
  // for LIKE. The trailing space is part of the expected statement.
  EXPECT_EQ(lines[0], "statement: SELECT * FROM LOG WHERE (\"Log\".\"Diver\" LIKE '%O''Brien%') ");
  EXPECT_TRUE(lines[1].startsWith("ID\tMode\tDate"));
  EXPECT_EQ(Ids(r), QStringList({"2", "4"}));

  EXPECT_EQ(Ids(Search({"--year", "2000", "--month", "2"})), QStringList({"3"}));
  EXPECT_EQ(Ids(Search({"--keyword2", "wreck"})), QStringList({"1"}));
  // Day 14 of February 2001 is record 4 (day 10 + 4).
  EXPECT_EQ(Ids(Search({"--year", "2001", "--month", "2", "--day", "14"})), QStringList({"4"}));
}

TEST_F(SearchVerbTest, AnEmptyStatementPrintsMessage2030) {
  // Three ways to get an empty statement: no options, a day with a year but no month, and a diver
  // of blanks only.
  for (const QStringList& args : {QStringList{}, QStringList{"--year", "2001", "--day", "3"}, QStringList{"--diver", "  "}}) {
    const test::ToolRun r = Search(args);
    EXPECT_EQ(r.code, 1);
    // A refused search prints nothing on standard output, not even the statement.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("Can't Search this condition")) << r.err.toStdString();
  }
  const test::ToolRun help = test::RunTool({"search", "--help"}, WindowsFolder());
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.startsWith("usage: keldoran-tool search"));
}

}  // namespace
