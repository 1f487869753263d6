/*
 * Draws the profile graphs of the selection's records into JPEG files by reusing one off-screen
 * chart. The constructor lays out three series per work slot (depth, water, then a spacer before
 * each dive after the first). PrepareChart applies the graph settings and empties every series
 * before each render, Draw fills one depth/water pair, and Save paints the chart into an image and
 * commits the file. RenderRecordGraphs redraws pair 0 once per record with that dive's own axes;
 * RenderOverlayGraph puts each dive in its own pair under one common axis. Both walk TmpLogTable
 * through SlotOf and leave it on its first record.
 */
#include "html/DummyGraph.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "graph/GraphLogic.h"
#include "platform/chart/ChartRenderer.h"
#include "platform/db/Table.h"
#include "platform/os/Formats.h"
#include "platform/os/SaveFile.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"

namespace html {

namespace {

// With kSlots dives the chart holds 3 * kSlots - 1 series, because the first dive has no spacer in
// front of it. Slot 2, for example, uses depth 6, water 7 and spacer 5.
constexpr int kSlots = store::kGraphSlots;
// "WatchData" of a record whose profile came from the watch.
constexpr int kFromWatch = 1;

// Series order, which is also the legend's: depth 1, water 1, spacer 2,
// depth 2, water 2, spacer 3, ... so a blank row parts the dives.
std::size_t DepthSeries(int slot) { return static_cast<std::size_t>(3 * slot); }
std::size_t WaterSeries(int slot) { return static_cast<std::size_t>(3 * slot + 1); }
std::size_t SpacerSeries(int slot) { return static_cast<std::size_t>(3 * slot - 1); }  // slot >= 1

// The extremes of one dive (or, at position count, of all loaded dives) as
// the axis rule takes them.
store::ProfileExtremes ExtremesAt(const store::MAXMIN& maxmin, int position) {
  // longestTime is left unset here; ImageAxes fills it in from the rows that were actually read.
  store::ProfileExtremes e;
  const auto p = static_cast<std::size_t>(position);
  e.maxDepth = maxmin.maxDepth[p];
  e.minDepth = 0;
  e.maxWater = maxmin.maxWater[p];
  e.minWater = maxmin.minWater[p];
  return e;
}

// A table that does not exist stays inactive, so ReadWorkRows returns empty rows for it.
void EnsureOpen(db::Table& table) {
  if (!table.Active() && table.Exists()) table.Open();
}

}  // namespace

QString GraphImagePath(const QString& folder, int number) {
  // Number 3 gives "VELMGR03.JPG". Number 0 is the overlay image.
  return folder + QString::asprintf("/VELMGR%02d.JPG", number);
}

// The longer of the two sampled series decides the span. If the intervals are 5 and 300 seconds,
// 120 depth rows (600 s) and 3 water rows (900 s) give 900.
int ImageTimeSpan(int depthRows, int waterRows) {
  return std::max(depthRows * store::kDepthInterval, waterRows * store::kWaterInterval);
}

store::AxisPlan ImageAxes(const store::ProfileExtremes& extremes, int span, int graphMode) {
  store::ProfileExtremes e = extremes;
  e.minDepth = 0;  // the images always show the surface
  e.longestTime = span;
  return store::PlanAxes(e, graphMode);
}

// Field 0 holds a date-time in days, which is converted to rounded seconds, so 0.5 becomes 43200.
// Field 1 is kept as text. The table's cursor is left at its end.
store::WorkRows ReadWorkRows(db::Table& table) {
  store::WorkRows rows;
  EnsureOpen(table);
  if (!table.Active()) return rows;
  const int count = table.RecordCount();
  rows.seconds.reserve(static_cast<std::size_t>(count));
  rows.texts.reserve(static_cast<std::size_t>(count));
  db::Field time = table.Fields(0);
  db::Field value = table.Fields(1);
  for (table.First(); !table.Eof(); table.Next()) {
    rows.seconds.push_back(static_cast<int>(std::llround(time.AsDateTime() * 86400.0)));
    rows.texts.push_back(value.AsString());
  }
  return rows;
}

TDummyGraph::TDummyGraph(TVelmDataModule& dataModule) : dm_(dataModule) {
  chart::Chart& c = DummyChart;
  c.panelColor = Qt::white;
  c.backColor = Qt::white;
  c.view3D = false;
  c.legendSymbolWidth = 22;
  c.legendFont = QFont(QStringLiteral("Courier New"));
  c.legendFont.setPointSize(8);
  c.right.gridVisible = false;
  // Series are sized once here. Later steps only switch them on or off and swap their data, so
  // every index stays valid.
  c.series.resize(3 * kSlots - 1);
  for (int i = 0; i < kSlots; ++i) {
    const GraphLine& line = dm_.GraphLines[static_cast<std::size_t>(i)];
    const QColor color = graph::ToColor(line.Color);
    chart::Series& depth = c.series[DepthSeries(i)];
    depth.kind = chart::SeriesKind::Line;
    depth.verticalAxis = chart::AxisSide::Left;
    depth.color = color;
    depth.penWidth = line.Width;
    chart::Series& water = c.series[WaterSeries(i)];
    water.kind = chart::SeriesKind::Points;
    water.verticalAxis = chart::AxisSide::Right;
    water.color = color;
    // A spacer has the title " " and a transparent colour, so it shows in the legend only as an
    // empty row.
    if (i > 0) {
      chart::Series& spacer = c.series[SpacerSeries(i)];
      spacer.title = QStringLiteral(" ");
      spacer.color = Qt::transparent;
    }
  }
}

void TDummyGraph::PrepareChart() {
  GraphConf& conf = dm_.Graph;
  QString gradient = conf.GradFile;
  // If a gradient is wanted but its file is missing, a new gradient bitmap is written into the
  // work folder.
  if ((conf.Flags & GraphConf::Gradient) && (gradient.isEmpty() || !QFile::exists(gradient))) {
    gradient = graph::WriteGradientBitmap(dm_.WorkFolder, conf.GradStartColor, conf.GradEndColor);
  }
  QString picture = conf.ImageFile;
  graph::ApplyConfToChart(conf, DummyChart, picture, gradient);
  // Every series is switched off and emptied, so no data from an earlier render reaches the next
  // image. Titles are kept, and each overlay pair that is used sets its own titles again.
  for (chart::Series& s : DummyChart.series) {
    s.active = false;
    s.data.clear();
  }
}

void TDummyGraph::Draw(const store::WorkRows& depth, const store::WorkRows& water, int line) {
  chart::Series& d = DummyChart.series[DepthSeries(line)];
  d.data = graph::SeriesPoints(depth);
  d.active = true;
  chart::Series& w = DummyChart.series[WaterSeries(line)];
  w.data = graph::SeriesPoints(water);
  w.active = true;
}

bool TDummyGraph::Save(const QString& path, int width, int height) const {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The painter is scoped so that it finishes painting before the image is encoded.
    QPainter painter(&image);
    chart::Render(DummyChart, painter, QRectF(0, 0, width, height));
  }
  // Written whole, then put in place: an image that exists is complete.
  QSaveFile file(path);
  // This returns false if opening, JPEG encoding or committing fails. Neither render method checks
  // the result, so a failed image is simply missing.
  return file.open(QIODevice::WriteOnly) && image.save(&file, "JPG") && os::CommitComplete(file);
}

