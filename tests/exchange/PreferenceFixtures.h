#pragma once
// The predecessors' preference files, written from their byte layouts
// (exchange/PredecessorRecordList.cpp, exchange/ZepgrphFile.cpp).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fixtures {

// Fixed-length records: each text in Windows-1252, blank-padded to
// `recordLength` - 1 bytes, then one zero byte.
QByteArray RecordList(const QStringList& texts, int recordLength);

// "ZEPGRPH.COF" with CR LF line ends: two setting lines, the version line
// ("2") when `withVersion`, ten diver lines, ten place lines (missing ones
// blank), then setting lines until the file has `lines` lines (at least
// the lines above).
QByteArray Zepgrph(const QStringList& divers, const QStringList& places, bool withVersion, int lines = 26);

// A Windows predecessor's folder: the five list files, each written only
// when its list is not empty.
struct WindowsPreferences {
  QStringList articles;  // "USERSET.LST"
  QStringList common;    // "USERSEL.LST"
  QStringList defaults;  // "USERDRF.LST"
  QStringList divers;    // "DIVER.LST"
  QStringList places;    // "LOCA.LST"
};
void WriteWindowsPreferences(const QString& folder, const WindowsPreferences& p);

}  // namespace fixtures
