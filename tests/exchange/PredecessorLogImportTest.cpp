// The log-data conversion into a log book: Windows and DOS folders made by
// the fixture generator, the messages and the progress window, the record
// limit, names in any letter case, and the failures that end an import.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "exchange/PredecessorLog.h"
#include "platform/os/FileFaults.h"
#include "platform/os/Formats.h"
#include "platform/os/FreeSpace.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/DiveProfile.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"
#include "store/JournalTable.h"
#include "tests/exchange/PredecessorFixtures.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"
#include "tools/LogBook.h"

namespace {

using predecessor::Kind;
using predecessor::LogResult;
using test::orvane::DiveSpec;

// Uses all DiveSpec defaults: unit 'M', max depth "235", a year of "2001" and four depth samples.
DiveSpec Metric(const std::string& diver) {
  DiveSpec s;
  s.diver = diver;
  return s;
}

// Feet values are stored as written: "077" stays "077" in the journal, unlike metric depths.
DiveSpec Feet(const std::string& diver) {
  DiveSpec s;
  s.unit = 'F';
  s.diver = diver;
  s.maxDepth = "077";
  s.aveDepth = "040";
  s.minWater = "065";
  s.aveWater = "066";
  s.depth = {"010", "077", "020"};
  s.water = {"065"};
  return s;
}

// Records every progress call as a line of text, so a test compares the whole sequence, show
// through hide, with one list.
class PredecessorImportTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    dm.Progress.show = [this](const QString& caption, int line, int bar) {
      progress.push_back(QStringLiteral("show %1 %2 %3").arg(caption).arg(line).arg(bar));
    };
    dm.Progress.update = [this](int line, int bar) {
      progress.push_back(QStringLiteral("update %1 %2").arg(line).arg(bar));
    };
    dm.Progress.hide = [this] { progress.push_back(QStringLiteral("hide")); };
  }
  // Resets the free-space source and the file fault, which some tests change, so they never leak
  // into the next test.
  void TearDown() override {
    os::SetFreeSpaceSource({});
    os::DisarmFileFault();
    TestFolders::TearDown();
  }

  QString From() const { return InProgram("ORVANE"); }
  void Put(const QString& name, const QByteArray& bytes) const { test::orvane::Put(From(), name, bytes); }

  // Walks LogTable from First to Eof, which moves the table cursor. Records come back in table
  // order.
  std::vector<JournalRecord> Journal() {
    std::vector<JournalRecord> out;
    for (dm.LogTable.First(); !dm.LogTable.Eof(); dm.LogTable.Next()) out.push_back(journal::ReadRecord(dm.LogTable));
    return out;
  }
  // Sorted by name, so the profile files compare in number order.
  QStringList VelmFiles() const {
    return QDir(dm.LogBookFolder).entryList({QStringLiteral("VELM*")}, QDir::Files, QDir::Name);
  }
  // The journal IDs the mirror holds.
  // The log book as keldoran-tool check sees it: journal, mirror and dive
  // files agree.
  void ExpectConsistent() {
    // Reads the journal back from the folder instead of using dm, so the check sees only what was
    // saved.
    const logbook::CheckReport report = logbook::Check(dm.LogBookFolder, logbook::ReadJournal(dm.LogBookFolder));
    EXPECT_EQ(report.records, dm.LogTable.RecordCount());
    EXPECT_EQ(report.problems, QStringList());
  }
  std::vector<int> MirrorIds() const {
    std::vector<int> ids;
    csv::ReadFile(dm.CsvPath(), [&](const char* record) {
      if (const auto id = csv::RecordId(record)) ids.push_back(*id);
    });
    return ids;
  }

  test::ScriptedUi ui;
  TVelmDataModule dm;
  QStringList progress;
};

