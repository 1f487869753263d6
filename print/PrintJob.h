#pragma once
// One print of the selection table: what the print dialog prepares when it
// opens (the print work folder, "ALBUM3.DB", the report) and what it does
// before each print or preview (paper, bands, graph images). The dialog
// and keldoran-tool print both run through it; nothing here needs a
// display.
#include <QString>
#include <memory>
#include <vector>

#include "html/SelectionGraphs.h"
#include "print/AlbumTable.h"
#include "platform/db/Table.h"
#include "print/Printformat.h"
#include "store/DiveProfile.h"

class TVelmDataModule;

namespace print {

// The layouts offered for the ticked parts, the preselected one first.
std::vector<int> PrintLayoutsFor(bool journal, bool graph, bool album, bool severalRecords);

// Which graph a layout prints: per record, or once at the end (the
// record's own graph for one record, else the overlay).
enum class GraphPlace { None, PerRecord, AtEndOwn, AtEndOverlay };
GraphPlace GraphPlaceOf(int templateCode);

struct PrintChoice {
  int templateCode = 0;
  bool journal = true;
  bool graph = true;
  bool album = true;
  Paper paper = Paper::A4;
  bool landscape = false;
};

class PrintJob {
 public:
  // `graphs`: the graph preparation of the selection (result -10: no
  // graph). The selection table of `dm` must be open. Albums are read from
  // the log book unless `readAlbum` is given.
  PrintJob(TVelmDataModule& dm, html::SelectionGraphs graphs, AlbumReader readAlbum = {});
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // "WORK/PRINT": the graph images of this print.
  QString PrintWorkFolder() const { return printFolder_; }
  int SelectionCount() const { return selectionCount_; }
  bool HasGraphs() const { return graphs_.result != store::kNoProfile; }

  // Paper, journal card, bands and running values for `choice`; draws the
  // graph images the layout needs when they are not there yet.
  void PrepareReport(const PrintChoice& choice);
  // The pages as laid out by the last PrepareReport.
  std::vector<report::Page> Pages() { return report_->Run(); }
  const report::PageSetup& Page() const { return report_->QuickRep.page; }

  TPrintFormatForm& Report() { return *report_; }
  db::Table& AlbumTable() { return album_; }

 private:
  TVelmDataModule& dm_;
  html::SelectionGraphs graphs_;
  QString printFolder_;
  int selectionCount_ = 0;
  db::Table album_;
  int albumSerial_ = 1;
  std::unique_ptr<TPrintFormatForm> report_;
};

}  // namespace print
