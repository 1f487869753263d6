#pragma once
// The log-data conversion's own parts, beside the shared operations of
// Predecessor.h: the caption its messages carry, the import with the
// window its messages belong to, and the conversion of one dive into a
// journal record and a profile file.
#include <QByteArray>
#include <QString>

#include "exchange/Predecessor.h"
#include "exchange/PredecessorDive.h"
#include "store/JournalRecord.h"

class QWidget;

namespace predecessor {

// Strings 180/181, "(", 211, ")": "Data exchange from Orvane for
// Windows(Conversion of log data)".
QString LogCaption(Kind kind);

// ImportLog with the messages about one dive file (2010) and the closing
// message (1525) owned by `owner`, the folder dialog.
//
// The temporary journal is used as the conversion command left it
// (prepared and emptied when the command started); when it is not open it
// is prepared, emptied and opened first. Each dive gets the next free
// number (one the journal holds already is passed over), its profile file
// is written and its record staged; at the end the staged records join
// the journal and logtable.csv is written. On failure the staged records
// stay staged and their profile files stay in the log-book folder.
LogResult ImportLog(TVelmDataModule& dataModule, const QString& folder, Kind kind, QWidget* owner);

// The journal record of `header` with the number `id` (fields cut to their
// widths; a date or time that is not one stays empty).
JournalRecord RecordOf(const DiveHeader& header, int id);
// The profile file of `dive`: header line, samples, CR LF line ends.
QByteArray ProfileText(const Dive& dive);
// A metric 3-digit text in tenths as "v / 10 . v mod 10" ("235" gives
// "23.5", "005" gives "0.5", "-05" gives "-0.5"); an empty text when it
// is not a number.
QString MetricText(const QByteArray& tenths);

}  // namespace predecessor