// Six catalogue names give four records. OTHER04.DAT has unit 'X', and MISSING5.DAT is never
// written; neither becomes a record.
TEST_F(PredecessorImportTest, AWindowsFolderBecomesRecordsWithProfilesAndTheMirrorFollows) {
  DiveSpec x = Metric("Nobody");
  x.unit = 'X';
  Put("BSKWGM.CCC", test::orvane::WindowsCatalogue({"DIVE01.DAT", "M0002.HDV", "FEET03.DAT", "OTHER04.DAT",
                                                    "MISSING5.DAT", "F0006.HDV"}));
  Put("DIVE01.DAT", test::orvane::BinaryDive(Metric("Ann")));
  Put("M0002.HDV", test::orvane::TextDive(Metric("Ben")));
  Put("FEET03.DAT", test::orvane::BinaryDive(Feet("Cy")));
  Put("OTHER04.DAT", test::orvane::BinaryDive(x));
  Put("F0006.HDV", test::orvane::TextDive(Feet("Di")));

  // Windows order is kept: binary, text, binary, text give IDs 1 to 4.
  ASSERT_EQ(predecessor::ImportLog(dm, From(), Kind::Windows), LogResult::Done);

  // Only the closing message, with the log data caption.
  ASSERT_EQ(ui.MessageIds(), std::vector<int>{1525});
  EXPECT_EQ(ui.Messages()[0].caption, res::LoadStr(180) + "(" + res::LoadStr(211) + ")");
  EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Information);
  EXPECT_EQ(progress, (QStringList{"show " + predecessor::LogCaption(Kind::Windows) + " 1521 0", "update 0 50", "update 0 100", "hide"}));

  const std::vector<JournalRecord> records = Journal();
  ASSERT_EQ(records.size(), 4u);
  struct Expect {
    int id, mode;
    const char *diver, *maxDepth, *minWater;
  };
  // Metric text "235" becomes "23.5" and "198" becomes "19.8". Feet records keep the file's "077"
  // and "065". Mode is 1 for 'M' and 2 for 'F'.
  const Expect expected[] = {{1, 1, "Ann", "23.5", "19.8"}, {2, 1, "Ben", "23.5", "19.8"},
                             {3, 2, "Cy", "077", "065"},     {4, 2, "Di", "077", "065"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(records[i].ID, expected[i].id);
    EXPECT_EQ(records[i].Mode, expected[i].mode);
    EXPECT_EQ(records[i].Diver, expected[i].diver);
    EXPECT_EQ(records[i].MaxDepth, expected[i].maxDepth);
    EXPECT_EQ(records[i].MinWater, expected[i].minWater);
    EXPECT_EQ(records[i].WatchData, 1);
    EXPECT_EQ(fmt::DateToStr(*records[i].Date), "2001/05/13");
  }
  EXPECT_EQ(records[0].UserArticle[0], "Camera");  // binary files carry the articles
  EXPECT_EQ(records[1].UserArticle[0], "");       // text files do not
  EXPECT_EQ(dm.Total, 4);

  EXPECT_EQ(VelmFiles(), (QStringList{"VELM0001.LOG", "VELM0002.LOG", "VELM0003.LOG", "VELM0004.LOG"}));
  // The first profile line gives unit, date, number, entry, surface and rest, then max depth 235,
  // min water 198 and ave depth 120, then 43, the middle value of dive. The binary profile keeps
  // the samples' three characters, such as "012".
  EXPECT_EQ(test::ReadAll(dm.ProfilePath(1)),
            "M,2001,05,13,1,10,02,00,10,45,30,01,20,235,198,120,43\r\n\r\n012\r\n045\r\n235\r\n080\r\n\r\n205\r\n");
  // The text dive's profile drops leading zeros ("12", "80"), unlike the binary one above.
  EXPECT_EQ(test::ReadAll(dm.ProfilePath(2)),
            "M,2001,05,13,1,10,02,00,10,45,30,01,20,235,198,120,43\r\n\r\n12\r\n45\r\n235\r\n80\r\n\r\n205\r\n");
  // F0006.HDV's profile has the same header order with the feet values 077, 065 and 040.
  EXPECT_EQ(test::ReadAll(dm.ProfilePath(4)),
            "F,2001,05,13,1,10,02,00,10,45,30,01,20,077,065,040,43\r\n\r\n10\r\n77\r\n20\r\n\r\n65\r\n");
  // The mirror is written at the end, not at the next write point.
  EXPECT_EQ(MirrorIds(), (std::vector<int>{1, 2, 3, 4}));
  ExpectConsistent();
  // The graph reads the profiles of both kinds of file alike.
  for (const int id : {1, 2}) {
    const auto lines = store::ReadProfileLines(dm.ProfilePath(id));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->depth.size(), 4u);
    // depth[2] is the "235" sample, which reads as 23.5 in both files.
    EXPECT_EQ(store::MetricValueText(lines->depth[2]), " 23.5");
    EXPECT_EQ(lines->water, std::vector<QString>{QStringLiteral("205")});
  }
}

