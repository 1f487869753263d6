#pragma once
// Export of journal records: one journal CSV file under a name of the
// user's, or a journal package in a folder, the form another log book's
// Import reads:
//
//   logtable.csv    one 545-byte journal CSV record per exported record, in
//                   export order (created anew)
//   VELM%04d.LOG    byte copy of the record's profile file (types 1, 2)
//   VELM%04d.ALB    the record's album, rebuilt entry by entry: entries are
//                   the new media names (no folder), each record stored under
//                   its new name, a movie's capture name the capture's new
//                   name (type 2, records with an album file)
//   VELM%04d.VID    the copied media: pictures "PIC%04d", movies "MOV%04d",
//                   frame captures "VIDE%04d", each with its source's
//                   extension and the first number (1-9999) free there
//
// N is the record's ID. The first failure ends the export; what was written
// up to then stays. Nothing in the log-book folder is changed. No widgets
// here: the main window's Export dialog and keldoran-tool export run this.
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/Table.h"

class TVelmDataModule;

namespace journal_export {

// The export types, as the dialog's radio group numbers them.
enum Type { kJournalOnly = 0, kWithProfiles = 1, kWithAlbums = 2 };

struct Target {
  int type = kWithAlbums;
  QString csvFile;  // type 0: the file chosen; otherwise "logtable.csv" in folder
  QString folder;   // the package folder (types 1, 2)
};

// A package target: the folder and the CSV file in it.
Target PackageTarget(const QString& folder, int type);

struct Outcome {
  bool ok = true;
  bool refused = false;  // the target lies in the log-book folder; nothing written
  int records = 0;       // records whose CSV record was written
  QString file;          // the file that failed or was refused
  QString reason;        // the system's reason
};

// Positions the data set on the next record to export; false when there
// are no more.
using NextRecord = std::function<bool()>;

// Exports the records `next` visits in `set` (a data set with the journal's
// fields) from the log book in `logBookFolder`.
Outcome ExportRecords(db::DataSet& set, const NextRecord& next, const QString& logBookFolder,
                      const Target& target);

// The data module's journal: the records of `selected` in that order, or
// with `all` every record from the first to the last in the table's current
// order. The table's controls are disabled meanwhile and its current record
// is restored afterwards.
Outcome ExportJournal(TVelmDataModule& dm, const std::vector<db::Bookmark>& selected, bool all,
                      const Target& target);

}  // namespace journal_export
