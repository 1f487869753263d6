#pragma once
// A log book with received and hand-made dives for the UDDF tests, and a
// UDDF file read back into plain values.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <map>
#include <vector>

#include "exchange/UddfWriter.h"
#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"
#include "tests/watchlink/WatchMemory.h"
#include "watchlink/ProfileWriter.h"
#include "watchlink/ReceivedRecord.h"

namespace test {

class UddfLogBook : public TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    dm.PressureUnit = QStringLiteral("bar");
    dm.CapacityUnit = QStringLiteral("L");
    dm.WeightUnit = QStringLiteral("kg");
  }

  // A dive as the receive makes it: the watch's memory decoded into the
  // profile file, the record built from its header and samples. `edit`
  // completes the record as a user would.
  int Received(const Header& h, const std::vector<int>& depths, const std::vector<int>& water,
               const std::function<void(JournalRecord&)>& edit = {}) {
    const int n = dm.NextFreeProfileNumber();
    const std::vector<std::uint8_t> memory = Memory(h, depths, water);
    watch::ProfileFileWriter file;
    EXPECT_TRUE(file.Create(dm.ProfilePath(n)));
    watch::WatchHeader header;
    EXPECT_EQ(watch::DecodeImage(memory, file, header), watch::kOk);
    EXPECT_TRUE(file.Close());
    JournalRecord r = watch::BuildReceivedRecord(header, n, {}, watch::CountDiveTime(dm.ProfilePath(n)),
                                                 watch::AverageWaterTemperature(dm.ProfilePath(n)))
                          .record;
    if (edit) edit(r);
    journal::AppendRecord(dm.LogTable, r);
    return n;
  }

  // A record entered by hand, with its placeholder profile.
  int HandMade(JournalRecord r) {
    r.ID = dm.NextFreeProfileNumber();
    r.WatchData = 2;
    WriteAll(dm.ProfilePath(r.ID), "this is dummy log File.");
    journal::AppendRecord(dm.LogTable, r);
    return r.ID;
  }

  uddf::ExportResult Export(const QString& path, const std::vector<int>& ids) {
    return uddf::ExportUddfFile(path, uddf::RecordsWithIds(dm.LogTable, ids), dm.LogBookFolder,
                                {dm.PressureUnit, dm.CapacityUnit, dm.WeightUnit});
  }

  JournalRecord Record(int id) {
    const std::vector<JournalRecord> r = uddf::RecordsWithIds(dm.LogTable, {id});
    EXPECT_EQ(r.size(), 1u) << id;
    return r.empty() ? JournalRecord{} : r[0];
  }

  ScriptedUi ui;
  TVelmDataModule dm;
};

inline double Time(int h, int m, int s) { return *fmt::TryEncodeTime(h, m, s); }
inline double Date(int y, int m, int d) { return *fmt::TryEncodeDate(y, m, d); }

inline const QString kMemo = QStringLiteral("Sharks & rays <many>\r\nvisibility \"good\", café");

// A received dive completed by hand: texts with markup characters and
// accents, the tank, the weight and a user article.
inline void CompleteByHand(JournalRecord& r) {
  r.Diver = QStringLiteral("Jörg Müller");
  r.Buddy = QStringLiteral("Ann & Bob <2>");
  r.Site = QStringLiteral("Île d'Or");
  r.Weather = QStringLiteral("Sunny");
  r.Temp = QStringLiteral("28.5");
  r.Clarity = QStringLiteral("15");
  r.TankMaterial = QStringLiteral("Steel");
  r.TankCapacity = QStringLiteral("12");
  r.StartPres = QStringLiteral("200");
  r.EndPres = QStringLiteral("50");
  r.Weight = QStringLiteral("6");
  r.AirConsum = QStringLiteral("1.2");
  r.UserArticle[1] = QStringLiteral("Suit");
  r.UserContent[1] = QStringLiteral("5mm & hood");
  r.Memo = kMemo;
}

// The header of an imperial dive: 61 ft, 70 F, 30 ft on average.
inline Header FeetHeader() {
  Header h;
  h.unit = 0xA6;
  h.maxDepth = 61;
  h.minWater = 70;
  h.averageDepth = 30;
  return h;
}