TEST_F(PredecessorImportTest, NamesAreFoundInAnyLetterCase) {
  Put("bskwgm.ccc", test::orvane::WindowsCatalogue({"DIVE01.DAT", "m0002.hdv"}));
  Put("Dive01.dat", test::orvane::BinaryDive(Metric("Ann")));
  Put("M0002.HDV", test::orvane::TextDive(Metric("Ben")));
  ASSERT_EQ(predecessor::ImportLog(dm, From(), Kind::Windows), LogResult::Done);
  const std::vector<JournalRecord> records = Journal();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Diver, "Ann");
  EXPECT_EQ(records[1].Diver, "Ben");
  EXPECT_EQ(records[1].Mode, 2);  // the catalogue's name "m0002.hdv" does not start with "M"

  // The DOS catalogue name "M0003.HDV" matches the file "m0003.Hdv", and its upper-case M gives
  // mode 1.
  const QString dos = InProgram("DOSDATA");
  test::orvane::Put(dos, "bskhgm.ccc", test::orvane::DosCatalogue({"M0003.HDV"}));
  test::orvane::Put(dos, "m0003.Hdv", test::orvane::TextDive(Metric("Cy")));
  ASSERT_EQ(predecessor::ImportLog(dm, dos, Kind::Dos), LogResult::Done);
  ASSERT_EQ(Journal().size(), 3u);
  EXPECT_EQ(Journal()[2].Diver, "Cy");
  EXPECT_EQ(Journal()[2].Mode, 1);
}

TEST_F(PredecessorImportTest, AFolderWithoutTheCatalogueOfItsKindIsRefused) {
  struct Case {
    Kind kind;
    const char* other;  // the other kind's catalogue, which does not count
    int caption;
  };
  // Each kind gets a folder holding only the other kind's catalogue, and is refused with its own
  // caption: 180 for Windows, 181 for DOS.
  for (const Case c : {Case{Kind::Windows, "BSKHGM.CCC", 180}, Case{Kind::Dos, "BSKWGM.CCC", 181}}) {
    ui.Clear();
    progress.clear();
    const QString folder = InProgram(QStringLiteral("ONLY%1").arg(c.caption));
    test::orvane::Put(folder, c.other, test::orvane::WindowsCatalogue({}));
    EXPECT_EQ(predecessor::ImportLog(dm, folder, c.kind), LogResult::NoCatalogue);
    ASSERT_EQ(ui.MessageIds(), std::vector<int>{1861});
    EXPECT_EQ(ui.Messages()[0].captionId, c.caption);
    EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Warning);
    // The refusal comes before any progress window is shown.
    EXPECT_TRUE(progress.isEmpty());
    // A folder that does not exist is refused the same way.
    EXPECT_EQ(predecessor::ImportLog(dm, InProgram("NO SUCH FOLDER"), c.kind), LogResult::NoCatalogue);
  }
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(VelmFiles().isEmpty());
}

