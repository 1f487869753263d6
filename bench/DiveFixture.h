#pragma once
// Generated dives for the benchmarks and the chart gallery: profile files
// as the watch link writes them, and the chart set up the way the graph
// window and the HTML images draw them.
#include <functional>

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/chart/Chart.h"
#include "store/DiveProfile.h"
#include "store/JournalRecord.h"

class TVelmDataModule;

namespace fixture {

// The text of a profile file: dive `n` (0-7) with `depthSamples` depth
// samples and a temperature every 60 of them, in metric (tenths) or
// imperial (whole feet and degrees Fahrenheit) values.
QByteArray ProfileText(int n, int depthSamples, bool imperial);

// Journal record `id` of a generated journal: from the watch, metric or
// imperial by turns, with its texts filled.
JournalRecord JournalDive(int id);

// Creates the journal "LOG.DB" with its indexes in `folder` (replacing
// one there) holding the records 1 .. count that `record` makes.
void CreateJournal(const QString& folder, int count, const std::function<JournalRecord(int id)>& record);

// A camera picture with detail (a 20 px mosaic of colours, hue shifted by
// `hue`) of `size`, saved as JPEG at `path`: about 1-2 MB at 4000 x 3000.
void WriteCameraPicture(const QString& path, QSize size, int hue);

// Appends `record` to the data module's journal with its generated profile
// file (dive record.ID - 1 of `depthSamples` samples, metric) and an album
// of `pictures`, commented "picture 1", "picture 2", ...
void AddDiveWithAlbum(TVelmDataModule& dm, const JournalRecord& record, int depthSamples,
                      const QStringList& pictures);

// Every journal record into the freshly prepared selection table, as the
// main window's output commands copy their selection.
void SelectWholeJournal(TVelmDataModule& dm);

// Writes dives 0 .. count-1 as "VELM%04d.LOG" into `folder`; their paths.
QStringList WriteProfiles(const QString& folder, int count, int depthSamples, bool imperial);

// A chart in the graph window's default look (white plot, grey grid,
// downward depth axis); no series.
chart::Chart GraphChart();

// Loads the files into slots 1.. in `unit`, adds a depth line and
// temperature points per dive in `colors` order, and scales the axes.
// With `spacers` an empty legend row separates consecutive dives, as the
// HTML overlay does.
void LoadOverlay(const QStringList& paths, int recordMode, int unit, chart::Chart& chart,
                 bool spacers = false);

}  // namespace fixture
