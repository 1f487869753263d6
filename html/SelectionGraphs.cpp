/*
 * Prepares a selection's graphs without a window: SelectionUnit picks the one unit all records are
 * drawn in, and PrepareSelectionGraphs loads each record's profile into the next free work slot.
 */
#include "html/SelectionGraphs.h"

#include "platform/db/Table.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"

namespace html {

int SelectionUnit(db::DataSet& selection, int whenMixed) {
  const int modeField = selection.FieldIndex(res::LoadStr(49));  // "Mode"
  int unit = 0;
  bool mixed = false;
  for (selection.First(); !selection.Eof() && !mixed; selection.Next()) {
    const int mode = selection.Fields(modeField).AsInteger();
    // The first non-zero mode sets the unit; a zero mode after that counts as a mismatch.
    if (unit == 0) unit = mode;
    mixed = mode != unit;
  }
  selection.First();
  if (mixed) return whenMixed;
  return unit == 0 ? store::kMetric : unit;
}

SelectionGraphs PrepareSelectionGraphs(TVelmDataModule& dm, db::DataSet& selection, int unit) {
  SelectionGraphs graphs;
  dm.ResetExtremes();
  dm.ResetMaxMin();
  int slot = 1;
  for (selection.First(); !selection.Eof(); selection.Next()) {
    // Records past kGraphSlots are not tried, and a record without a profile uses no slot:
    // profiles on records 1 and 3 give slots {1, 0, 2}.
    const bool loaded = slot <= store::kGraphSlots &&
                        dm.LoadProfile(selection, slot, unit).result != store::kNoProfile;
    graphs.recordSlots.push_back(loaded ? slot++ : 0);
  }
  selection.First();
  // slot still at 1 means that no profile was loaded.
  graphs.result = slot == 1 ? store::kNoProfile : unit;
  return graphs;
}

}  // namespace html
