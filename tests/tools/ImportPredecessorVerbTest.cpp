// keldoran-tool import-predecessor: a predecessor's folder taken over into
// a log book, and the refusals.
#include <gtest/gtest.h>

#include <QDir>

#include "tests/exchange/PredecessorFixtures.h"
#include "tests/exchange/PreferenceFixtures.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/ToolLogBook.h"
#include "tests/tools/ToolProcess.h"

namespace {

// Fixture for the import-predecessor verb. Each test gets an empty log book in the program folder
// and an empty folder ORVANE beside it. The predecessor's files are put into that folder.
class ImportPredecessorVerbTest : public test::TestFolders {
 protected:
  void SetUp() override {
    // The base SetUp runs first, so the test folders exist before the log book and the source
    // folder are made in them.
    test::TestFolders::SetUp();
    test::WriteLogBook({});
    source = InProgram("ORVANE");
    QDir().mkpath(source);
  }
  // Builds "import-predecessor --logbook <program folder> <args>". The three prepends run in
  // reverse, so the verb ends up first. The tool runs with the test's Windows folder.
  test::ToolRun Tool(QStringList args) {
    args.prepend(ProgramFolder());
    args.prepend("--logbook");
    args.prepend("import-predecessor");
    return test::RunTool(args, WindowsFolder());
  }
  // Reads back a file the verb wrote into USERCONF under the program folder.
  QByteArray Uconf(const char* name) const { return test::ReadAll(InProgram(QStringLiteral("USERCONF/") + name)); }
  void Put(const char* name, const QByteArray& bytes) { test::WriteAll(QDir(source).filePath(name), bytes); }

  QString source;
};

// The first four cases must each exit with 2 and print nothing on standard output. The case name
// is streamed so a failure shows which one. Only --help exits with 0, and its output starts with
// the usage line.
TEST_F(ImportPredecessorVerbTest, BadArgumentsAreUsageErrors) {
  const struct {
    const char* name;
    QStringList args;
  } cases[] = {
      {"no kind", {"--from", "ORVANE"}},
      {"both kinds", {"--from", "ORVANE", "--windows", "--dos"}},
      {"no folder", {"--windows"}},
      {"folder missing", {"--from", "NOWHERE", "--windows"}},
  };
  for (const auto& c : cases) {
    const test::ToolRun run = Tool(c.args);
    EXPECT_EQ(run.code, 2) << c.name;
    EXPECT_TRUE(run.out.isEmpty()) << c.name;
  }
  const test::ToolRun help = test::RunTool({"import-predecessor", "--help"}, WindowsFolder());
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.startsWith("usage: keldoran-tool import-predecessor [--logbook DIR] --from FOLDER "
                                  "(--windows | --dos) [--log] [--preferences]\n"))
      << help.out.toStdString();
}

