// UDDF import: a round trip through an exported file into an empty log
// book, a file written by another program with samples every 2 and 10
// seconds, and files that must be refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <random>

#include "exchange/UddfReader.h"
#include "store/DiveProfile.h"
#include "tests/exchange/UddfFixture.h"

namespace {

using test::Date;
using test::Time;

QStringList Lines(const std::vector<QString>& v) { return QStringList(v.begin(), v.end()); }

QStringList Tenths(const std::vector<int>& values, double (*toMetric)(int)) {
  QStringList out;
  for (int v : values) out << QStringLiteral("%1").arg(std::lround(toMetric(v) * 10.0), 3, 10, QChar(u'0'));
  return out;
}

class UddfImportTest : public test::UddfLogBook {
 protected:
  // The data module moved to a new, empty log-book folder.
  void EmptyLogBook(const QString& name) {
    const QString folder = InProgram(name);
    ASSERT_TRUE(QDir().mkpath(folder));
    dm.LogTable.Close();
    dm.LogBookFolder = folder;
    dm.OpenJournalTable();
    dm.Serial = 1;
  }

  std::vector<QString> VelmFiles() const {
    const QStringList names = QDir(dm.LogBookFolder).entryList({QStringLiteral("VELM*")}, QDir::Files);
    return {names.begin(), names.end()};
  }
};

TEST_F(UddfImportTest, RoundTripGivesTheSameDivesInAnEmptyLogBook) {
  std::vector<int> depths;
  for (int i = 0; i < 150; ++i) depths.push_back(i < 50 ? i * 3 + 7 : 157 - i / 2);
  const std::vector<int> water = {243, 218};
  const int metric = Received(test::Header{}, depths, water, test::CompleteByHand);
  const std::vector<int> feetDepths = {3, 8, 15, 27, 40, 52, 61, 58, 44, 30, 18, 9, 4};
  const int feet = Received(test::FeetHeader(), feetDepths, {}, [](JournalRecord& r) { r.Temp = QStringLiteral("84"); });
  const int handId = HandMade(test::HandRecord());

  const JournalRecord metricBefore = Record(metric);
  const JournalRecord feetBefore = Record(feet);
  const JournalRecord handBefore = Record(handId);
  const auto metricLines = store::ReadProfileLines(dm.ProfilePath(metric));
  const QString file = InProgram("trip.uddf");
  ASSERT_TRUE(Export(file, {metric, feet, handId}).Ok());

  EmptyLogBook(QStringLiteral("NEW"));
  const uddf::ImportResult r = uddf::ImportUddfFile(dm, file);
  ASSERT_TRUE(r.Ok()) << r.error.toStdString();
  ASSERT_EQ(r.added, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(r.skipped.isEmpty());

  // Metric dive and hand-made record: every field as before.
  JournalRecord m = Record(1);
  m.ID = metricBefore.ID;
  EXPECT_EQ(m, metricBefore);
  const auto lines = store::ReadProfileLines(dm.ProfilePath(1));
  ASSERT_TRUE(lines && metricLines);
  EXPECT_EQ(lines->depth, metricLines->depth);
  EXPECT_EQ(lines->water, metricLines->water);

  JournalRecord h = Record(3);
  h.ID = handBefore.ID;
  EXPECT_EQ(h, handBefore);
  EXPECT_EQ(test::ReadAll(dm.ProfilePath(3)), "this is dummy log File.");

  // The imperial dive comes back metric, to a tenth.
  const JournalRecord f = Record(2);
  EXPECT_EQ(f.Mode, 1);
  EXPECT_EQ(f.WatchData, 1);
  EXPECT_EQ(f.Date, feetBefore.Date);
  EXPECT_EQ(f.EntryTime, feetBefore.EntryTime);
  EXPECT_EQ(f.SurfTime, feetBefore.SurfTime);
  EXPECT_EQ(f.RestTime, feetBefore.RestTime);
  EXPECT_EQ(f.DiveTime, feetBefore.DiveTime);
  EXPECT_EQ(f.MaxDepth, "18.6");  // 61 ft
  EXPECT_EQ(f.AveDepth, "9.1");   // 30 ft
  EXPECT_EQ(f.MinWater, "21.1");  // 70 F
  EXPECT_EQ(f.Temp, "28.9");      // 84 F
  const auto feetLines = store::ReadProfileLines(dm.ProfilePath(2));
  ASSERT_TRUE(feetLines);
  EXPECT_EQ(Lines(feetLines->depth), Tenths(feetDepths, [](int v) { return v * 0.3048; }));
  EXPECT_TRUE(feetLines->water.empty());

  // The journal's mirror is written at the end.
  EXPECT_EQ(QFileInfo(dm.CsvPath()).size(), 3 * 545);
}

TEST_F(UddfImportTest, AnotherProgramsSamplesAreResampledToTheWatchGrid) {
  const uddf::ImportResult r =
      uddf::ImportUddfFile(dm, QStringLiteral(KELDORAN_SOURCE_DIR "/tests/exchange/data/other_program.uddf"));
  ASSERT_TRUE(r.Ok()) << r.error.toStdString();
  ASSERT_EQ(r.added, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.skipped, QStringList{QStringLiteral("undated (Dive number 103)")});

  // Every 2 s: the 5 s grid falls between samples and takes the line between them.
  const auto two = store::ReadProfileLines(dm.ProfilePath(1));
  ASSERT_TRUE(two);
  EXPECT_EQ(Lines(two->depth), QStringList({"005", "010", "015", "020", "025", "030", "035", "040", "035",
                                            "030", "025", "020"}));
  EXPECT_TRUE(two->water.empty());
  const JournalRecord a = Record(1);
  EXPECT_EQ(a.WatchData, 1);
  EXPECT_EQ(a.Date, Date(2023, 8, 19));
  EXPECT_EQ(a.EntryTime, Time(14, 5, 30));
  EXPECT_EQ(a.SurfTime, Time(14, 6, 30));
  EXPECT_EQ(a.DiveTime, Time(0, 1, 0));
  EXPECT_EQ(a.RestTime, Time(1, 30, 0));
  EXPECT_EQ(a.No, "2");
  EXPECT_EQ(a.Diver, "Mia Lou Berger");
  EXPECT_EQ(a.Buddy, "Sam Ortiz");
  EXPECT_EQ(a.Site, "Blue Hole");
  EXPECT_EQ(a.MaxDepth, "4.0");
  EXPECT_EQ(a.Temp, "26");
  EXPECT_EQ(a.Clarity, "12");
  EXPECT_EQ(a.TankMaterial, "Alu 80");
  EXPECT_EQ(a.TankCapacity, "11.1");
  EXPECT_EQ(a.StartPres, "207");
  EXPECT_EQ(a.EndPres, "55");
  EXPECT_EQ(a.Weight, "4.5");
  EXPECT_EQ(a.Memo, "Dive number: 101\r\nBuddy: Lee Chan\r\nShort check-out dive.");
  EXPECT_EQ(a.AveWater, "");  // no temperature measured

  // Every 10 s: every other grid point lies halfway; temperatures every 300 s.
  const auto ten = store::ReadProfileLines(dm.ProfilePath(2));
  ASSERT_TRUE(ten);
  ASSERT_EQ(ten->depth.size(), 124u);  // 620 s
  EXPECT_EQ(ten->depth[0], "005");
  EXPECT_EQ(ten->depth[1], "010");
  EXPECT_EQ(ten->depth[2], "015");
  EXPECT_EQ(ten->depth[39], "200");
  EXPECT_EQ(ten->depth[100], "192");  // 505 s, between 20.0 m at 500 s and 18.33 m at 510 s
  EXPECT_EQ(ten->depth[123], "000");
  EXPECT_EQ(Lines(ten->water), QStringList({"180", "170"}));
  const JournalRecord b = Record(2);
  EXPECT_EQ(b.No, "-");
  EXPECT_EQ(b.EntryTime, Time(9, 0, 0));
  EXPECT_EQ(b.MinWater, "17.0");
  EXPECT_EQ(b.AveWater, "17.5");
  EXPECT_EQ(b.AveDepth, "15.1");
  EXPECT_EQ(b.Diver, "Mia Lou Berger");
  // The graph reads it like a received dive.
  store::ProfileExtremes extremes;
  store::MAXMIN maxmin;
  EXPECT_EQ(store::LoadProfileSamples(dm.ProfilePath(2), b.Mode, 0, 1, extremes, maxmin).result, 1);
}

TEST_F(UddfImportTest, WhatIsNotUddfOrIsDamagedIsRefusedBeforeAnythingIsWritten) {
  const QByteArray good = test::ReadAll(QStringLiteral(KELDORAN_SOURCE_DIR "/tests/exchange/data/other_program.uddf"));
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* message;
  };
  const Case cases[] = {
      {"empty", "", "is not a UDDF file"},
      {"text", "date,depth\n2023-08-19,12\n", "is not a UDDF file"},
      {"other xml", "<?xml version=\"1.0\"?><html><body>dives</body></html>", "is not a UDDF file"},
      {"cut short", good.left(good.size() * 2 / 3), "cannot be read"},
      {"broken inside", QByteArray(good).replace("</samples>", "</sample>"), "cannot be read"},
  };
  for (const Case& c : cases) {
    const QString path = InProgram(QStringLiteral("%1.uddf").arg(QLatin1String(c.name)));
    test::WriteAll(path, c.bytes);
    const uddf::ImportResult r = uddf::ImportUddfFile(dm, path);
    EXPECT_TRUE(r.error.contains(QLatin1String(c.message))) << c.name << ": " << r.error.toStdString();
    EXPECT_TRUE(r.added.empty()) << c.name;
    EXPECT_EQ(dm.LogTable.RecordCount(), 0) << c.name;
    EXPECT_TRUE(VelmFiles().empty()) << c.name;
    EXPECT_FALSE(QFileInfo::exists(dm.CsvPath())) << c.name;
  }
}

TEST_F(UddfImportTest, ADiveTheJournalRefusesLeavesNoProfileBehind) {
  // Record 2 exists without its profile file, so number 2 is handed out
  // again and the journal refuses it.
  JournalRecord held;
  held.ID = 2;
  held.WatchData = 2;
  held.Memo = QStringLiteral("held");
  journal::AppendRecord(dm.LogTable, held);

  const uddf::ImportResult r =
      uddf::ImportUddfFile(dm, QStringLiteral(KELDORAN_SOURCE_DIR "/tests/exchange/data/other_program.uddf"));
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.added, std::vector<int>{1});
  EXPECT_EQ(VelmFiles(), std::vector<QString>{QStringLiteral("VELM0001.LOG")});
  EXPECT_EQ(dm.LogTable.RecordCount(), 2);
  EXPECT_EQ(Record(2).Memo, "held");
  EXPECT_TRUE(QFileInfo::exists(dm.CsvPath()));  // the dive added is in the mirror
}