// With RecordSlots set, a row past its end gets slot 0. Without it, only watch records move the
// counter forward: watch, manual, watch give slots 1, 0, 2.
int TDummyGraph::SlotOf(int row, int& withProfile, bool fromWatch) const {
  if (!RecordSlots.empty()) {
    return row < static_cast<int>(RecordSlots.size()) ? RecordSlots[static_cast<std::size_t>(row)] : 0;
  }
  return fromWatch ? ++withProfile : 0;
}

void TDummyGraph::RenderRecordGraphs(const QString& folder) {
  PrepareChart();
  DummyChart.legendVisible = false;
  db::Table& selection = dm_.TmpLogTable;
  const journal::FieldMap fields(selection);
  int withProfile = 0;
  int n = 1;
  // n is the 1-based image number, and the loop stops after kSlots records.
  for (selection.First(); !selection.Eof() && n <= kSlots; selection.Next(), ++n) {
    const QString path = GraphImagePath(folder, n);
    const bool fromWatch = selection.Fields(fields.Index(81)).AsInteger() == kFromWatch;  // "WatchData"
    // SlotOf runs before the existence check, so records skipped for an existing image still move
    // the watch-profile count forward.
    const int slot = SlotOf(n - 1, withProfile, fromWatch);
    if (slot == 0) {
      // A stale image is removed so that the page later finds no file and shows no graph for this
      // record.
      QFile::remove(path);  // no profile: no image
      continue;
    }
    if (QFile::exists(path)) continue;
    const store::WorkRows depth = ReadWorkRows(dm_.DepthTable[static_cast<std::size_t>(slot)]);
    const store::WorkRows water = ReadWorkRows(dm_.WaterTable[static_cast<std::size_t>(slot)]);
    // Every record image uses pair 0. PrepareChart ran only once, so Draw overwrites the previous
    // dive's data in that pair.
    Draw(depth, water, 0);
    const int span = ImageTimeSpan(static_cast<int>(depth.seconds.size()), static_cast<int>(water.seconds.size()));
    // Extremes are indexed from 0, while slots start at 1.
    store::ApplyAxisPlan(ImageAxes(ExtremesAt(dm_.MaxMin, slot - 1), span, GraphMode), DummyChart);
    Save(path, kRecordImageWidth, kRecordImageHeight);
  }
  selection.First();
}