TEST_F(PredecessorImportTest, ADosFolderWithItsProgress) {
  // GONE.HDV is never written, and M0004 has year "0". Only the first two dives become records.
  Put("BSKHGM.CCC", test::orvane::DosCatalogue({"M0001.HDV", "F0002.HDV", "GONE.HDV", "M0004.HDV"}));
  Put("M0001.HDV", test::orvane::TextDive(Metric("Ann")));
  Put("F0002.HDV", test::orvane::TextDive(Feet("Ben")));
  DiveSpec zero = Metric("Zero");
  zero.year = "0";
  Put("M0004.HDV", test::orvane::TextDive(zero));

  ASSERT_EQ(predecessor::ImportLog(dm, From(), Kind::Dos), LogResult::Done);
  // The four updates run 0, 25, 50 and 75, one per catalogue name: 0/4 to 3/4 of the way.
  EXPECT_EQ(progress, (QStringList{"show " + predecessor::LogCaption(Kind::Dos) + " 1521 0", "update 0 0", "update 0 25", "update 0 50", "update 0 75",
                                   "hide"}));
  ASSERT_EQ(ui.MessageIds(), std::vector<int>{1525});
  EXPECT_EQ(ui.Messages()[0].caption, res::LoadStr(181) + "(" + res::LoadStr(211) + ")");
  const std::vector<JournalRecord> records = Journal();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Mode, 1);
  EXPECT_EQ(records[1].Mode, 2);
  EXPECT_EQ(records[1].MaxDepth, "077");
  // The dive value "00","43","30" arrives as 00:43:00, without its seconds.
  EXPECT_EQ(fmt::TimeToStr(*records[0].DiveTime), "00:43:00");
  EXPECT_EQ(MirrorIds(), (std::vector<int>{1, 2}));
  ExpectConsistent();
}

// The journal already holds ID 1 but VELM0001.LOG is missing. The imported dive still gets ID 2,
// not 1.
TEST_F(PredecessorImportTest, ANumberTheJournalHoldsWithoutItsProfileIsPassedOver) {
  JournalRecord held;
  held.ID = 1;
  held.Diver = QStringLiteral("Held");
  journal::AppendRecord(dm.LogTable, held);  // no VELM0001.LOG
  Put("BSKWGM.CCC", test::orvane::WindowsCatalogue({"DIVE01.DAT"}));
  Put("DIVE01.DAT", test::orvane::BinaryDive(Metric("Ann")));
  ASSERT_EQ(predecessor::ImportLog(dm, From(), Kind::Windows), LogResult::Done);
  const std::vector<JournalRecord> records = Journal();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].ID, 2);
  EXPECT_EQ(records[1].Diver, "Ann");
}

TEST_F(PredecessorImportTest, TooLittleSpaceForABinaryDiveEndsTheImport) {
  Put("BSKWGM.CCC", test::orvane::WindowsCatalogue({"M0001.HDV", "DIVE02.DAT", "DIVE03.DAT"}));
  Put("M0001.HDV", test::orvane::TextDive(Metric("Ann")));
  Put("DIVE02.DAT", test::orvane::BinaryDive(Metric("Ben")));
  Put("DIVE03.DAT", test::orvane::BinaryDive(Metric("Cy")));
  const QString book = dm.LogBookFolder;
  // The log book gets 2 MiB and any other folder gets 100 MiB. QDir equality compares the two
  // paths.
  os::SetFreeSpaceSource([book](const QString& folder) -> qint64 {
    return QDir(folder) == QDir(book) ? 2 * 1024 * 1024 : 100LL * 1024 * 1024;
  });

  EXPECT_EQ(predecessor::ImportLog(dm, From(), Kind::Windows), LogResult::Failed);
  ASSERT_EQ(ui.MessageIds(), std::vector<int>{2010});
  EXPECT_EQ(ui.Messages()[0].captionId, 180);
  EXPECT_EQ(ui.Messages()[0].caption, res::LoadStr(180));
  EXPECT_EQ(progress.back(), "hide");
  // The text dive (no space check) is staged with its profile; nothing
  // joined the journal.
  EXPECT_TRUE(Journal().empty());
  // The text dive staged before the failure sits in TmpLogTable, with its profile file
  // VELM0001.LOG.
  EXPECT_EQ(dm.TmpLogTable.RecordCount(), 1);
  EXPECT_EQ(VelmFiles(), QStringList{"VELM0001.LOG"});

  // OK again once there is room: every dive arrives once; what the failed
  // attempt staged is read anew, not added a second time.
  os::SetFreeSpaceSource({});
  // An empty source restores the real free space for the second run.
  EXPECT_EQ(predecessor::ImportLog(dm, From(), Kind::Windows), LogResult::Done);
  QStringList divers;
  for (const JournalRecord& r : Journal()) divers << r.Diver;
  divers.sort();
  EXPECT_EQ(divers, QStringList({"Ann", "Ben", "Cy"}));
  EXPECT_EQ(VelmFiles().size(), 3);
  ExpectConsistent();
}

