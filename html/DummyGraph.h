#pragma once
// The profile graphs of the selected dives as JPEG images, drawn by the
// graph window's chart renderer with the graph look applied, for the HTML
// pages and the printed report. Nothing is shown: the chart is drawn into
// images of fixed size.
//
// Input: the selection table (the data module's TmpLogTable) and the graph
// work tables DepthTable1.. / WaterTable1.. with the extremes that the graph
// preparation loaded for the selection's dives with profile, in order.
// Output, in a folder:
//   "VELMGR%02d.JPG", n = 1..8   600 x 300, the n-th selection record's dive,
//                                no legend; none for a record without profile
//   "VELMGR00.JPG"               700 x 350, every dive overlaid, with legend
// An image that exists already is not drawn again.
#include <QString>
#include <vector>

#include "platform/chart/Chart.h"
#include "store/AxisScale.h"
#include "store/ProfileTables.h"

class TVelmDataModule;

namespace db {
class Table;
}

namespace html {

inline constexpr int kRecordImageWidth = 600;
inline constexpr int kRecordImageHeight = 300;
inline constexpr int kOverlayImageWidth = 700;
inline constexpr int kOverlayImageHeight = 350;

// "VELMGR%02d.JPG" of `number` in `folder`.
QString GraphImagePath(const QString& folder, int number);

// Seconds a dive's image covers before the axis rounds it: depth is sampled
// every 5 seconds, water temperature every 5 minutes.
int ImageTimeSpan(int depthRows, int waterRows);

// The axes of an image: the graph's axis rule on the given extremes with
// the depth axis from 0 and the time axis over `span` seconds.
store::AxisPlan ImageAxes(const store::ProfileExtremes& extremes, int span, int graphMode);

// A work table's rows as the graph draws them (times in whole seconds).
store::WorkRows ReadWorkRows(db::Table& table);

class TDummyGraph {
 public:
  // Sets the chart up as the graph window's and applies the graph lines'
  // colours and widths of the data module.
  explicit TDummyGraph(TVelmDataModule& dataModule);

  // 1 metres, 2 feet: the units of the prepared work tables.
  int GraphMode = 1;
  // The work slot of each selection record as the graph preparation loaded
  // it (0: none). Without it, the records with a watch profile are taken
  // to fill slots 1, 2, ... in order, which holds only while every such
  // record's profile file could be read.
  std::vector<int> RecordSlots;
  chart::Chart DummyChart;

  // One image per selection record (at most 8) with profile data.
  void RenderRecordGraphs(const QString& folder);
  // The overlay of every dive with profile data; nothing when its image
  // exists already.
  void RenderOverlayGraph(const QString& folder);

 private:
  void PrepareChart();
  void Draw(const store::WorkRows& depth, const store::WorkRows& water, int line);
  // The work slot of the selection's `row`-th record (0-based), counting
  // `withProfile` records with a watch profile before it; 0 for none.
  int SlotOf(int row, int& withProfile, bool fromWatch) const;
  bool Save(const QString& path, int width, int height) const;

  TVelmDataModule& dm_;
};

}  // namespace html
