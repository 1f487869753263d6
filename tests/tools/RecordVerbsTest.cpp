// keldoran-tool delete and import-package: the record operations of the
// main window from a script.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/ToolProcess.h"

namespace {

// The day of the date is the id, so each dive gets a distinct date; Dive(9) falls on 2005/03/09.
// The diver name carries the id as well.
JournalRecord Dive(int id) {
  JournalRecord r;
  r.ID = id;
  r.Date = *fmt::TryEncodeDate(2005, 3, id);
  r.No = "1";
  r.Diver = QStringLiteral("Diver %1").arg(id);
  return r;
}

class RecordVerbsTest : public test::TestFolders {
 protected:
  // Records 1 to 3 with their profiles; record 2 with an album and captures.
  void SetUp() override {
    test::TestFolders::SetUp();
    // Creating the data module sets up the log book in the program folder and is expected to
    // return 0.
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    for (int id = 1; id <= 3; ++id) {
      journal::AppendRecord(dm.LogTable, Dive(id));
      // Each profile holds its own id in its text, so a later copy can be traced back to its
      // source.
      test::WriteAll(dm.ProfilePath(id), "profile " + QByteArray::number(id));
    }
    // The album file and the capture folder carry record 2's number, so deleting record 2 must
    // remove them along with its profile.
    test::WriteAll(InProgram("LOG/VELM0002.ALB"), "album");
    QDir().mkpath(InProgram("LOG/VELM0002.VID"));
    test::WriteAll(InProgram("LOG/VELM0002.VID/VIDE0001.JPG"), "capture");
    // The module is closed here. The tests then touch the log book only through the tool.
    dm.VelmDataModuleDestroy();
  }
  test::ToolRun Run(const QStringList& args) { return test::RunTool(args, WindowsFolder()); }
  // Reads the IDs from LOG/logtable.csv in file order. A row without a readable ID yields -1, so
  // it shows up in the comparison instead of being dropped.
  std::vector<int> MirrorIds() {
    std::vector<int> ids;
    csv::ReadFile(InProgram("LOG/logtable.csv"), [&](const char* r) { ids.push_back(csv::RecordId(r).value_or(-1)); });
    return ids;
  }
};

TEST_F(RecordVerbsTest, DeleteRemovesTheRecordsWithTheirFiles) {
  const test::ToolRun r = Run({"delete", "--logbook", ProgramFolder(), "--ids", "2,3"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "deleted: 2 record(s)\n");
  EXPECT_EQ(MirrorIds(), std::vector<int>({1}));
  // A deleted record loses its profile, its album and its capture folder together.
  for (const char* gone : {"VELM0002.LOG", "VELM0002.ALB", "VELM0002.VID", "VELM0003.LOG"})
    EXPECT_FALSE(QFileInfo::exists(InProgram("LOG/") + gone)) << gone;
  EXPECT_TRUE(QFileInfo::exists(InProgram("LOG/VELM0001.LOG")));

  // A number the journal does not hold: nothing is deleted.
  const test::ToolRun missing = Run({"delete", "--logbook", ProgramFolder(), "--ids", "1,7"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(missing.err.contains("No journal record found: 7")) << missing.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(InProgram("LOG/VELM0001.LOG")));
}

TEST_F(RecordVerbsTest, ImportPackageAddsTheRecordsUnderFreshNumbersOrSaysWhyNot) {
  const QString package = InProgram("package");
  QDir().mkpath(package);
  // The package holds ids 2 and 9. Id 2 already exists in the log book, and id 9 does not.
  test::WriteAll(package + "/logtable.csv", csv::EncodeRecord(Dive(2)) + csv::EncodeRecord(Dive(9)));
  test::WriteAll(package + "/VELM0002.LOG", "from the package 2");
  test::WriteAll(package + "/VELM0009.LOG", "from the package 9");

  const test::ToolRun r = Run({"import-package", "--logbook", ProgramFolder(), package});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "imported: 2 record(s)\n");
  // The imported records get the next free numbers in package order: package 2 becomes 4 and
  // package 9 becomes 5. Their profiles are copied under the new names.
  EXPECT_EQ(MirrorIds(), std::vector<int>({1, 2, 3, 4, 5}));
  EXPECT_EQ(test::ReadAll(InProgram("LOG/VELM0004.LOG")), "from the package 2");
  EXPECT_EQ(test::ReadAll(InProgram("LOG/VELM0005.LOG")), "from the package 9");

  // Once package record 9 has no profile, the package is refused as a whole. The mirror stays at
  // five records, even though package record 2 still has its file.
  QFile::remove(package + "/VELM0009.LOG");
  const test::ToolRun refused = Run({"import-package", "--logbook", ProgramFolder(), package});
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(refused.err.contains("lacks the profile file")) << refused.err.toStdString();
  EXPECT_EQ(MirrorIds(), std::vector<int>({1, 2, 3, 4, 5}));

  // The capture folder holds only a JPG and no logtable.csv, so there is nothing to import.
  const test::ToolRun empty = Run({"import-package", "--logbook", ProgramFolder(), InProgram("LOG/VELM0002.VID")});
  EXPECT_EQ(empty.code, 1);
  EXPECT_TRUE(empty.err.contains("No import data found")) << empty.err.toStdString();
}

TEST_F(RecordVerbsTest, BothAnswerHelp) {
  // Both verbs print their usage on standard output with exit code 0.
  for (const char* verb : {"delete", "import-package"}) {
    const test::ToolRun r = Run({verb, "--help"});
    EXPECT_EQ(r.code, 0) << verb;
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: keldoran-tool ") + verb)) << r.out.toStdString();
  }
}

}  // namespace