void TDummyGraph::RenderOverlayGraph(const QString& folder) {
  const QString path = GraphImagePath(folder, 0);
  // The overlay is skipped entirely, chart set-up included, when its file already exists.
  if (QFile::exists(path)) return;
  PrepareChart();
  DummyChart.legendVisible = true;
  db::Table& selection = dm_.TmpLogTable;
  const journal::FieldMap fields(selection);
  int series = 0;
  int withProfile = 0;
  int span = 0;
  int row = 0;
  for (selection.First(); !selection.Eof() && row < kSlots; selection.Next(), ++row) {
    const bool fromWatch = selection.Fields(fields.Index(81)).AsInteger() == kFromWatch;  // "WatchData"
    const int slot = SlotOf(row, withProfile, fromWatch);
    if (slot == 0) continue;
    const store::WorkRows depth = ReadWorkRows(dm_.DepthTable[static_cast<std::size_t>(slot)]);
    // A dive without depth rows takes no series, so the drawn dives stay in consecutive pairs.
    if (depth.seconds.empty()) continue;
    const store::WorkRows water = ReadWorkRows(dm_.WaterTable[static_cast<std::size_t>(slot)]);
    // The spacer in front of each pair after the first is switched on, which separates the dives
    // in the legend.
    if (series > 0) DummyChart.series[SpacerSeries(series)].active = true;
    Draw(depth, water, series);
    const JournalRecord record = fields.Read(selection);
    // The legend shows the record's date, or nothing when it has none, next to the depth line and
    // "No." with the record number next to the water points.
    DummyChart.series[DepthSeries(series)].title = record.Date ? fmt::DateToStr(*record.Date) : QString();
    DummyChart.series[WaterSeries(series)].title = QStringLiteral("No.") + record.No;
    span = std::max(span, ImageTimeSpan(static_cast<int>(depth.seconds.size()),
                                        static_cast<int>(water.seconds.size())));
    ++series;
  }
  selection.First();
  // Position count holds the extremes over all loaded dives. An image with only axes is still
  // saved when no dive was drawn.
  store::ApplyAxisPlan(ImageAxes(ExtremesAt(dm_.MaxMin, dm_.MaxMin.count), span, GraphMode), DummyChart);
  Save(path, kOverlayImageWidth, kOverlayImageHeight);
}

}  // namespace html
