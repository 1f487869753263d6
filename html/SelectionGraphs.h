#pragma once
// The graph preparation of a selection without a display: every record of
// the selection table with a usable profile is loaded into the next graph
// work slot (1 to 8), in one unit for all.
#include <vector>

class TVelmDataModule;

namespace db {
class DataSet;
}

namespace html {

struct SelectionGraphs {
  // The unit the dives were loaded in (1 metres, 2 feet), or -10 when no
  // record of the selection has profile data.
  int result = -10;
  // Per selection record, in order: its work slot, 0 for none.
  std::vector<int> recordSlots;
};

// The unit a selection is drawn in: that of its records when they agree
// (metres for an empty one), else `whenMixed` (the graph window asks the
// user for it).
int SelectionUnit(db::DataSet& selection, int whenMixed);

// Loads the selection's dives into recordSlots 1.. of the data module's graph
// work tables in `unit`, resetting the extremes first. The selection's
// cursor ends at its first record.
SelectionGraphs PrepareSelectionGraphs(TVelmDataModule& dm, db::DataSet& selection, int unit);

}  // namespace html
