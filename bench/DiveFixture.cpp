/*
 * Generates reproducible dive data for the benchmarks and galleries: journal records whose fields
 * cycle with the id, profile-file text from a seeded model of a two-level dive, JPEG mosaics, and
 * the journal table and album entries that hold them. ProfileText feeds both WriteProfiles, whose
 * files LoadOverlay reads back into chart series, and AddDiveWithAlbum, which writes a record's
 * profile next to its album. CreateJournal stages every record in memory and appends them to a
 * freshly created table in one batch move. SelectWholeJournal copies journal rows into the
 * selection table, so it runs after the records are in place.
 */
#include "bench/DiveFixture.h"

#include <cmath>
#include <cstdio>
#include <random>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "platform/db/BatchMove.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/os/Formats.h"
#include "profile_library/velm.h"
#include "store/AxisScale.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "store/JournalTable.h"

namespace fixture {
namespace {

// LoadOverlay indexes this with slot - 1, so every slot it draws needs an entry here.
const QColor kLineColors[8] = {
    QColor(255, 0, 0),   QColor(0, 0, 255),   QColor(0, 128, 0),  QColor(255, 128, 0),
    QColor(128, 0, 128), QColor(0, 160, 160), QColor(128, 64, 0), QColor(255, 0, 255),
};

}  // namespace

// Every field derives from id, so a record is reproducible: odd ids get Mode 2, Date advances one
// day per three ids from 36000, and names cycle with periods 97, 13 and 31. For id 7: Mode 2, Date
// 36002, No "2", entry time 15:07.
JournalRecord JournalDive(int id) {
  JournalRecord r;
  r.ID = id;
  r.Mode = 1 + id % 2;
  r.Date = 36000 + id / 3;
  r.No = QString::number(1 + id % 3);
  // The hour stays within 8..17 and the minute below 60, values the dereference relies on being
  // encodable.
  r.EntryTime = *fmt::TryEncodeTime(8 + id % 10, id % 60, 0);
  r.SurfTime = *fmt::TryEncodeTime(9 + id % 10, id % 60, 0);
  r.DiveTime = *fmt::TryEncodeTime(0, 45, 0);
  r.Diver = QStringLiteral("Diver %1").arg(id % 97);
  r.Buddy = QStringLiteral("Buddy %1").arg(id % 13);
  r.Site = QStringLiteral("Site %1").arg(id % 31);
  // Precedence makes this (id % 300) / 10.0, so MaxDepth runs 10 to 39.9 (id 125 gives "22.5") and
  // AveDepth 5 to 24.9.
  r.MaxDepth = QString::number(10 + id % 300 / 10.0);
  r.AveDepth = QString::number(5 + id % 200 / 10.0);
  r.MinWater = QStringLiteral("18.5");
  r.Weather = QStringLiteral("Sunny");
  r.Memo = QStringLiteral("Dive %1: a calm dive along the wall with good light.").arg(id);
  r.WatchData = 1;
  return r;
}

QByteArray ProfileText(int n, int depthSamples, bool imperial) {
  // Seeded per dive, so the same n always yields the same noise and the same text.
  std::mt19937 random(1234u + static_cast<unsigned>(n));
  std::normal_distribution<double> noise(0.0, 0.15);
  // Dive 0 bottoms at 9 m and each further dive 4 m deeper, so dive 7 reaches 37 m.
  const double bottom = 9.0 + 4.0 * n;  // metres
  // The header line starts with F for imperial or M for metric; the blank line after it separates
  // the header from the depth samples.
  QByteArray text = imperial ? "F" : "M";
  text += ",2001,5,12,1,9,0,0,9,40,0,0,0,123,182,80,40\n\n";
  std::vector<double> depths;
  depths.reserve(static_cast<std::size_t>(depthSamples));
  for (int i = 0; i < depthSamples; ++i) {
    // f is the fraction of the dive in [0, 1) and picks the phase: descent below 0.08, bottom to
    // 0.75, ascent to 0.85, safety stop to 0.97, then surfacing.
    const double f = static_cast<double>(i) / depthSamples;
    double d;
    if (f < 0.08) {
      d = bottom * f / 0.08;  // descent
    } else if (f < 0.75) {      // bottom time on two levels with swell
      // upper ramps from 0 to 1 as f goes from 0.42 to 0.48, lifting the level to 65% of bottom:
      // for a 9 m bottom, from 9 to 5.85 m, plus 1.2 m of swell and noise.
      const double upper = std::clamp((f - 0.42) / 0.06, 0.0, 1.0);  // moving up to the second level
      const double level = bottom * (1.0 - 0.35 * upper);
      d = level + 1.2 * std::sin(f * 40.0 + n) + noise(random);
    } else if (f < 0.85) {      // ascent to the safety stop
      // Blends linearly from 0.65 * bottom at f = 0.75 to 5 m at f = 0.85, joining the upper level
      // to the stop depth.
      d = bottom * 0.65 * (0.85 - f) / 0.1 + 5.0 * (f - 0.75) / 0.1;
    } else if (f < 0.97) {
      d = 5.0 + noise(random);  // safety stop
    } else {
      // Falls from 5 m at f = 0.97 towards 0 at the end.
      d = 5.0 * (1.0 - f) / 0.03;
    }
    // Swell or noise can push a shallow sample below zero; it is held at the surface.
    depths.push_back(std::max(0.0, d));
  }
  auto line = [&](double metric) {
    // Metric writes truncated tenths of metres, imperial truncated whole feet: 12.34 m gives 123
    // or 40; the clamp below then keeps every line to three digits, so metric saturates at 999.
    const int v = imperial ? static_cast<int>(metric * 3.28084) : static_cast<int>(metric * 10);
    text += QString::asprintf("%03d\n", std::clamp(v, 0, 999)).toLatin1();
  };
  for (double d : depths) line(d);
  text += "\n";
  // One temperature per 60 samples, taken at samples 59, 119, ...: 540 samples give 9 readings,
  // fewer than 60 give none.
  for (std::size_t i = 59; i < depths.size(); i += 60) {
    // Water cools 0.25 degrees per metre and each dive adds 0.2: dive 0 at 10 m gives 24.5,
    // written as 245 metric or 76 imperial.
    const double celsius = 27.0 - 0.25 * depths[i] + 0.4 * n * 0.5;
    const int v = imperial ? static_cast<int>(celsius * 1.8 + 32) : static_cast<int>(celsius * 10);
    text += QString::asprintf("%03d\n", v).toLatin1();
  }
  return text;
}

// Files are numbered from n + 1, so dive 0 is VELM0001.LOG; every path is returned even when its
// file could not be opened.
QStringList WriteProfiles(const QString& folder, int count, int depthSamples, bool imperial) {
  QStringList paths;
  for (int n = 0; n < count; ++n) {
    const QString path = QDir(folder).filePath(QString::asprintf("VELM%04d.LOG", n + 1));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(ProfileText(n, depthSamples, imperial));
    paths << path;
  }
  return paths;
}

// Only colours, grid and fonts are set; series and axis ranges come from LoadOverlay.
chart::Chart GraphChart() {
  chart::Chart c;
  c.panelColor = QColor(212, 208, 200);
  c.backColor = QColor(255, 255, 255);
  c.left.gridVisible = true;
  c.bottom.gridVisible = true;
  c.left.gridColor = c.bottom.gridColor = QColor(192, 192, 192);
  c.font = QFont(QStringLiteral("Arial"));
  c.font.setPixelSize(11);
  c.legendFont = QFont(QStringLiteral("Courier New"));
  c.legendFont.setPixelSize(11);
  return c;
}

// extremes and maxmin accumulate across all files; slot advances only for files that load, so a
// file without a profile uses no colour or legend date, and loading stops once store::kGraphSlots
// dives are in.
void LoadOverlay(const QStringList& paths, int recordMode, int unit, chart::Chart& chart, bool spacers) {
  store::ProfileExtremes extremes;
  store::MAXMIN maxmin;
  int slot = 1;
  for (const QString& path : paths) {
    if (slot > store::kGraphSlots) break;
    const store::ProfileLoad load = store::LoadProfileSamples(path, recordMode, unit, slot, extremes, maxmin);
    if (load.result == store::kNoProfile) continue;
    // Every dive but the first gets a blank-titled transparent series before it.
    if (spacers && slot > 1) {
      chart::Series spacer;
      spacer.title = QStringLiteral(" ");
      spacer.color = Qt::transparent;
      chart.series.push_back(spacer);
    }
    const QColor color = kLineColors[slot - 1];
    chart::Series depth;
    // Slot 1 is titled 2001/05/11, slot 2 2001/05/12, and so on; the first dive's line is drawn
    // twice as thick.
    depth.title = QStringLiteral("2001/05/%1").arg(10 + slot);
    depth.color = color;
    depth.penWidth = slot == 1 ? 2 : 1;
    depth.data.reserve(load.samples.depth.size());
    for (const store::ProfileSample& s : load.samples.depth) depth.data.emplace_back(s.Time(), s.value);
    chart::Series water;
    // Water temperatures become points on the right axis, sharing the depth line's colour.
    water.kind = chart::SeriesKind::Points;
    water.verticalAxis = chart::AxisSide::Right;
    water.title = QStringLiteral("No.%1").arg(slot);
    water.color = color;
    for (const store::ProfileSample& s : load.samples.water) water.data.emplace_back(s.Time(), s.value);
    chart.series.push_back(std::move(depth));
    chart.series.push_back(std::move(water));
    ++slot;
  }
  // The axes are planned from the combined extremes of all loaded dives; a unit of 0 passes
  // recordMode to the planner instead.
  store::ApplyAxisPlan(store::PlanAxes(extremes, unit == 0 ? recordMode : unit), chart);
}

// The table is created and opened first; records are built in a memory data set and appended in
// one BatchMove before closing. A count of 0 leaves the table created but empty.
void CreateJournal(const QString& folder, int count, const std::function<JournalRecord(int id)>& record) {
  db::Table t;
  t.SetDatabaseName(folder);
  t.SetTableName("LOG.DB");
  t.FieldDefs() = journal::FieldDefs();
  t.IndexDefs() = journal::IndexDefs();
  t.CreateTable();
  t.Open();
  db::MemoryDataSet staged(journal::FieldDefs());
  const journal::FieldMap fields(staged);
  for (int id = 1; id <= count; ++id) {
    staged.AppendRecord();
    fields.Write(staged, record(id));
  }
  db::BatchMove move;
  move.SetMode(db::BatchMove::Mode::Append);
  move.SetSource(&staged);
  move.SetDestination(&t);
  move.Execute();
  t.Close();
}

void WriteCameraPicture(const QString& path, QSize size, int hue) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int y = 0; y < size.height(); y += 20) {
    for (int x = 0; x < size.width(); x += 20) {
      // Each 20 px tile's hue is (column * 7 + row * 13 + hue) mod 360: tile column 2, row 1 with
      // hue 40 gives 67.
      painter.fillRect(x, y, 20, 20, QColor::fromHsv((x / 20 * 7 + y / 20 * 13 + hue) % 360, 200, 220));
    }
  }
  // Painting has to end before the image is saved.
  painter.end();
  image.save(path, "JPG");
}

