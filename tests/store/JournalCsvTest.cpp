/*
 * Tests the fixed-width text mirror of the journal. csv::EncodeRecord lays a record out as 545
 * bytes of space-padded, comma-separated columns ending in CRLF, and csv::DecodeRecord reads one
 * back. csv::WriteFile pulls records from a RecordSource callback that fills one kRecordSize
 * buffer per call, and csv::ReadFile hands each complete record's bytes to a callback. The
 * fixture's From turns a vector into such a source, and ReadBack decodes what ReadFile delivers.
 * The last tests check that a write that fails or dies partway leaves the previous file byte for
 * byte and leaves no other file in the folder.
 */
#include "store/JournalCsv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <unistd.h>

#include "platform/os/Formats.h"
#include "tests/store/JournalRecordPrint.h"
#include "tests/support/TestFolders.h"


namespace {

// Fills every text field to its column's full width (Diver, Site and Buddy 20, TankMaterial 10,
// Memo 200 with a CRLF inside), so a round trip shows any cut or spill into a neighbour; Buddy
// also carries non-ASCII letters. Only ID depends on the argument.
JournalRecord FullRecord(int id) {
  JournalRecord r;
  r.ID = id;
  r.Mode = 2;
  r.Date = *fmt::TryEncodeDate(2001, 5, 12);
  r.No = "3";
  r.EntryTime = *fmt::TryEncodeTime(9, 5, 0);
  r.SurfTime = *fmt::TryEncodeTime(9, 50, 30);
  r.Diver = "Diver Name Twenty Ch";  // 20 characters
  r.Site = "Blue Hole, Dahab 20c";
  r.Buddy = QStringLiteral(u"Buddy \u00e9l\u00e8ve 20 chars");
  r.AveDepth = "123";
  r.MaxDepth = "12345";
  r.AveWater = "25.8";
  r.MinWater = "18.2";
  r.RestTime = *fmt::TryEncodeTime(1, 30, 0);
  r.DiveTime = *fmt::TryEncodeTime(0, 45, 30);
  r.Weather = "Sunny, calm!";
  r.Temp = "31.5";
  r.Clarity = "20.0";
  r.TankMaterial = "Aluminium!";  // 10 characters
  r.TankCapacity = "11.1";
  r.StartPres = "200";
  r.EndPres = "50";
  r.AirConsum = "1.47";
  r.Weight = "4.5";
  for (int i = 0; i < 4; ++i) {
    // "Article 0 12" is exactly 12 characters and "Content 0 of twenty!" exactly 20, so left()
    // only guards the width.
    r.UserArticle[static_cast<std::size_t>(i)] = QStringLiteral("Article %1 12").arg(i).left(12);
    r.UserContent[static_cast<std::size_t>(i)] = QStringLiteral("Content %1 of twenty!").arg(i).left(20);
  }
  r.Memo = QString(196, u'm') + "\r\nab";  // 200 characters with a line break
  r.WatchData = 1;
  return r;
}

class JournalCsvTest : public test::TestFolders {
 protected:
  // Directly in the program folder rather than LOG, so these tests touch the codec alone and not
  // the data module.
  QString Path() const { return InProgram("logtable.csv"); }
  // The records read back; `skipped` counts whole records without an ID.
  std::vector<JournalRecord> ReadBack(csv::ReadResult* result = nullptr, int* skipped = nullptr) const {
    std::vector<JournalRecord> out;
    int none = 0;
    // DecodeRecord yields nothing for a record whose ID cannot be read; that record is counted and
    // the rest are kept in file order.
    const auto r = csv::ReadFile(Path(), [&](const char* bytes) {
      if (const auto rec = csv::DecodeRecord(bytes)) out.push_back(*rec);
      else ++none;
    });
    // Either output is filled only when its pointer is given.
    if (result) *result = r;
    if (skipped) *skipped = none;
    return out;
  }
  // The position lives in a shared_ptr so that every copy of the std::function advances the same
  // counter, and the const call operator can still change it. The vector is captured by reference,
  // so it must outlive every call of the source. Each call encodes the next record into `next` and
  // returns false once all have been given.
  static csv::RecordSource From(const std::vector<JournalRecord>& records) {
    auto at = std::make_shared<std::size_t>(0);
    return [&records, at](char* next) {
      if (*at >= records.size()) return false;
      const QByteArray bytes = csv::EncodeRecord(records[(*at)++]);
      std::memcpy(next, bytes.constData(), csv::kRecordSize);
      return true;
    };
  }
};

// One record whose every column holds a value of its own, laid out column
// by column as the file format fixes it: two columns of equal width that
// changed places would show here.
TEST_F(JournalCsvTest, EveryColumnStandsInItsPlace) {
  JournalRecord r;
  r.ID = 123;
  r.Mode = 2;
  r.Date = *fmt::TryEncodeDate(2003, 4, 5);
  r.No = "7";
  r.EntryTime = *fmt::TryEncodeTime(10, 11, 12);
  r.SurfTime = *fmt::TryEncodeTime(11, 12, 13);
  r.AveDepth = "12.3";
  r.MaxDepth = "45.6";
  r.AveWater = "21.7";
  r.MinWater = "19.8";
  r.RestTime = *fmt::TryEncodeTime(1, 2, 3);
  r.DiveTime = *fmt::TryEncodeTime(0, 41, 5);
  r.WatchData = 1;
  r.Diver = "Ann Diver";
  r.Buddy = "Bob Buddy";
  r.Site = "Cave Site";
  r.Weather = "Windy";
  r.Temp = "27";
  r.Clarity = "15";
  r.TankCapacity = "12";
  r.TankMaterial = "Steel";
  r.Weight = "6";
  r.StartPres = "210";
  r.EndPres = "60";
  r.AirConsum = "3.25";
  r.UserArticle = {"Camera", "Suit", "Computer", "Fins"};
  r.UserContent = {"Nikon", "5mm", "Watch", "Long"};
  r.Memo = "Turtle at the wall";
  // Pads the text with spaces to the column width and appends the separating comma.
  const auto col = [](const char* text, int width) { return QByteArray(text).leftJustified(width, ' ') + ','; };
  // The ID is right-aligned in its 4 columns; Mode 2 is written as "F" (a default record shows "M"
  // in the next test).
  QByteArray golden = col(" 123", 4) + col("F", 1) + col("2003/04/05", 10) + col("7", 1) +
                      col("10:11:12", 8) + col("11:12:13", 8) + col("12.3", 5) + col("45.6", 5) +
                      col("21.7", 5) + col("19.8", 5) + col("01:02:03", 8) + col("00:41:05", 8) +
                      col("1", 1) + col("Ann Diver", 20) + col("Bob Buddy", 20) + col("Cave Site", 20) +
                      col("Windy", 12) + col("27", 4) + col("15", 4) + col("12", 4) + col("Steel", 10) +
                      col("6", 4) + col("210", 4) + col("60", 4) + col("3.25", 7) + col("Camera", 12) +
                      col("Nikon", 20) + col("Suit", 12) + col("5mm", 20) + col("Computer", 12) +
                      col("Watch", 20) + col("Fins", 12) + col("Long", 20);
  golden += QByteArray("Turtle at the wall").leftJustified(200, ' ') + "\r\n";
  // 33 columns of 310 characters, plus 33 commas, give 343. The 200-character memo brings this to
  // 543, and CRLF to 545. The memo therefore starts at byte 343.
  ASSERT_EQ(golden.size(), 545);
  EXPECT_EQ(csv::EncodeRecord(r), golden);
}

TEST_F(JournalCsvTest, RecordLayoutIsFixed) {
  const QByteArray bytes = csv::EncodeRecord(FullRecord(42));
  ASSERT_EQ(bytes.size(), 545);
  // The ID is right-aligned: "  42".
  EXPECT_EQ(bytes.mid(0, 4), "  42");
  EXPECT_EQ(bytes[5], 'F');
  EXPECT_EQ(bytes.mid(7, 10), "2001/05/12");
  EXPECT_EQ(bytes.mid(20, 8), "09:05:00");
  // Bytes 62–69 hold the rest time and byte 70 its comma, so the dive time fills 71–78 and
  // WatchData sits alone at byte 80.
  EXPECT_EQ(bytes.mid(71, 8), "00:45:30");
  EXPECT_EQ(bytes[80], '1');
  EXPECT_EQ(bytes.mid(173, 10), "Aluminium!");
  // The memo's last two characters sit just before the closing CRLF at bytes 543–544.
  EXPECT_EQ(bytes.mid(541, 4), "ab\r\n");
  for (int comma : {4, 6, 17, 19, 28, 37, 43, 49, 55, 61, 70, 79, 81, 102, 123, 144, 157, 162,
                    167, 172, 183, 188, 193, 198, 206, 219, 240, 253, 274, 287, 308, 321, 342}) {
    EXPECT_EQ(bytes[comma], ',') << comma;
  }
  // Padding and empty fields are spaces, never NUL bytes.
  EXPECT_EQ(bytes.count('\0'), 0);

  JournalRecord empty;
  empty.ID = 7;
  const QByteArray blank = csv::EncodeRecord(empty);
  // A default record writes Mode as "M".
  EXPECT_EQ(blank.mid(0, 6), "   7,M");
  EXPECT_EQ(blank.mid(7, 10), QByteArray(10, ' '));  // no date: a blank column
  EXPECT_EQ(blank.mid(343, 200), QByteArray(200, ' '));

  // Numbers print as "%d" would; what does not fit its column is cut.
  struct Number {
    int id, watchData;
    const char* idColumn;
    char watchDataColumn;
  };
  // 12345 keeps its first four digits "1234", so the cut drops the tail. WatchData 12 keeps "1",
  // and -1 keeps only its sign.
  for (const Number& n : {Number{12345, 12, "1234", '1'}, Number{-5, -1, "  -5", '-'},
                          Number{0, 2, "   0", '2'}}) {
    JournalRecord r;
    r.ID = n.id;
    r.WatchData = n.watchData;
    const QByteArray b = csv::EncodeRecord(r);
    EXPECT_EQ(b.mid(0, 4), n.idColumn) << n.id;
    EXPECT_EQ(b[80], n.watchDataColumn) << n.watchData;
    // However long the number, the comma after WatchData stays at byte 81.
    EXPECT_EQ(b[81], ',') << n.watchData;
  }
}

TEST_F(JournalCsvTest, WriteAndReadBackEveryFieldAtFullWidth) {
  JournalRecord empty;
  empty.ID = 9999;
  empty.WatchData = 2;
  JournalRecord midnight = FullRecord(2);
  midnight.Mode = 1;
  midnight.EntryTime = 0.0;  // a real time of 00:00:00, not an empty one
  midnight.Memo = "line one\nline two\n";
  midnight.Memo.chop(1);     // trailing blanks and breaks cannot be told from padding
  const std::vector<JournalRecord> records = {FullRecord(1), empty, midnight};
  ASSERT_TRUE(csv::WriteFile(Path(), From(records)));
  // 3 × 545 = 1635 bytes: no header, no trailer.
  EXPECT_EQ(QFile(Path()).size(), 3 * 545);

  csv::ReadResult result;
  const auto back = ReadBack(&result);
  EXPECT_EQ(result.records, 3);
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(back[i], records[i]) << i;
}

TEST_F(JournalCsvTest, LongerTextsAreCutToTheirColumns) {
  JournalRecord r = FullRecord(5);
  // 14 characters cut to the 10 of TankMaterial give "Steel 15 l"; the 250-character memo is cut
  // to 200, and No keeps only "1" of "12".
  r.TankMaterial = "Steel 15 litre";
  r.Memo = QString(250, u'x');
  r.No = "12";
  ASSERT_TRUE(csv::WriteFile(Path(), From({r})));
  const auto back = ReadBack();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].TankMaterial, "Steel 15 l");
  EXPECT_EQ(back[0].Memo, QString(200, u'x'));
  EXPECT_EQ(back[0].No, "1");
  EXPECT_EQ(back[0].Weather, r.Weather);  // the neighbours are intact
}

