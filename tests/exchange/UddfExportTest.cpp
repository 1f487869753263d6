// UDDF export: a received metric dive, a received imperial dive and a
// hand-made record written out, checked against the schema and read back
// for their SI values and waypoints.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <cmath>

#include "tests/exchange/UddfFixture.h"

namespace {

using test::Date;
using test::Time;

// 130 depth samples in tenths of a metre: rising by 4 from 5 to 161, then falling by 1 from 185 to
// 126, then falling by 4 from 125 to 9. The greatest depth is therefore 18.5 m. At one temperature
// per 60 samples, 130 samples hold two of the three water values.
const std::vector<int> kMetricDepths = [] {
  std::vector<int> d;
  for (int i = 0; i < 130; ++i) d.push_back(i < 40 ? i * 4 + 5 : i < 100 ? 185 - (i - 40) : 125 - (i - 100) * 4);
  return d;
}();
const std::vector<int> kMetricWater = {240, 221, 214};  // the third lies after the last depth sample
// 70 samples in feet: rising by 2 from 3 to 61, then falling by 1 from 61 to 22. The one water
// value falls at the 60th sample.
const std::vector<int> kFeetDepths = [] {
  std::vector<int> d;
  for (int i = 0; i < 70; ++i) d.push_back(i < 30 ? i * 2 + 3 : 61 - (i - 30));
  return d;
}();
const std::vector<int> kFeetWater = {75};

// XML readers give every line break as a line feed.
const QString kMemoRead = QString(test::kMemo).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

class UddfExportTest : public test::UddfLogBook {
 protected:
  // Dive 1 metric and completed by hand, dive 2 imperial, record 3 made by hand.
  void AddDives() {
    // The order of these calls is the order the tests expect for IDs 1, 2 and 3.
    Received(test::Header{}, kMetricDepths, kMetricWater, test::CompleteByHand);
    // Names with accents, an ampersand and angle brackets. The second test reads them back
    // unchanged as the owner and as the linked buddy and site.
    Received(test::FeetHeader(), kFeetDepths, kFeetWater, [](JournalRecord& r) {
      r.Diver = QStringLiteral("Jörg Müller");
      r.Buddy = QStringLiteral("Ann & Bob <2>");
      r.Site = QStringLiteral("Île d'Or");
      r.Temp = QStringLiteral("84");
    });
    HandMade(test::HandRecord());
  }
};

// Needs xmllint on the PATH. If it cannot start or does not finish within 60 s, waitForFinished
// fails and so does the test. An exit code of 0 means the file met the bundled UDDF 3.2.3 schema;
// otherwise its error output is shown.
TEST_F(UddfExportTest, FileValidatesAgainstTheSchema) {
  AddDives();
  const QString path = InProgram("dives.uddf");
  const uddf::ExportResult r = Export(path, {1, 2, 3});
  ASSERT_TRUE(r.Ok()) << r.error.toStdString();
  EXPECT_EQ(r.dives, 3);

  QProcess lint;
  lint.start(QStringLiteral("xmllint"),
             {QStringLiteral("--noout"), QStringLiteral("--schema"),
              QStringLiteral(KELDORAN_SOURCE_DIR "/tests/exchange/data/uddf_3.2.3.xsd"), path});
  ASSERT_TRUE(lint.waitForFinished(60000));
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

  const test::ReadFile f = test::ReadUddf(path);
  ASSERT_TRUE(f.wellFormed);
  EXPECT_EQ(f.root, "uddf");
  EXPECT_EQ(f.ns, uddf::kNamespace);
  EXPECT_EQ(f.version, "3.2.3");
}

TEST_F(UddfExportTest, ValuesAreSiAndEveryDepthSampleIsOneWaypoint) {
  AddDives();
  const QString path = InProgram("dives.uddf");
  ASSERT_TRUE(Export(path, {1, 2, 3}).Ok());
  const test::ReadFile f = test::ReadUddf(path);
  ASSERT_EQ(f.dives.size(), 3u);
  const test::ReadDive& metric = f.dives[0];
  const test::ReadDive& feet = f.dives[1];
  const test::ReadDive& hand = f.dives[2];

  // Waypoints: one per depth sample at (i + 1) x 5 s; temperatures only at
  // the waypoint of their time; none after the last depth sample.
  struct Case {
    const test::ReadDive* dive;
    const std::vector<int>* depths;
    const std::vector<int>* water;
    // Converts a stored sample to SI: tenths of a metre are divided by ten, and feet are
    // multiplied by 0.3048. Tenths of a degree Celsius or degrees Fahrenheit become kelvin, so 240
    // gives 297.15 K and 75 °F gives about 297.04 K.
    double (*metres)(int);
    double (*kelvin)(int);
  };
  const Case cases[] = {
      {&metric, &kMetricDepths, &kMetricWater, [](int v) { return v / 10.0; },
       [](int v) { return v / 10.0 + 273.15; }},
      {&feet, &kFeetDepths, &kFeetWater, [](int v) { return v * 0.3048; },
       [](int v) { return (v - 32) * 5.0 / 9.0 + 273.15; }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.dive->waypoints.size(), c.depths->size()) << c.dive->id.toStdString();
    int temperatures = 0;
    // Sample i sits at (i + 1) x 5 s. A temperature may appear only where i + 1 is a multiple of
    // 60, and it must then be water value (i + 1) / 60 - 1. Index 59 therefore takes the first
    // water value and index 119 the second.
    for (std::size_t i = 0; i < c.depths->size(); ++i) {
      const auto& w = c.dive->waypoints[i].values;
      EXPECT_EQ(w.at("divetime").toInt(), static_cast<int>(i + 1) * 5);
      EXPECT_NEAR(w.at("depth").toDouble(), c.metres((*c.depths)[i]), 1e-6) << i;
      const auto t = w.find(QStringLiteral("temperature"));
      if (t == w.end()) continue;
      ++temperatures;
      ASSERT_EQ((i + 1) % 60, 0u) << i;
      EXPECT_NEAR(t->second.toDouble(), c.kelvin((*c.water)[(i + 1) / 60 - 1]), 1e-3) << i;
    }
    // There is one temperature per full 60 samples, limited by the number of water values: min(3,
    // 130 / 60) = 2 for the metric dive and min(1, 70 / 60) = 1 for the feet dive.
    EXPECT_EQ(temperatures, std::min<int>(static_cast<int>(c.water->size()), static_cast<int>(c.depths->size()) / 60));
  }
  // A record made by hand has no profile to write.
  EXPECT_FALSE(hand.hasSamples);

  // Summary values in metres, kelvin, seconds, pascal and cubic metres.
  EXPECT_EQ(metric.Text("informationbeforedive/datetime"), "2001-05-12T10:04:09");
  EXPECT_EQ(metric.Text("informationbeforedive/divenumberofday"), "3");
  EXPECT_DOUBLE_EQ(metric.Number("informationafterdive/greatestdepth"), 18.5);
  EXPECT_DOUBLE_EQ(metric.Number("informationafterdive/averagedepth"), 9.2);
  EXPECT_NEAR(metric.Number("informationafterdive/lowesttemperature"), 294.55, 1e-9);
  EXPECT_NEAR(metric.Number("informationbeforedive/airtemperature"), 301.65, 1e-9);
  EXPECT_DOUBLE_EQ(metric.Number("informationafterdive/visibility"), 15);
  // A surface interval of 95 minutes, given in seconds.
  EXPECT_EQ(metric.Number("informationbeforedive/surfaceintervalbeforedive/passedtime"), 95 * 60);
  const JournalRecord m = Record(1);
  // DiveTime is kept as a fraction of a day, so multiplying by 86400 gives the seconds the file
  // must hold.
  EXPECT_EQ(metric.Number("informationafterdive/diveduration"), *m.DiveTime * 86400.0);
  // 200 bar is 200e5 Pa, and 12 litres is 0.012 cubic metres.
  EXPECT_DOUBLE_EQ(metric.Number("tankdata/tankpressurebegin"), 200e5);
  EXPECT_DOUBLE_EQ(metric.Number("tankdata/tankpressureend"), 50e5);
  EXPECT_DOUBLE_EQ(metric.Number("tankdata/tankvolume"), 0.012);
  EXPECT_DOUBLE_EQ(metric.Number("informationbeforedive/equipmentused/leadquantity"), 6);

  EXPECT_NEAR(feet.Number("informationafterdive/greatestdepth"), 61 * 0.3048, 1e-9);
  EXPECT_NEAR(feet.Number("informationafterdive/averagedepth"), 30 * 0.3048, 1e-9);
  EXPECT_NEAR(feet.Number("informationafterdive/lowesttemperature"), (70 - 32) * 5.0 / 9.0 + 273.15, 1e-3);
  EXPECT_NEAR(feet.Number("informationbeforedive/airtemperature"), (84 - 32) * 5.0 / 9.0 + 273.15, 1e-3);

  EXPECT_DOUBLE_EQ(hand.Number("informationafterdive/greatestdepth"), 22.4);
  EXPECT_EQ(hand.Number("informationafterdive/diveduration"), 38 * 60);
  EXPECT_DOUBLE_EQ(hand.Number("tankdata/tankpressurebegin"), 210e5);

  // Texts with markup characters and accents arrive unchanged; shared
  // buddies and sites are written once and linked.
  const QStringList notes = metric.texts.at(QStringLiteral("informationafterdive/notes/para"));
  // Values without their own UDDF element are written as "label: value" paragraphs of the notes.
  EXPECT_TRUE(notes.contains(kMemoRead));
  EXPECT_TRUE(notes.contains(QStringLiteral("Weather: Sunny")));
  EXPECT_TRUE(notes.contains(QStringLiteral("User Article2: Suit: 5mm & hood")));
  EXPECT_TRUE(hand.texts.at(QStringLiteral("informationafterdive/notes/para")).contains(QStringLiteral("a < b & c > d")));
  EXPECT_TRUE(hand.texts.at(QStringLiteral("informationafterdive/notes/para")).contains(QStringLiteral("Diver: Kai Schmidt")));
  const QStringList links = metric.texts.at(QStringLiteral("informationbeforedive/link"));
  // The metric and feet dives share their site and buddy, so both hold the same two links, and
  // each linked element carries its name once. The owner is the diver of the feet dive.
  ASSERT_EQ(links.size(), 2);
  EXPECT_EQ(feet.texts.at(QStringLiteral("informationbeforedive/link")), links);
  EXPECT_EQ(f.named.at(links[0]), QStringLiteral("Île d'Or"));
  EXPECT_EQ(f.named.at(links[1]), QStringLiteral("Ann & Bob <2>"));
  EXPECT_EQ(f.named.at(QStringLiteral("owner")), QStringLiteral("Jörg Müller"));
}

// RecordsWithIds keeps the order asked for, returns a repeated ID once, and lists an unknown ID in
// `missing`. The undated record is still chosen, third; only the export leaves it out, naming it
// in `skipped`.
TEST_F(UddfExportTest, SelectionOrderUnknownIdsAndRecordsWithoutDate) {
  AddDives();
  JournalRecord undated;
  undated.Diver = QStringLiteral("Nobody");
  const int id = HandMade(undated);

  std::vector<int> missing;
  const std::vector<JournalRecord> chosen = uddf::RecordsWithIds(dm.LogTable, {3, 1, 99, 3, id}, &missing);
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[0].ID, 3);
  EXPECT_EQ(chosen[1].ID, 1);
  EXPECT_EQ(missing, std::vector<int>{99});

