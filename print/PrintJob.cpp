/*
 * Sets up and tears down one print job's work data. The constructor empties the PRINT work
 * subfolder, builds and fills the album table from the selection table, and creates the report
 * form with it. PrepareReport configures paper and bands from the user's choice, renders the graph
 * images the chosen layout needs, and rewinds the selection. The destructor releases the report
 * before unlinking and closing the album table, then deletes the folder.
 */
#include "print/PrintJob.h"

#include <QDir>
#include <algorithm>

#include "html/HtmlPage.h"
#include "html/SelectionPage.h"
#include "print/AlbumTable.h"
#include "store/Dataunit.h"

namespace print {

std::vector<int> PrintLayoutsFor(bool journal, bool graph, bool album, bool severalRecords) {
  // The page layouts without their print counterpart: the graph beside the
  // card (202) and the overlay beside the pictures (209).
  std::vector<int> codes = html::LayoutsFor(journal, graph, album, severalRecords);
  std::erase_if(codes, [](int code) { return code == 202 || code == 209; });
  return codes;
}

// Codes not listed here get no graph.
GraphPlace GraphPlaceOf(int code) {
  switch (code) {
    case 101: case 103: case 105: case 108: case 201: case 204: case 208: case 211:
      return GraphPlace::PerRecord;
    case 102: case 106:
      return GraphPlace::AtEndOwn;
    case 203: case 205: case 210:
      return GraphPlace::AtEndOverlay;
    default:
      return GraphPlace::None;
  }
}

PrintJob::PrintJob(TVelmDataModule& dm, html::SelectionGraphs graphs, AlbumReader readAlbum)
    : dm_(dm), graphs_(std::move(graphs)) {
  printFolder_ = dm.WorkFolder + QStringLiteral("/PRINT");
  // Removing the folder first leaves an empty one, with nothing from an earlier job.
  QDir(printFolder_).removeRecursively();
  QDir().mkpath(printFolder_);
  db::Table& selection = dm.TmpLogTable;
  selectionCount_ = selection.RecordCount();
  CreateAlbumTable(album_, dm.WorkFolder, selection);
  albumSerial_ = 1;
  // Without a reader from the caller, entries come from ReadAlbum in the log book folder.
  if (!readAlbum) {
    readAlbum = [folder = dm.LogBookFolder](int id) { return ReadAlbum(id, folder); };
  }
  FillAlbumTableForSelection(album_, selection, readAlbum, albumSerial_);

  // The report is created only after the album table is filled, and receives a pointer to it.
  report_ = std::make_unique<TPrintFormatForm>(selection);
  report_->PrintWorkFolder = printFolder_;
  report_->SelectionCount = selectionCount_;
  report_->SetAlbumTable(&album_);
  report_->SetMeasureUnits(dm.PressureUnit, dm.CapacityUnit, dm.WeightUnit);
}

PrintJob::~PrintJob() {
  // The report goes first, as it holds a pointer to the album table; the master link is cleared
  // before the table closes.
  report_.reset();
  if (album_.Active()) {
    album_.SetMasterSource(nullptr, QString(), QString());
    album_.Close();
  }
  QDir(printFolder_).removeRecursively();
}

void PrintJob::PrepareReport(const PrintChoice& choice) {
  TPrintFormatForm& r = *report_;
  r.SetupPaper(choice.paper, choice.landscape);
  r.LayoutJournalBand();
  // A graph is printed only when it was chosen and graphs exist.
  const bool graph = choice.graph && HasGraphs();
  const GraphPlace place = graph ? GraphPlaceOf(choice.templateCode) : GraphPlace::None;
  r.SetBands(choice.journal, place == GraphPlace::PerRecord, choice.album,
             place == GraphPlace::AtEndOwn || place == GraphPlace::AtEndOverlay);
  r.ResetRunningValues();
  if (place == GraphPlace::PerRecord || place == GraphPlace::AtEndOwn) {
    html::RenderGraphImages(dm_, graphs_, printFolder_, 1);
  } else if (place == GraphPlace::AtEndOverlay) {
    // The overlay case passes 2 instead of 1.
    html::RenderGraphImages(dm_, graphs_, printFolder_, 2);
  }
  // The selection is rewound so the report starts at its first record.
  dm_.TmpLogTable.First();
}

}  // namespace print