// The three list files are named in lower, mixed and upper case, and all three are found. Both
// rounds report the same counts: the empty diver name is not counted, so three entries give 2
// divers.
TEST_F(ImportPredecessorVerbTest, WindowsPreferencesInAnyCaseAndTwiceMeansTwice) {
  test::WriteAll(QDir(source).filePath("userset.lst"), fixtures::RecordList({"Computer"}, 13));
  test::WriteAll(QDir(source).filePath("Diver.lst"), fixtures::RecordList({"Ann", "", "Bob"}, 21));
  test::WriteAll(QDir(source).filePath("LOCA.LST"), fixtures::RecordList({"Reef"}, 21));
  for (int round = 1; round <= 2; ++round) {
    const test::ToolRun run = Tool({"--from", source, "--windows", "--preferences"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "user preference: 1 article(s), 2 diver(s), 1 place(s) added\n");
  }
  // The second round appends to what the first wrote rather than replacing it. In USERDEF.LST, the
  // second "Computer" article gets the next file number, USER0002.LST.
  EXPECT_EQ(Uconf("DIVER.LST"), "Ann\nBob\nAnn\nBob\n");
  EXPECT_EQ(Uconf("LOCA.LST"), "Reef\nReef\n");
  EXPECT_EQ(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\nComputer,USER0001.LST\nComputer,USER0002.LST\n");
}

// The DOS kind reads ZEPGRPH.COF instead of the Windows lists. That file holds no articles, so 0
// are reported, with one diver and two places.
TEST_F(ImportPredecessorVerbTest, DosPreferencesFromZepgrph) {
  Put("ZEPGRPH.COF", fixtures::Zepgrph({"Ann"}, {"Reef", "Wreck"}, true));
  const test::ToolRun run = Tool({"--from", source, "--dos", "--preferences"});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "user preference: 0 article(s), 1 diver(s), 2 place(s) added\n");
  EXPECT_EQ(Uconf("LOCA.LST"), "Reef\nWreck\n");
}

TEST_F(ImportPredecessorVerbTest, AFolderWithoutTheMarkerFileIsRefused) {
  // The Windows lists without "USERSET.LST"; the DOS marker for Windows.
  Put("DIVER.LST", fixtures::RecordList({"Ann"}, 21));
  Put("ZEPGRPH.COF", fixtures::Zepgrph({"Bob"}, {}, false));
  const test::ToolRun run = Tool({"--from", source, "--windows", "--preferences"});
  // The refusal exits with 1. No USERCONF/DIVER.LST is created, although the folder holds a
  // DIVER.LST.
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains("Data exchange from Orvane for Windows: No import data found")) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(InProgram("USERCONF/DIVER.LST")));
}

TEST_F(ImportPredecessorVerbTest, LogDataThenPreferencesWithTheCsvWrittenAtTheEnd) {
  // A folder copied from Windows: lower-case names, one binary and one text
  // dive file, and the user preference files beside them.
  test::orvane::DiveSpec first;
  test::orvane::DiveSpec second;
  second.day = "14";
  // The catalogue names the files in upper case, while the files on disk are in lower or mixed
  // case.
  test::orvane::Put(source, "bskwgm.ccc", test::orvane::WindowsCatalogue({"DIVE01.DAT", "M0514.HDV"}));
  test::orvane::Put(source, "dive01.dat", test::orvane::BinaryDive(first));
  test::orvane::Put(source, "M0514.hdv", test::orvane::TextDive(second));
  Put("USERSET.LST", fixtures::RecordList({"Camera"}, 13));
  Put("DIVER.LST", fixtures::RecordList({"Ann Lee"}, 21));

  // With neither --log nor --preferences, both parts are imported: log data first, then the
  // preferences.
  const test::ToolRun run = Tool({"--from", source, "--windows"});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(),
            "log data: 2 record(s) imported\n"
            "user preference: 1 article(s), 1 diver(s), 0 place(s) added\n");
  // Both records are in the mirror; the log book checks clean.
  EXPECT_EQ(test::ReadAll(InProgram("LOG/logtable.csv")).size(), 2 * 545);
  // The check verb run on the same log book must exit with 0 and report no mismatch.
  const test::ToolRun check = test::RunTool({"check", "--logbook", ProgramFolder()}, WindowsFolder());
  EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();
  EXPECT_FALSE(check.out.contains("mismatch")) << check.out.toStdString();
}

TEST_F(ImportPredecessorVerbTest, LogDataWithoutACatalogueFailsAndSkipsThePreferences) {
  // BSKWGM.CCC is present, but a DOS import does not take it as its catalogue.
  Put("USERSET.LST", fixtures::RecordList({"Camera"}, 13));
  Put("BSKWGM.CCC", test::orvane::WindowsCatalogue({}));  // the other program's catalogue
  const test::ToolRun run = Tool({"--from", source, "--dos"});
  // The log-data failure ends the run with 1 and empty standard output. No USERDEF.LST shows that
  // the preferences were never imported.
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains("Data exchange from Orvane for DOS: No journal record found")) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  EXPECT_FALSE(QFile::exists(InProgram("USERCONF/USERDEF.LST")));
}

}  // namespace