  const QString path = InProgram("some.uddf");
  const uddf::ExportResult r = uddf::ExportUddfFile(path, chosen, dm.LogBookFolder, {});
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.dives, 2);
  EXPECT_EQ(r.skipped, QStringList{QStringLiteral("ID %1").arg(id)});
  const test::ReadFile f = test::ReadUddf(path);
  ASSERT_EQ(f.dives.size(), 2u);
  EXPECT_EQ(f.dives[0].id, "dive3");
  EXPECT_EQ(f.dives[1].id, "dive1");
  // Without unit texts that name bar, litres or kg, the values go to the notes.
  EXPECT_TRUE(f.dives[1].Text("tankdata/tankpressurebegin").isEmpty());
  EXPECT_TRUE(f.dives[1].texts.at(QStringLiteral("informationafterdive/notes/para")).contains(QStringLiteral("Start Air Pres.: 200 ")));
}

// A device that takes `room` bytes and then fails, like a full disk.
class FullDevice final : public QIODevice {
 public:
  // The device opens for writing at once, so every write reaches writeData.
  explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
  qint64 readData(char*, qint64) override { return -1; }
  // A write larger than the room left fails as a whole and sets the error string. Smaller writes
  // use up the room.
  qint64 writeData(const char*, qint64 n) override {
    if (n > room_) {
      setErrorString(QStringLiteral("No space left on device"));
      return -1;
    }
    room_ -= n;
    return n;
  }

 private:
  qint64 room_;
};

TEST_F(UddfExportTest, AWriteThatFailsIsReportedNotCountedAsDone) {
  AddDives();
  // 4000 bytes are fewer than the three-dive file needs, so the export fails part way through.
  FullDevice full(4000);
  const uddf::ExportResult r = uddf::WriteUddf(full, uddf::AllRecords(dm.LogTable), dm.LogBookFolder, {});
  EXPECT_FALSE(r.Ok());
  // No dive is counted when the file could not be completed.
  EXPECT_EQ(r.dives, 0);

  // Into a folder that does not exist: refused, no file made.
  const uddf::ExportResult none = Export(InProgram("no/such/folder/dives.uddf"), {1});
  EXPECT_FALSE(none.Ok());
  EXPECT_FALSE(QFileInfo::exists(InProgram("no/such/folder/dives.uddf")));
}

}  // namespace
