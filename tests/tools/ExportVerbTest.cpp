// keldoran-tool export, its refusals, and a package carried from one log
// book into another whose record numbers collide with it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "store/JournalCsv.h"
#include "tests/exchange/ExportFixture.h"
#include "tests/tools/ToolProcess.h"
#include "tools/LogBook.h"

namespace {

// Makes another program folder and Windows folder current while it lives.
class OtherProgramFolder {
 public:
  // The current directory and KELDORAN_WINDIR are saved before being switched, so Leave can
  // restore them. Calling Leave and then the destructor writes the same saved values twice.
  OtherProgramFolder() : previous_(QDir::currentPath()), previousWindir_(qgetenv("KELDORAN_WINDIR")) {
    QDir::setCurrent(program_.path());
    qputenv("KELDORAN_WINDIR", windows_.path().toLocal8Bit());
  }
  ~OtherProgramFolder() { Leave(); }
  void Leave() {
    QDir::setCurrent(previous_);
    qputenv("KELDORAN_WINDIR", previousWindir_);
  }
  QString Program() const { return program_.path(); }
  QString Windows() const { return windows_.path(); }

 private:
  // The temporary folders are removed when the object dies. The destructor's body runs first, so
  // by then the current directory has already moved out of them.
  QTemporaryDir program_;
  QTemporaryDir windows_;
  QString previous_;
  QByteArray previousWindir_;
};

class ExportVerbTest : public test::TestFolders {
 protected:
  // MakeExportBook builds the log book the cases below expect: records 1 to 3, a profile for each,
  // and an album with a capture folder for record 1 only.
  void SetUp() override {
    test::TestFolders::SetUp();
    book_ = test::MakeExportBook();
  }
  // The fixture's --logbook comes before the test's own words.
  test::ToolRun Export(const QStringList& words) {
    return test::RunTool(QStringList{"export", "--logbook", ProgramFolder()} + words, WindowsFolder());
  }
  test::ExportBook book_;
};

TEST_F(ExportVerbTest, WritesACsvFileOrAPackageOfEachType) {
  // Records are written in the order given, so --ids 3,1 gives CSV rows 3 then 1.
  test::ToolRun r = Export({"--ids", "3,1", "--csv", InProgram("Log.csv")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QString("exported: 2 record(s) to %1\n").arg(InProgram("Log.csv")));
  EXPECT_EQ(test::CsvIds(InProgram("Log.csv")), std::vector<int>({3, 1}));

  // A plain package holds only logtable.csv. --profiles adds one VELMnnnn.LOG per record. --albums
  // also brings the profiles plus record 1's album file and capture folder, so both flags together
  // give the same files as --albums alone.
  const struct {
    QStringList flags;
    QStringList files;  // what the package holds
  } cases[] = {
      {{}, {"logtable.csv"}},
      {{"--profiles"}, {"VELM0001.LOG", "VELM0002.LOG", "VELM0003.LOG", "logtable.csv"}},
      {{"--albums"},
       {"VELM0001.ALB", "VELM0001.LOG", "VELM0001.VID", "VELM0002.LOG", "VELM0003.LOG", "logtable.csv"}},
      {{"--profiles", "--albums"},
       {"VELM0001.ALB", "VELM0001.LOG", "VELM0001.VID", "VELM0002.LOG", "VELM0003.LOG", "logtable.csv"}},
  };
  for (const auto& c : cases) {
    // The folder name is built from the flags, so each case gets its own folder. For example,
    // --profiles --albums gives pkg--profiles--albums, and no flags gives pkg.
    const QString folder = InProgram("pkg" + c.flags.join(""));
    r = Export(QStringList{"--all", "--package", folder} + c.flags);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), c.files)
        << c.flags.join(" ").toStdString();
    // --all writes the records in number order whatever flags are given.
    EXPECT_EQ(test::CsvIds(folder + "/logtable.csv"), std::vector<int>({1, 2, 3}));
  }
}

