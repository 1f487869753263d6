/*
 * Gathers the selection table into a PageInput and writes it through WritePage. Graph images and
 * album pictures are supplied as callbacks that WritePage calls, drawing into, or reading for, the
 * HTML work folder.
 */
#include "html/SelectionPage.h"

#include <QDir>

#include "html/DummyGraph.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"

namespace html {

QString HtmlWorkFolder(const TVelmDataModule& dm) { return dm.WorkFolder + QStringLiteral("/HTML"); }

void RenderGraphImages(TVelmDataModule& dm, const SelectionGraphs& graphs, const QString& folder, int mode) {
  TDummyGraph graph(dm);
  // The drawer takes the unit and slot map from the preparation, not from the dialog's ticks.
  graph.GraphMode = graphs.result;
  graph.RecordSlots = graphs.recordSlots;
  if (mode == 2) {
    graph.RenderOverlayGraph(folder);
  } else {
    graph.RenderRecordGraphs(folder);
  }
}

PageResult WriteSelectionPage(TVelmDataModule& dm, const PageSettings& settings, const SelectionGraphs& graphs,
                              const QString& target) {
  PageInput input;
  input.workFolder = HtmlWorkFolder(dm);
  // Emptied first so that no images from an earlier write end up on this page; a folder that
  // cannot be made returns an empty PageResult.
  QDir(input.workFolder).removeRecursively();
  if (!QDir().mkpath(input.workFolder)) return {};

  db::Table& selection = dm.TmpLogTable;
  const journal::FieldMap fields(selection);
  for (selection.First(); !selection.Eof(); selection.Next()) input.records.push_back(fields.Read(selection));
  selection.First();

  input.weightUnit = dm.WeightUnit;
  input.capacityUnit = dm.CapacityUnit;
  input.pressureUnit = dm.PressureUnit;
  if (graphs.result != store::kNoProfile) {
    // Left unset without profile data. It captures dm and graphs by reference, so it is valid only
    // during this call.
    input.renderGraphs = [&dm, &graphs, folder = input.workFolder](int mode) {
      RenderGraphImages(dm, graphs, folder, mode);
    };
  }
  const QString logBook = dm.LogBookFolder;
  // logBook is copied into the callback, so reading albums does not go back to dm.
  input.album = [logBook](int id) { return ReadAlbumImages(id, logBook); };
  return WritePage(settings, input, target);
}

}  // namespace html