TEST_F(JournalCsvTest, APartialLastRecordIsIgnored) {
  ASSERT_TRUE(csv::WriteFile(Path(), From({FullRecord(1), FullRecord(2)})));
  QFile f(Path());
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // 845 bytes: the first record plus 300 bytes of the second, which ReadFile must not count.
  ASSERT_TRUE(f.resize(545 + 300));
  f.close();
  csv::ReadResult result;
  const auto back = ReadBack(&result);
  EXPECT_EQ(result.records, 1);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].ID, 1);
}

TEST_F(JournalCsvTest, UnreadableNumbersAndDatesDoNotStopTheReading) {
  QByteArray bad = csv::EncodeRecord(FullRecord(3));
  // The ID column no longer holds a number, so DecodeRecord rejects the whole record and it is
  // counted as skipped.
  bad.replace(0, 4, "  x3");              // no ID: the record cannot be placed
  QByteArray oddDate = csv::EncodeRecord(FullRecord(4));
  // Month 13 and day 45 give no date, yet the record is kept and its other columns still decode.
  oddDate.replace(7, 10, "2001/13/45");  // an impossible date reads as empty
  test::WriteAll(Path(), bad + oddDate + csv::EncodeRecord(FullRecord(5)));
  int skipped = 0;
  const auto back = ReadBack(nullptr, &skipped);
  EXPECT_EQ(skipped, 1);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].ID, 4);
  EXPECT_FALSE(back[0].Date);
  EXPECT_EQ(back[0].Diver, FullRecord(4).Diver);
  EXPECT_EQ(back[1], FullRecord(5));
}

