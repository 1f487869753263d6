// The list files of Orvane for Windows, read only.
//
// Every file is a sequence of fixed-length records and nothing else (no
// header, no count):
//
// | File          | Record | Text   | Content                                  |
// |---------------|--------|--------|------------------------------------------|
// | "USERSET.LST" | 13     | 0..11  | user article names                       |
// | "USERSEL.LST" | 21     | 0..19  | common contents                          |
// | "USERDRF.LST" | 13     | 0..11  | default article of slots 1 to 4 (the     |
// |               |        |        | first four records; more are ignored)    |
// | "DIVER.LST"   | 21     | 0..19  | divers                                   |
// | "LOCA.LST"    | 21     | 0..19  | dive places                              |
//
// Record layout (n = record length):
//
// | Offset | Length | Content                                               |
// |--------|--------|-------------------------------------------------------|
// | 0      | n - 1  | text, Windows-1252, padded with blanks (0x20) at the   |
// |        |        | end; a zero byte, if any, ends the text early (so does |
// |        |        | a CR or LF, which no list line of ours could hold)     |
// | n - 1  | 1      | not used (the old program's terminating zero)          |
//
// Trailing blanks are removed; an all-blank text is empty. A last record
// shorter than n bytes is not a record. The files of this program that
// carry the same names ("DIVER.LST", "LOCA.LST") are line-based text and
// are not read here.
#include "exchange/PredecessorRecordList.h"

#include <QFile>

#include "platform/os/Codec.h"
#include "platform/os/FindFile.h"

namespace predecessor {

QStringList ParseRecordList(const QByteArray& data, int recordLength, int maxRecords) {
  QStringList texts;
  if (recordLength < 2) return texts;
  const qsizetype records = data.size() / recordLength;
  for (qsizetype r = 0; r < records; ++r) {
    if (maxRecords > 0 && texts.size() >= maxRecords) break;
    const char* text = data.constData() + r * recordLength;
    qsizetype length = 0;
    const qsizetype width = recordLength - 1;
    while (length < width && text[length] != '\0' && text[length] != '\r' && text[length] != '\n') ++length;
    while (length > 0 && text[length - 1] == ' ') --length;
    texts << os::FromAnsi(text, length);
  }
  return texts;
}

std::optional<QStringList> ReadRecordList(const QString& folder, const QString& name, int recordLength,
                                          int maxRecords) {
  const QString path = os::FindFileNoCase(folder, name);
  if (path.isEmpty()) return QStringList();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // A slot file is read no further than its four records.
  QByteArray data;
  if (maxRecords > 0) {
    data = file.read(static_cast<qint64>(maxRecords) * recordLength);
  } else {
    data = file.readAll();
  }
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return ParseRecordList(data, recordLength, maxRecords);
}

}  // namespace predecessor