// Damaged files: bytes changed, cut at random places. Each import either
// refuses the file and leaves the log book as it was, or adds whole dives
// only, each record with its profile file.
TEST_F(UddfImportTest, DamagedFilesNeverLeaveAHalfDive) {
  const QByteArray good = test::ReadAll(QStringLiteral(KELDORAN_SOURCE_DIR "/tests/exchange/data/other_program.uddf"));
  std::mt19937 random(24);
  const char junk[] = {'<', '>', '&', '9', '-', '/', 'x', '\0', '"', ' '};
  for (int round = 0; round < 40; ++round) {
    QByteArray bytes = good;
    std::uniform_int_distribution<qsizetype> at(0, bytes.size() - 1);
    for (int k = 0; k < 1 + round % 4; ++k) bytes[at(random)] = junk[at(random) % sizeof junk];
    if (round % 5 == 0) bytes.truncate(at(random));
    EmptyLogBook(QStringLiteral("D%1").arg(round));
    const QString path = InProgram(QStringLiteral("damaged%1.uddf").arg(round));
    test::WriteAll(path, bytes);
    const uddf::ImportResult r = uddf::ImportUddfFile(dm, path);
    EXPECT_EQ(dm.LogTable.RecordCount(), static_cast<int>(r.added.size())) << round;
    EXPECT_EQ(VelmFiles().size(), r.added.size()) << round;
    for (int id : r.added) EXPECT_TRUE(QFileInfo::exists(dm.ProfilePath(id))) << round;
  }
}

}  // namespace