void AddDiveWithAlbum(TVelmDataModule& dm, const JournalRecord& record, int depthSamples,
                      const QStringList& pictures) {
  // The profile is written as dive ID - 1 in metric at the path the data module gives for this id.
  journal::AppendRecord(dm.LogTable, record);
  QFile f(dm.ProfilePath(record.ID));
  f.open(QIODevice::WriteOnly);
  f.write(ProfileText(record.ID - 1, depthSamples, false));
  f.close();
  const int id = record.ID;
  // The album writes are bracketed by begin and end batch for the id: Count first, then each
  // picture's path under List at its 1-based index and its data keyed by that path.
  begin_album_batch(id, nullptr);
  set_album_prof_int(id, "List", "Count", 10, static_cast<int>(pictures.size()), nullptr);
  for (int p = 0; p < pictures.size(); ++p) {
    const QByteArray path = pictures[p].toLocal8Bit();
    set_album_prof_idx_data(id, "List", p + 1, path.constData(), nullptr);
    VelmAlbumData data{};
    data.Kind = 1;
    // snprintf truncates to the Comment buffer, so the text always fits.
    std::snprintf(data.Comment, sizeof data.Comment, "picture %d", p + 1);
    set_album_prof_data(id, path.constData(), &data, nullptr);
  }
  end_album_batch(id, nullptr);
}

// The selection table is emptied and opened before filling; the loop leaves LogTable's cursor at
// Eof.
void SelectWholeJournal(TVelmDataModule& dm) {
  dm.PrepareTmpLogTable();
  dm.TmpLogTable.EmptyTable();
  dm.TmpLogTable.Open();
  for (dm.LogTable.First(); !dm.LogTable.Eof(); dm.LogTable.Next()) {
    journal::AppendRecord(dm.TmpLogTable, journal::ReadRecord(dm.LogTable));
  }
}

}  // namespace fixture
