#pragma once
// A UDDF file's dives brought into the log book as journal records with
// their profile files. No widgets here: the main window's command and
// keldoran-tool call this.
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

class TVelmDataModule;

namespace uddf {

struct ImportResult {
  std::vector<int> added;  // numbers of the records added, in file order
  QStringList skipped;     // dives left out (no date), named
  QString error;           // why the import stopped or was refused; empty when it ran
  bool Ok() const { return error.isEmpty(); }
};

// Reads the UDDF file at `path` and appends each dive to the data module's
// journal (open) under a fresh number, with its profile file: samples
// resampled to the watch's grid (depth every 5 s, water temperature every
// 300 s), metric. A dive without samples becomes a hand-made record with
// the placeholder profile. A file that is not UDDF, or is damaged anywhere,
// is refused before anything is written; a dive that fails leaves neither
// record nor file. logtable.csv is written at the end when records were
// added.
ImportResult ImportUddfFile(TVelmDataModule& dataModule, const QString& path);

// The resampling on its own: `points` (time in s, value) in time order onto
// the times step, 2 x step ... up to `end`, linear between neighbours; before
// the first point from `start` at time 0 (nothing: the first value), after
// the last the last value.
struct Point {
  double time = 0;
  double value = 0;
};
std::vector<double> Resample(const std::vector<Point>& points, int step, double end,
                             std::optional<double> start);

}  // namespace uddf
