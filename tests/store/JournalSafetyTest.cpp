// A damaged, interrupted or unexpected state of the log-book folder never
// costs the journal records: each case below once did.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <set>

#include "platform/os/FileFaults.h"
#include "platform/os/FreeSpace.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "tests/support/ScriptedUi.h"
#include "tests/store/LogBookSetup.h"
#include "tests/support/TestFolders.h"

namespace {

class JournalSafetyTest : public test::TestFolders {
 protected:
  // Resets the free-space source and disarms the fault injection, so a test that stops early
  // leaves neither active for the next one.
  void TearDown() override {
    os::SetFreeSpaceSource({});
    os::DisarmFileFault();
    TestFolders::TearDown();
  }
  QString Log(const QString& name) const { return InProgram("LOG/" + name); }
  // The IDs the next start's journal holds (empty when the start failed);
  // the start ends with the shutdown.
  std::set<int> StartIds(int* exitCode = nullptr) {
    TVelmDataModule dm;
    const int code = dm.VelmDataModuleCreate();
    if (exitCode) *exitCode = code;
    const std::set<int> ids = test::JournalIds(dm);
    // Shutdown runs only after a successful start; it also writes the mirror that later checks
    // rely on.
    if (code == 0) dm.VelmDataModuleDestroy();
    return ids;
  }
  // Stores v as a little-endian 16-bit value, e.g. 1000 becomes 0xE8 then 0x03.
  static void Le16(QByteArray& b, int at, int v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  QStringList LogFiles(const QString& pattern) const {
    return QDir(InProgram("LOG")).entryList({pattern}, QDir::Files);
  }
  // True when any message shown since the last ui.Clear() contains `part`.
  bool Told(const QString& part) const {
    for (const os::MessageRequest& m : ui.Messages())
      if (m.text.contains(part)) return true;
    return false;
  }
  test::ScriptedUi ui;
};

// The journal has a 2 KiB header and 2 KiB blocks of four 498-byte records.
constexpr int kHeader = 2048;
constexpr int kRecord = 498;

TEST_F(JournalSafetyTest, AJournalShorterThanItsHeaderSaysIsMendedNotAccepted) {
  test::MakeLogBook(40);
  const QByteArray good = test::ReadAll(Log("LOG.DB"));
  struct Case {
    const char* name;
    std::function<void(QByteArray&)> damage;
  };
  const Case cases[] = {
      {"first block zeroed", [](QByteArray& b) { b.replace(kHeader, 2048, QByteArray(2048, 0)); }},
      {"next pointer of the first block zeroed", [](QByteArray& b) { Le16(b, kHeader, 0); }},
      {"one block counts a record less",
       [](QByteArray& b) {
         // Reads the little-endian value at byte 4 of the fourth block after the header and lowers
         // it by one record length.
         const int at = kHeader + 2048 * 3 + 4;
         Le16(b, at, ((b[at] & 0xFF) | (b[at + 1] & 0xFF) << 8) - kRecord);
       }},
      {"a record without a number", [](QByteArray& b) { b.replace(kHeader + 6, 4, QByteArray(4, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the copies from the previous case, so the check below finds only this case's copy.
    for (const QString& f : LogFiles("LOG.*.damaged-*")) QFile::remove(Log(f));
    QByteArray bytes = good;
    c.damage(bytes);
    test::WriteAll(Log("LOG.DB"), bytes);
    ui.Clear();
    // Despite the damage, all 40 IDs reach the journal and the user is told.
    EXPECT_EQ(StartIds(), test::IdRange(1, 40));
    EXPECT_TRUE(Told("could not be read"));
    ASSERT_EQ(LogFiles("LOG.DB.damaged-*").size(), 1);
    // The damaged journal is set aside byte for byte, not overwritten.
    EXPECT_EQ(test::ReadAll(Log(LogFiles("LOG.DB.damaged-*").first())), bytes);
    // The shutdown of that start wrote the mirror from the mended journal.
    QFile::remove(Log("LOG.DB"));
    EXPECT_EQ(StartIds(), test::IdRange(1, 40));
  }
}

TEST_F(JournalSafetyTest, RecordsTheMirrorLacksAreTakenOverFromTheDamagedJournal) {
  test::MakeDamagedLogBook(10, 12);
  EXPECT_EQ(StartIds(), test::IdRange(1, 12));
  // The 2 is the difference between the 12 records the journal held and the 10 in the mirror.
  EXPECT_TRUE(Told("2 records that logtable.csv did not hold"));
}

TEST_F(JournalSafetyTest, TheRebuildRefusesToStartWithoutTheSpaceItNeeds) {
  QDir(ProgramFolder()).mkdir("LOG");
  // 9999 blank records need 9999 × 545 = 5,449,455 bytes, more than the 4,718,592 bytes reported
  // free.
  test::WriteAll(Log("logtable.csv"), QByteArray(9999 * csv::kRecordSize, ' '));
  os::SetFreeSpaceSource([](const QString&) { return qint64{4608} * 1024; });  // 4.5 MiB
  int exitCode = 0;
  EXPECT_TRUE(StartIds(&exitCode).empty());
  EXPECT_NE(exitCode, 0);
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({1830}));
  // A start that refuses leaves no journal file behind.
  EXPECT_TRUE(LogFiles("LOG.*").isEmpty());
}

TEST_F(JournalSafetyTest, ARebuildThatFailsLeavesNoJournalAndSaysWhy) {
  test::MakeLogBook(30);
  QFile::remove(Log("LOG.DB"));
  // The disk fills up while the records are written.
  os::ArmFileFault(os::FaultMode::FailAt, 3);
  int exitCode = 0;
  EXPECT_TRUE(StartIds(&exitCode).empty());
  os::DisarmFileFault();
  EXPECT_NE(exitCode, 0);
  ASSERT_EQ(ui.MessageIds(), std::vector<int>({5050}));
  EXPECT_TRUE(ui.Messages().front().text.contains("No space left on device"))
      << ui.Messages().front().text.toStdString();
  // The half-built journal is removed rather than left to be opened as complete.
  EXPECT_FALSE(QFile::exists(Log("LOG.DB")));
  // Without the fault, the next start rebuilds from the mirror, which was left untouched.
  EXPECT_EQ(StartIds(), test::IdRange(1, 30));  // the next start builds it completely
}

TEST_F(JournalSafetyTest, AJournalInAnotherLetterCaseIsMendedAndNothingDeleted) {
  test::MakeLogBook(40);
  for (const char* ext : {"DB", "PX", "KIX"})
    ASSERT_TRUE(QFile::rename(Log(QString("LOG.") + ext), Log(QString("log.") + QString(ext).toLower())));
  // Before any damage, the lower-case journal opens as it is.
  EXPECT_EQ(StartIds(), test::IdRange(1, 40));
  EXPECT_TRUE(ui.Messages().empty());
  // QDir name filters ignore letter case, so this case-sensitive pattern picks out upper-case
  // names: the start must not have created an upper-case journal beside the lower-case one.
  EXPECT_TRUE(LogFiles("LOG.*").filter(QRegularExpression("^LOG\\.")).isEmpty());

  // Cutting log.db to 12000 bytes damages it; the copies set aside keep the lower-case names.
  ASSERT_TRUE(QFile::resize(Log("log.db"), 12000));
  EXPECT_EQ(StartIds(), test::IdRange(1, 40));
  EXPECT_TRUE(Told("could not be read"));
  for (const char* kept : {"log.db.damaged-*", "log.px.damaged-*", "log.kix.damaged-*"})
    EXPECT_EQ(LogFiles(kept).size(), 1) << kept;
}

TEST_F(JournalSafetyTest, DamagedIndexDefinitionsAreMadeAgainAndTheJournalKept) {
  test::MakeLogBook(12);
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable);
    test::WriteAll(Log("LOG.KIX"), "not index definitions");
    // With no permissions at all, the index file cannot even be opened.
    if (unreadable) QFile::setPermissions(Log("LOG.KIX"), QFileDevice::Permissions{});
    ui.Clear();
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    EXPECT_EQ(dm.LogTable.RecordCount(), 12);
    EXPECT_EQ(dm.LogTable.Indexes().size(), 62u);
    // Remaking the index definitions is silent and sets nothing aside as damaged.
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(LogFiles("LOG.DB.damaged-*").isEmpty());
    dm.LogTable.SetIndexName("REV_DIVER");
    dm.LogTable.First();
    EXPECT_EQ(dm.LogTable.FieldByName("Diver").AsString(), "Diver 9");
  }
}

TEST_F(JournalSafetyTest, EveryMirrorRewriteKeepsThePreviousFile) {
  test::MakeLogBook(3);
  const QByteArray three = test::ReadAll(Log("logtable.csv"));
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  journal::AppendRecord(dm.LogTable, test::NumberedDive(4));
  ASSERT_EQ(dm.WriteCsvFile(), 0);
  // The first rewrite moves the three-record mirror to logtable.csv.bak.
  EXPECT_EQ(test::ReadAll(Log("logtable.csv.bak")), three);
  const QByteArray four = test::ReadAll(Log("logtable.csv"));
  EXPECT_EQ(four.size(), 4 * csv::kRecordSize);
  ASSERT_EQ(dm.WriteCsvFile(), 0);
  // A second rewrite replaces the .bak with the four-record file, so only one previous generation
  // is kept.
  EXPECT_EQ(test::ReadAll(Log("logtable.csv.bak")), four);  // one generation
}

TEST_F(JournalSafetyTest, LeftoversOfAnInterruptedBuildOrReceiveAreCleared) {
  test::MakeLogBook(2);
  QDir(InProgram("LOG")).mkpath("LOG.DB.building");
  test::WriteAll(Log("LOG.DB.building/LOG.DB"), "half a journal");
  test::WriteAll(Log("VELM0003.LOG.part"), "half a dive");
  // A .part file that is not a profile leftover must survive the cleanup.
  test::WriteAll(Log("notes.part"), "the user's");
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  EXPECT_FALSE(QFileInfo::exists(Log("LOG.DB.building")));
  EXPECT_FALSE(QFileInfo::exists(Log("VELM0003.LOG.part")));
  // Only the build folder and the profile's .part file are cleared; the user's notes.part stays.
  EXPECT_TRUE(QFileInfo::exists(Log("notes.part")));
}

}  // namespace
