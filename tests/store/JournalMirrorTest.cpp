/*
 * Tests how the data module keeps LOG/logtable.csv, the CSV mirror of the LogTable journal.
 * WriteCsvFile writes the mirror in the current index order and shutdown writes it too; a start
 * that finds the journal files gone rebuilds the journal from the mirror. The fixture's Start
 * asserts that VelmDataModuleCreate returns 0, RemoveJournalTable deletes the journal files so the
 * next start must rebuild, and CsvIds reads the IDs straight from the mirror. ScriptedUi collects
 * the messages the module would show, so tests can check them by ID and text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <map>
#include <sys/resource.h>

#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/store/JournalRecordPrint.h"
#include "tests/support/TestFolders.h"


namespace {

// Varies fields with the ID so records differ. For example, id 12 gives Mode 2, day 13, No "2" and
// entry 09:12:00. The 150-character memo carries a CRLF inside.
JournalRecord Dive(int id, const QString& diver) {
  JournalRecord r;
  r.ID = id;
  r.Mode = id % 2 == 0 ? 2 : 1;
  r.Date = *fmt::TryEncodeDate(2001, 5, 1 + id % 28);
  r.No = QString::number(id % 10);
  r.EntryTime = *fmt::TryEncodeTime(9, id % 60, 0);
  r.SurfTime = *fmt::TryEncodeTime(10, 0, 30);
  r.RestTime = *fmt::TryEncodeTime(2, 0, 0);
  r.DiveTime = *fmt::TryEncodeTime(0, 45, 30);
  r.Diver = diver;
  r.Buddy = "Buddy Twenty Chars!!";
  r.Site = "Blue Hole, Dahab";
  r.MaxDepth = "123.4";
  r.AveDepth = "12.3";
  r.AveWater = "25";
  r.MinWater = "18.2";
  r.Weather = "Sunny, calm!";
  r.TankMaterial = "Aluminium!";
  r.TankCapacity = "11.1";
  r.StartPres = "200";
  r.EndPres = "50";
  r.AirConsum = "1.47";
  r.Weight = "4.5";
  r.UserArticle = {"Camera", "Nitrox", "", "Suit"};
  r.UserContent = {"Housing, 20 letters!", "32%", "", "7mm"};
  r.Memo = QString(150, u'm') + "\r\nsecond line";
  r.WatchData = 1;
  return r;
}

class JournalMirrorTest : public test::TestFolders {
 protected:
  // The ASSERT returns only from this helper, not from the calling test, so a failed start still
  // lets the test run on.
  void Start(TVelmDataModule& dm) { ASSERT_EQ(dm.VelmDataModuleCreate(), 0); }
  void RemoveJournalTable() {
    for (const QString& f : QDir(InProgram("LOG")).entryList({"LOG.*"}, QDir::Files)) {
      QFile::remove(InProgram("LOG/" + f));
    }
  }
  std::vector<int> CsvIds() {
    std::vector<int> ids;
    csv::ReadFile(InProgram("LOG/logtable.csv"), [&](const char* r) { ids.push_back(csv::RecordId(r).value_or(-1)); });
    return ids;
  }
  test::ScriptedUi ui;
};

TEST_F(JournalMirrorTest, WrittenInTheCurrentOrderWithTheCursorKept) {
  TVelmDataModule dm;
  Start(dm);
  journal::AppendRecord(dm.LogTable, Dive(1, "Bob"));
  journal::AppendRecord(dm.LogTable, Dive(2, "Carla"));
  journal::AppendRecord(dm.LogTable, Dive(3, "Ann"));
  // Under REV_DIVER the order is Carla, Bob, Ann, which is why the mirror comes out as IDs 2, 1,
  // 3.
  dm.LogTable.SetIndexName("REV_DIVER");
  dm.LogTable.First();
  dm.LogTable.Next();  // on Bob
  ASSERT_EQ(dm.WriteCsvFile(), 0);
  EXPECT_EQ(CsvIds(), std::vector<int>({2, 1, 3}));
  // After the write the cursor is back on the record it was on (Bob, ID 1).
  EXPECT_EQ(journal::ReadRecord(dm.LogTable).ID, 1);
  EXPECT_EQ(QFile(InProgram("LOG/logtable.csv")).size(), 3 * 545);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JournalMirrorTest, AJournalLostIsRebuiltWithEveryField) {
  std::vector<JournalRecord> dives = {Dive(5, "Ann"), Dive(12, "Bob"), Dive(9999, "Cy")};
  dives[1].Date.reset();       // a record without date and times
  dives[1].EntryTime.reset();
  dives[1].No.clear();
  dives[2].EntryTime = 0.0;    // midnight is a time, not an empty field
  {
    TVelmDataModule dm;
    Start(dm);
    for (const auto& d : dives) journal::AppendRecord(dm.LogTable, d);
    dm.VelmDataModuleDestroy();  // shutdown writes the mirror
  }
  RemoveJournalTable();
  TVelmDataModule dm;
  // With the journal files gone, this start builds the journal from the mirror.
  Start(dm);
  ASSERT_EQ(dm.LogTable.RecordCount(), 3);
  dm.LogTable.First();
  // Records come back in the order they were appended, each equal field by field.
  for (const auto& expected : dives) {
    EXPECT_EQ(journal::ReadRecord(dm.LogTable), expected);
    dm.LogTable.Next();
  }
  // Total is the highest ID read, and Serial is one past it.
  EXPECT_EQ(dm.Total, 9999);
  EXPECT_EQ(dm.Serial, 10000);  // the numbering wraps to 1 from here
  EXPECT_EQ(dm.NextFreeProfileNumber(), 1);
}

TEST_F(JournalMirrorTest, TheRebuildRenumbersRecordsWithoutANumberOfTheirOwn) {
  QDir(ProgramFolder()).mkdir("LOG");
  QByteArray noNumber = csv::EncodeRecord(Dive(7, "Nameless"));
  noNumber.replace(0, 4, "  ??");
  QByteArray file = csv::EncodeRecord(Dive(3, "First")) + csv::EncodeRecord(Dive(3, "Again")) +
                    noNumber + csv::EncodeRecord(Dive(4, "Last"));
  file += csv::EncodeRecord(Dive(6, "Cut")).left(200);
  test::WriteAll(InProgram("LOG/logtable.csv"), file);
  // This profile file occupies number 6, so renumbering must pass over it.
  test::WriteAll(InProgram("LOG/VELM0006.LOG"), "a profile that keeps its number");
  TVelmDataModule dm;
  Start(dm);
  std::map<int, QString> held;
  for (dm.LogTable.First(); !dm.LogTable.Eof(); dm.LogTable.Next()) {
    const JournalRecord r = journal::ReadRecord(dm.LogTable);
    held[r.ID] = r.Diver;
  }
  // Both homeless records get numbers after the last one, skipping a
  // number whose profile file exists; numbering goes on after them.
  EXPECT_EQ(held, (std::map<int, QString>{{3, "First"}, {4, "Last"}, {5, "Again"}, {7, "Nameless"}}));
  // IDs 3 and 4 keep their numbers; the second 3 ("Again") gets 5; "Nameless" finds 6 taken by
  // VELM0006.LOG and gets 7; the next number is 8. The 200-byte tail of record 6 is a partial
  // record and is not read.
  EXPECT_EQ(dm.Serial, 8);
  // Exactly one message is shown, and it lists every renumbering with the record's position in the
  // file.
  ASSERT_EQ(ui.MessageIds(), std::vector<int>({5051}));
  const QString text = ui.Messages().front().text;
  EXPECT_TRUE(text.contains("record 2 (number 3 again): 5")) << text.toStdString();
  EXPECT_TRUE(text.contains("record 3 (no number): 7")) << text.toStdString();
  // The file as it was stays, whatever rewrites the mirror later.
  const QStringList kept = QDir(InProgram("LOG")).entryList({"logtable.csv.renumbered-*"});
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(text.contains(kept.first()));
  dm.VelmDataModuleDestroy();
  // After the shutdown has rewritten the mirror, the kept copy still holds the original bytes,
  // duplicate and cut record included.
  EXPECT_EQ(test::ReadAll(InProgram("LOG/" + kept.first())), file);
  EXPECT_EQ(CsvIds(), std::vector<int>({3, 4, 5, 7}));
}

TEST_F(JournalMirrorTest, AFailedWriteIsReportedAndTheOldMirrorStays) {
  TVelmDataModule dm;
  Start(dm);
  journal::AppendRecord(dm.LogTable, Dive(1, "Ann"));
  ASSERT_EQ(dm.WriteCsvFile(), 0);
  const QByteArray before = test::ReadAll(dm.CsvPath());
  journal::AppendRecord(dm.LogTable, Dive(2, "Bob"));
  // The disk fills up in the middle of the new mirror: no file may grow
  // past 800 bytes for the moment.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // 800 bytes is more than one record (545) but less than two (1090). The hard limit is kept so
  // the old limit can be set again.
  const rlimit small{800, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = dm.WriteCsvFile();
  // Both limit and signal are restored before any check, so a failing EXPECT cannot leave them for
  // later tests.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({2000}));
  // The message names the file and the system's reason.
  const QString text = ui.Messages().front().text;
  EXPECT_TRUE(text.startsWith("File save failed")) << text.toStdString();
  EXPECT_TRUE(text.contains(QDir::toNativeSeparators(dm.CsvPath()))) << text.toStdString();
  EXPECT_TRUE(text.contains("File too large")) << text.toStdString();
  EXPECT_EQ(test::ReadAll(dm.CsvPath()), before);
}

}  // namespace
