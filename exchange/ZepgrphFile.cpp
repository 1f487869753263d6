// "ZEPGRPH.COF", the settings file of Orvane for DOS, read only.
//
// Text, lines ended by CR LF (or LF). Only the first 32 lines are read, and
// of each line at most its first 127 characters; a zero byte or a lone CR
// ends a line's text early. Line numbers below count from 0.
//
// | Line          | Content                                                  |
// |---------------|----------------------------------------------------------|
// | 0, 1          | other settings, not used here                            |
// | 2             | in newer files the one-character version "1", "2" or    |
// |               | "3"; then the lists start at line 3, else at line 2      |
// | s .. s+9      | divers 1 to 10 (s is the start line above)              |
// | s+10 .. s+19  | dive places 1 to 10                                      |
// | the rest      | other settings, not used here                            |
//
// The start line s is 3 only when the file has at least 24 lines and line 2
// is exactly one of "1", "2", "3" (nothing around it); otherwise s is 2.
// Each diver and place is trimmed of surrounding blanks; empty ones are
// left out. Texts are Windows-1252.
#include "exchange/ZepgrphFile.h"

#include <QFile>

#include "platform/os/Codec.h"
#include "platform/os/FindFile.h"

namespace predecessor {
namespace {

constexpr int kMaxLines = 32;
constexpr int kLineWidth = 127;
constexpr int kNewStart = 3;
constexpr int kOldStart = 2;
constexpr int kNewFileLines = 24;
constexpr int kEntries = 10;

// One line without its line end, cut to its first 127 characters.
QByteArray CutLine(const char* begin, qsizetype length) {
  if (length > 0 && begin[length - 1] == '\r') --length;
  qsizetype end = 0;
  while (end < length && end < kLineWidth && begin[end] != '\0' && begin[end] != '\r') ++end;
  return QByteArray(begin, end);
}

QStringList Entries(const QList<QByteArray>& lines, int first) {
  QStringList entries;
  for (int i = first; i < first + kEntries && i < lines.size(); ++i) {
    const QString text = os::FromAnsi(lines[i]).trimmed();
    if (!text.isEmpty()) entries << text;
  }
  return entries;
}

}  // namespace

DosLists ParseZepgrph(const QByteArray& data) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  while (start < data.size() && lines.size() < kMaxLines) {
    qsizetype end = data.indexOf('\n', start);
    if (end < 0) end = data.size();
    lines << CutLine(data.constData() + start, end - start);
    start = end + 1;
  }
  const bool newLayout = lines.size() >= kNewFileLines && lines[2].size() == 1 && lines[2][0] >= '1' &&
                         lines[2][0] <= '3';
  const int s = newLayout ? kNewStart : kOldStart;
  return DosLists{Entries(lines, s), Entries(lines, s + kEntries)};
}

std::optional<DosLists> ReadZepgrph(const QString& folder) {
  const QString path = os::FindFileNoCase(folder, QStringLiteral("ZEPGRPH.COF"));
  if (path.isEmpty()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // 32 lines of 127 characters and their line ends fit well within this;
  // longer lines are cut, so a line's end may lie further on.
  constexpr qint64 kEnough = 1 << 20;
  const QByteArray data = file.read(kEnough);
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return ParseZepgrph(data);
}

}  // namespace predecessor