TEST_F(JournalCsvTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  // A folder that does not exist makes WriteFile return false and ReadFile report the file as not
  // opened.
  EXPECT_FALSE(csv::WriteFile(InProgram("missing/logtable.csv"), From({FullRecord(1)})));
  EXPECT_FALSE(csv::ReadFile(InProgram("missing/logtable.csv"), [](const char*) {}).opened);

  // The disk fills up while ten records are written over the old two.
  ASSERT_TRUE(csv::WriteFile(Path(), From({FullRecord(1), FullRecord(2)})));
  const QByteArray before = test::ReadAll(Path());
  std::vector<JournalRecord> ten;
  for (int id = 1; id <= 10; ++id) ten.push_back(FullRecord(id));
  // In a death-test child, ten records (5450 bytes) meet a file-size limit of 1635 bytes.
  // Afterwards the old two records must be intact and no temporary file may remain beside
  // logtable.csv.
  EXPECT_EXIT(test::RunOnAFullDisk(3 * csv::kRecordSize, [&] { return csv::WriteFile(Path(), From(ten)); }),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(test::ReadAll(Path()), before);
  EXPECT_EQ(QDir(ProgramFolder()).entryList(QDir::Files), QStringList({"logtable.csv"}));
}

TEST_F(JournalCsvTest, AWriteKilledHalfWayLeavesThePreviousFileIntact) {
  ASSERT_TRUE(csv::WriteFile(Path(), From({FullRecord(1), FullRecord(2)})));
  const QByteArray before = test::ReadAll(Path());

  // The process dies after 500 of 1000 records have been written.
  EXPECT_EXIT(
      {
        int n = 0;
        csv::WriteFile(Path(), [&n](char* next) {
          // _exit ends the child at once, with no destructors, atexit handlers or stdio flushing,
          // as a killed process would; 500 × 545 bytes have been handed over by then.
          if (n == 500) _exit(3);
          std::memcpy(next, csv::EncodeRecord(FullRecord(++n)).constData(), csv::kRecordSize);
          return true;
        });
      },
      ::testing::ExitedWithCode(3), "");
  // The file seen after the death is still the previous one, unchanged.
  EXPECT_EQ(test::ReadAll(Path()), before);
}

}  // namespace