// Code 2 covers argument mistakes, including an output folder that does not exist. Code 1 covers
// failures found against the log book, such as a missing record or an output inside the log-book
// folder.
TEST_F(ExportVerbTest, RefusalsAndFailuresSayWhy) {
  QDir().mkpath(InProgram("out"));
  const struct {
    QStringList words;
    int code;
    QString says;
  } cases[] = {
      {{"--all", "--ids", "1", "--csv", "x.csv"}, 2, "either --ids or --all"},
      {{"--all"}, 2, "either --csv or --package"},
      {{"--all", "--csv", "x.csv", "--package", "p"}, 2, "either --csv or --package"},
      {{"--all", "--csv", "x.csv", "--albums"}, 2, "go with --package"},
      {{"--ids", "0", "--csv", "x.csv"}, 2, "--ids takes record numbers"},
      {{"--all", "--csv", "/no/such/folder/x.csv"}, 2, "does not exist"},
      {{"--ids", "1,9", "--csv", InProgram("out/x.csv")}, 1, "No journal record found: 9"},
      {{"--all", "--package", book_.logDir, "--profiles"}, 1, "log-book folder itself"},
      {{"--all", "--csv", book_.logDir + "/Log.csv"}, 1, "log-book folder itself"},
  };
  for (const auto& c : cases) {
    const test::ToolRun r = Export(c.words);
    EXPECT_EQ(r.code, c.code) << c.words.join(" ").toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
  }
  // None of the refused exports leaves a partial file behind.
  EXPECT_FALSE(QFileInfo::exists(InProgram("out/x.csv")));
  EXPECT_FALSE(QFileInfo::exists(book_.logDir + "/Log.csv"));

  // A movie without its capture: 1830 with the file, after the movie was copied.
  QFile::remove(book_.capture);
  // With record 1's capture deleted, the albums export stops partway. It reports the missing
  // capture path and says 1 of the 3 records was written.
  const test::ToolRun r = Export({"--all", "--package", InProgram("out"), "--albums"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Unable to execute due to insufficient disk space\n" + book_.capture)) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("1 of 3 record(s) written")) << r.err.toStdString();
  // The movie copied before the failure remains in the package.
  EXPECT_TRUE(QFileInfo::exists(InProgram("out/VELM0001.VID/MOV0001.avi")));

  const test::ToolRun help = test::RunTool({"export", "--help"}, WindowsFolder());
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.startsWith("usage: keldoran-tool export [--logbook DIR] (--ids 3,5 | --all)"));
  EXPECT_TRUE(help.out.contains("--albums"));
}

// Log book A's records, profiles, albums and captures reach log book B,
// whose records 1 and 2 hold the same numbers, byte for byte under fresh
// numbers; both log books stay consistent.
TEST_F(ExportVerbTest, APackageCarriesEverythingIntoALogBookWithCollidingNumbers) {
  // The package is taken from the fixture's log book A, and A's journal is read for comparison.
  const QString package = InProgram("package");
  test::ToolRun r = Export({"--all", "--package", package, "--albums"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const std::vector<JournalRecord> fromA = logbook::ReadJournal(book_.logDir);

  // While b lives, WriteLogBook and GetProfPath act on B's folders. Leave restores A's folders
  // before the tool runs, which is why B's folders are passed to the tool explicitly.
  OtherProgramFolder b;
  test::WriteLogBook({test::NumberedDive(1), test::NumberedDive(2)});
  // B's log-book folder is read from B's settings while B's Windows folder is still current.
  const QString logB = velmq::GetProfPath("Config", "Log Dir").value_or(QString());
  b.Leave();

  r = test::RunTool({"import-package", "--logbook", b.Program(), package}, b.Windows());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const std::vector<JournalRecord> inB = logbook::ReadJournal(logB);
  ASSERT_EQ(inB.size(), 5u);
  // B's own records 1 and 2 keep their numbers. A's records 1, 2 and 3 take the next free numbers,
  // 3, 4 and 5, in order.
  const std::map<int, int> renumbered = {{1, 3}, {2, 4}, {3, 5}};
  for (const JournalRecord& a : fromA) {
    const int n = renumbered.at(a.ID);
    JournalRecord expected = a;
    expected.ID = n;
    // Indexing by n - 1 relies on ReadJournal returning B's records ordered 1 to 5. Every field
    // except ID must encode identically.
    EXPECT_EQ(csv::EncodeRecord(inB[static_cast<std::size_t>(n - 1)]), csv::EncodeRecord(expected)) << a.ID;
    // Profile file numbers are zero-padded to four digits. For example, A's VELM0001.LOG must
    // match B's VELM0003.LOG byte for byte.
    EXPECT_EQ(test::ReadAll(QStringLiteral("%1/VELM%2.LOG").arg(logB).arg(n, 4, 10, QChar('0'))),
              test::ReadAll(QStringLiteral("%1/VELM%2.LOG").arg(book_.logDir).arg(a.ID, 4, 10, QChar('0'))));
  }

  // The album follows record 1 to number 3, its media in B's capture folder.
  const QString vid = album::CaptureFolder(logB, 3);
  // Record 3 in B is A's record 1, so its album is read under number 3. The media paths must point
  // into B's capture folder.
  const std::vector<album::AlbumEntry> entries = album::ReadAlbum(3, album::AlbumFilePath(logB, 3));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (album::AlbumEntry{album::kPicture, QStringLiteral("Reef \u00e9"), vid + "/PIC0001.jpg", ""}));
  EXPECT_EQ(entries[1], (album::AlbumEntry{album::kMovie, "Manta", vid + "/MOV0001.avi", "VIDE0001.JPG"}));
  EXPECT_EQ(test::ReadAll(entries[0].path), test::ReadAll(book_.picture));
  EXPECT_EQ(test::ReadAll(entries[1].path), test::ReadAll(book_.movie));
  EXPECT_EQ(test::ReadAll(album::CapturePath(logB, 3, entries[1].capture)), test::ReadAll(book_.capture));
  // No album is made for B's own record 1, or for record 4, which came from A's record 2 that had
  // none.
  EXPECT_FALSE(QFileInfo::exists(album::AlbumFilePath(logB, 1)));
  EXPECT_FALSE(QFileInfo::exists(album::AlbumFilePath(logB, 4)));

  // The tool's check verb is run on both log books, each with its own program and Windows folder,
  // and both must report consistent.
  for (const auto& [program, windows] : {std::pair{ProgramFolder(), WindowsFolder()}, {b.Program(), b.Windows()}}) {
    r = test::RunTool({"check", "--logbook", program}, windows);
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("result: consistent")) << r.out.toStdString();
  }
}

}  // namespace