// Run once per kind, each in its own folder with a one-dive catalogue of that kind.
TEST_F(PredecessorImportTest, AProfileFileThatCannotBeWrittenEndsTheImport) {
  for (const Kind kind : {Kind::Windows, Kind::Dos}) {
    ui.Clear();
    const QString folder = InProgram(kind == Kind::Windows ? "W" : "D");
    test::orvane::Put(folder, kind == Kind::Windows ? "BSKWGM.CCC" : "BSKHGM.CCC",
                      kind == Kind::Windows ? test::orvane::WindowsCatalogue({"M0001.HDV"})
                                            : test::orvane::DosCatalogue({"M0001.HDV"}));
    test::orvane::Put(folder, "M0001.HDV", test::orvane::TextDive(Metric("Ann")));
    // The temporary journal ready, as the conversion command leaves it; the
    // next step is the profile file's flush.
    dm.PrepareTmpLogTable();
    dm.TmpLogTable.Open();
    // Armed only after the table is prepared and opened, so those steps are not the ones that
    // fail.
    os::ArmFileFault(os::FaultMode::FailAt, 1);
    EXPECT_EQ(predecessor::ImportLog(dm, folder, kind), LogResult::Failed);
    os::DisarmFileFault();
    ASSERT_EQ(ui.MessageIds(), std::vector<int>{2010});
    // The Windows failure shows the plain string 180. The DOS failure shows LogCaption(Kind::Dos).
    EXPECT_EQ(ui.Messages()[0].caption.toStdString(),
              (kind == Kind::Windows ? res::LoadStr(180) : predecessor::LogCaption(kind)).toStdString());
    EXPECT_TRUE(VelmFiles().isEmpty());
    EXPECT_TRUE(Journal().empty());
  }
}

// A journal of 9990 dives with their profile files, made once.
class PredecessorLimitTest : public PredecessorImportTest {
 protected:
  // Building 9990 records is slow, so the table is made once per suite in a temporary folder. Each
  // test copies it.
  static void SetUpTestSuite() {
    full_ = std::make_unique<QTemporaryDir>();
    db::Table t;
    t.SetDatabaseName(full_->path());
    t.SetTableName("LOG.DB");
    t.FieldDefs() = journal::FieldDefs();
    t.IndexDefs() = journal::IndexDefs();
    t.CreateTable();
    t.Open();
    // IDs 1 to 9990 are taken, which leaves 9991 to 9999.
    for (int id = 1; id <= 9990; ++id) {
      JournalRecord r;
      r.ID = id;
      r.Diver = QStringLiteral("Diver %1").arg(id);
      journal::AppendRecord(t, r);
    }
    t.Close();
  }
  static void TearDownTestSuite() { full_.reset(); }

  void SetUp() override {
    TestFolders::SetUp();
    const QString book = InProgram("LOG");
    QDir().mkpath(book);
    for (const QString& f : QDir(full_->path()).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(full_->filePath(f), book + u'/' + f));
    // Each record gets a dummy profile file, VELM0001.LOG to VELM9990.LOG, zero-padded to four
    // digits.
    for (int id = 1; id <= 9990; ++id)
      test::WriteAll(book + QStringLiteral("/VELM%1.LOG").arg(id, 4, 10, QChar(u'0')), "this is dummy log File.");
    // The base SetUp runs last, so the module opens the copied journal and not an empty one.
    PredecessorImportTest::SetUp();
    ASSERT_EQ(dm.LogTable.RecordCount(), 9990);
    // Set after the module is created, so every test starts from the same Serial.
    dm.Serial = 1;
  }

  static std::unique_ptr<QTemporaryDir> full_;
};
std::unique_ptr<QTemporaryDir> PredecessorLimitTest::full_;