// A record entered by hand, with a diver who is not the log book's owner.
inline JournalRecord HandRecord() {
  JournalRecord hand;
  hand.Date = Date(2002, 1, 2);
  hand.No = QStringLiteral("1");
  hand.EntryTime = Time(9, 0, 0);
  hand.SurfTime = Time(9, 40, 0);
  hand.DiveTime = Time(0, 38, 0);
  hand.RestTime = Time(2, 10, 0);
  hand.MaxDepth = QStringLiteral("22.4");
  hand.AveDepth = QStringLiteral("11.0");
  hand.MinWater = QStringLiteral("18.5");
  hand.AveWater = QStringLiteral("19.0");
  hand.Diver = QStringLiteral("Kai Schmidt");
  hand.Site = QStringLiteral("Reef");
  hand.StartPres = QStringLiteral("210");
  hand.EndPres = QStringLiteral("70");
  hand.Memo = QStringLiteral("a < b & c > d");
  return hand;
}

// A UDDF file as plain values: per dive its leaf texts by path below the
// dive ("informationafterdive/greatestdepth"), and its waypoints.
struct Waypoint {
  std::map<QString, QString> values;  // depth, divetime, temperature ...
};
struct ReadDive {
  QString id;
  std::map<QString, QStringList> texts;  // path below the dive -> texts in order
  std::vector<Waypoint> waypoints;
  bool hasSamples = false;
  QString Text(const QString& path) const {
    const auto it = texts.find(path);
    return it == texts.end() || it->second.isEmpty() ? QString() : it->second.first();
  }
  double Number(const QString& path) const { return Text(path).toDouble(); }
};
struct ReadFile {
  QString root, ns, version;
  std::map<QString, QString> named;  // id -> text of its first <name>/<firstname lastname>
  std::vector<ReadDive> dives;
  bool wellFormed = false;
};

inline ReadFile ReadUddf(const QString& path) {
  ReadFile out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  QXmlStreamReader x(&f);
  QStringList stack;
  QStringList ids;
  QString text;
  ReadDive* dive = nullptr;
  int diveDepth = 0;
  Waypoint* point = nullptr;
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::StartElement) {
      const QString name = x.name().toString();
      if (stack.isEmpty()) {
        out.root = name;
        out.ns = x.namespaceUri().toString();
        out.version = x.attributes().value(QLatin1String("version")).toString();
      }
      stack << name;
      ids << x.attributes().value(QLatin1String("id")).toString();
      text.clear();
      if (name == QLatin1String("dive")) {
        out.dives.push_back({});
        dive = &out.dives.back();
        dive->id = ids.last();
        diveDepth = static_cast<int>(stack.size());
      } else if (dive && name == QLatin1String("samples")) {
        dive->hasSamples = true;
      } else if (dive && name == QLatin1String("waypoint")) {
        dive->waypoints.push_back({});
        point = &dive->waypoints.back();
      } else if (dive && name == QLatin1String("link")) {
        dive->texts[stack.mid(diveDepth).join(u'/')] << x.attributes().value(QLatin1String("ref")).toString();
      }
    } else if (t == QXmlStreamReader::Characters) {
      text += x.text();
    } else if (t == QXmlStreamReader::EndElement) {
      const QString name = stack.last();
      if (point && name != QLatin1String("waypoint") && stack.size() >= 2 && stack[stack.size() - 2] == QLatin1String("waypoint")) {
        point->values[name] = text;
      } else if (name == QLatin1String("waypoint")) {
        point = nullptr;
      } else if (dive && name == QLatin1String("dive")) {
        dive = nullptr;
      } else if (dive && !text.trimmed().isEmpty()) {
        dive->texts[stack.mid(diveDepth).join(u'/')] << text;
      } else if (!dive && (name == QLatin1String("name") || name == QLatin1String("firstname") ||
                           name == QLatin1String("lastname"))) {
        // The owning element with an id: two up for person names, one up for the rest.
        const qsizetype up = name == QLatin1String("name") ? 2 : 3;
        if (ids.size() >= up && !ids[ids.size() - up].isEmpty()) {
          QString& n = out.named[ids[ids.size() - up]];
          n = n.isEmpty() ? text : n + u' ' + text;
        }
      }
      stack.removeLast();
      ids.removeLast();
      text.clear();
    }
  }
  out.wellFormed = !x.hasError();
  return out;
}

}  // namespace test
