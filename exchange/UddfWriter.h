#pragma once
// Journal records written out as one UDDF 3.2 file, for other dive-log
// programs. No widgets here: the main window's command and keldoran-tool
// call this.
#include <vector>

#include <QString>
#include <QStringList>

#include "exchange/UddfUnits.h"
#include "store/JournalRecord.h"

class QIODevice;
namespace db {
class Table;
struct Bookmark;
}

namespace uddf {

struct ExportResult {
  int dives = 0;        // dives written
  QStringList skipped;  // records left out (no date), named
  QString error;        // why the file could not be written; empty when it was
  bool Ok() const { return error.isEmpty(); }
};

// Streams `records` to `out` (open for writing); each record's profile file
// is read from `logBookFolder` while its dive is written, so memory does not
// grow with the samples.
ExportResult WriteUddf(QIODevice& out, const std::vector<JournalRecord>& records,
                       const QString& logBookFolder, const UnitTexts& units);

// The same into the file at `path`, written completely before it replaces
// an existing file.
ExportResult ExportUddfFile(const QString& path, const std::vector<JournalRecord>& records,
                            const QString& logBookFolder, const UnitTexts& units);

// The records of `table` (open) in its current order, or those whose IDs
// are in `ids` in the order of `ids` (a repeated ID once); IDs the journal
// does not hold go to `missing`. The cursor stays where it was.
std::vector<JournalRecord> AllRecords(db::Table& table);
std::vector<JournalRecord> RecordsWithIds(db::Table& table, const std::vector<int>& ids,
                                          std::vector<int>* missing = nullptr);
// The same choice from records already read.
std::vector<JournalRecord> PickRecords(const std::vector<JournalRecord>& all, const std::vector<int>& ids,
                                       std::vector<int>* missing = nullptr);
// The records at `marks` (the grid's selection), in that order; marks of
// records deleted meanwhile are passed over.
std::vector<JournalRecord> RecordsAt(db::Table& table, const std::vector<db::Bookmark>& marks);

}  // namespace uddf