TEST_F(PredecessorLimitTest, AJournalOf9990TakesTenDivesAndRefusesEleven) {
  struct Case {
    const char* name;
    Kind kind;
    int dives;        // in the catalogue
    int refusedWith;  // caption of 1992; 0: accepted
  };
  // Eleven dives minus the one with year "0" make ten, one more than the nine free numbers. Ten
  // dives make nine, which fit.
  for (const Case c : {Case{"Windows, 11", Kind::Windows, 11, 180}, Case{"DOS, 11", Kind::Dos, 11, 220},
                       Case{"Windows, 10", Kind::Windows, 10, 0}, Case{"DOS, 10", Kind::Dos, 10, 0}}) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    const QString folder = InProgram(c.name);
    std::vector<std::string> names;
    for (int i = 0; i < c.dives; ++i) {
      // The first dive is not one the conversion takes, so the ten fit
      // into the nine numbers left.
      const std::string name = "M" + std::to_string(1000 + i) + ".HDV";
      names.push_back(name);
      DiveSpec s = Metric("New " + std::to_string(i));
      if (i == 0) s.year = "0";
      test::orvane::Put(folder, QString::fromStdString(name), test::orvane::TextDive(s));
    }
    test::orvane::Put(folder, c.kind == Kind::Windows ? "BSKWGM.CCC" : "BSKHGM.CCC",
                      c.kind == Kind::Windows ? test::orvane::WindowsCatalogue(names)
                                              : test::orvane::DosCatalogue(names));
    const LogResult result = predecessor::ImportLog(dm, folder, c.kind);
    // A refusal adds no record and writes no profile file, not even VELM9991.LOG.
    if (c.refusedWith != 0) {
      EXPECT_EQ(result, LogResult::Failed);
      ASSERT_EQ(ui.MessageIds(), std::vector<int>{1992});
      EXPECT_EQ(ui.Messages()[0].captionId, c.refusedWith);
      EXPECT_EQ(dm.LogTable.RecordCount(), 9990);
      EXPECT_FALSE(QFileInfo::exists(dm.ProfilePath(9991)));
    } else {
      EXPECT_EQ(result, LogResult::Done);
      EXPECT_EQ(ui.MessageIds(), std::vector<int>{1525});
      EXPECT_EQ(dm.LogTable.RecordCount(), 9999);
      // The Windows case fills the journal to 9999, so the DOS ten-dive case never runs.
      return;  // the journal is full now
    }
  }
}

// All ten dives are taken here (no year "0"), so ten numbers are needed and only nine are free.
TEST_F(PredecessorLimitTest, NoProfileNumberLeftEndsTheImportWithoutAStrayFile) {
  // With the profile files the numbering runs out; without them the
  // numbers the journal holds do.
  for (const bool files : {true, false}) {
    SCOPED_TRACE(files ? "profile files" : "no profile files");
    ui.Clear();
    // Reset on each pass so both passes start from the same Serial.
    dm.Serial = 1;
    const QString folder = InProgram(files ? "WITH" : "WITHOUT");
    if (!files) {
      // Without the profile files, only the journal's IDs 1 to 9990 keep numbers taken.
      for (const QString& f : VelmFiles()) QFile::remove(dm.LogBookFolder + u'/' + f);
      dm.PrepareTmpLogTable();
      dm.TmpLogTable.Open();
    }
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
      names.push_back("M" + std::to_string(1000 + i) + ".HDV");
      test::orvane::Put(folder, QString::fromStdString(names.back()), test::orvane::TextDive(Metric("New")));
    }
    test::orvane::Put(folder, "BSKWGM.CCC", test::orvane::WindowsCatalogue(names));
    EXPECT_EQ(predecessor::ImportLog(dm, folder, Kind::Windows), LogResult::Failed);
    ASSERT_EQ(ui.MessageIds(), std::vector<int>{1992});
    EXPECT_EQ(dm.LogTable.RecordCount(), 9990);
    // Numbers 9991 to 9999 were written and stay taken; nothing else.
    const QStringList written = VelmFiles();
    // With files, 9990 dummy files plus 9991 to 9999 make 9999. Without them, only the nine new
    // ones exist.
    EXPECT_EQ(written.size(), files ? 9999 : 9);
    // No file name carries a dash.
    EXPECT_EQ(written.filter(QStringLiteral("-")), QStringList());
    if (!files) {
      EXPECT_FALSE(QFileInfo::exists(dm.ProfilePath(1)));  // held by the journal
    }
    // The nine dives that got numbers stay staged in TmpLogTable, while LogTable keeps its 9990.
    EXPECT_EQ(dm.TmpLogTable.RecordCount(), 9);
  }
}

}  // namespace
