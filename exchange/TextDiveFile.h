#pragma once
// The text dive file of both predecessors ("*.HDV" of Orvane for Windows,
// every dive file of Orvane for DOS): one value per line, each line taken
// without its surrounding blanks and cut to its field's length.
//
//   line        content (length)
//   1           year (4); 0 or not a number: not a dive we take
//   2           month (2)
//   3           day (2)
//   4           not used
//   5           dive number of the day (1)
//   6, 7, 8     diver, buddy, dive place (20 each)
//   9           weather (8)
//   10          memo (200)
//   11          air temperature (8)
//   12 to 14    entry hour, minute, second (2 each)
//   15 to 17    surfacing hour, minute, second
//   18, 19      rest hours, minutes
//   20 to 22    dive hours, minutes, seconds (the seconds are not kept:
//               they read "00")
//   23 to 26    average depth, maximum depth, average water temperature,
//               minimum water temperature (3 each)
//   27          A, the number of depth samples (4)
//   28          B, the number of water temperature samples (2)
//   next A      depth samples, one decimal integer per line
//   next B      water temperature samples
//
// The unit comes from the file's name: "M" (upper case) as its first
// character means metres and degrees Celsius, anything else feet and
// degrees Fahrenheit. These files carry no user articles.
//
// Lines end with LF or CR LF. A line is read through a 1024-byte buffer:
// what lies beyond its first 1023 bytes is passed over, so a long memo
// does not shift the lines after it. A line ends at a zero byte as well.
#include <QByteArray>
#include <cstring>
#include <algorithm>
#include <optional>

#include "exchange/PredecessorDive.h"

namespace predecessor {

// The most bytes a text dive file can use: 28 header lines, at most 9999
// and 99 sample lines, each read through the buffer.
inline constexpr qint64 kTextFileLimit = static_cast<qint64>(28 + 9999 + 99) * kLineBuffer * 2;

// The unit letter of a text dive file named `fileName` (its last path part
// counts).
char TextDiveUnit(const QByteArray& fileName);

// The dive in `bytes`; nothing when line 1 is 0 or not a number. Lines the
// file does not have leave their fields empty; samples stop where the file
// ends. Each sample is written as its decimal integer (a line that is not
// a number as 0).
std::optional<Dive> ReadTextDive(const QByteArray& bytes, const QByteArray& fileName);

// The lines of a text file as the predecessors read them: at most
// kLineBuffer - 1 bytes each (cut at a zero byte), surrounding blanks
// removed. Calls `line` for each until it returns false or the text ends.
template <typename F>
void ForEachLine(const QByteArray& bytes, F&& line) {
  qsizetype at = 0;
  const qsizetype size = bytes.size();
  while (at < size) {
    qsizetype end = bytes.indexOf('\n', at);
    if (end < 0) end = size;
    qsizetype length = std::min<qsizetype>(end - at, kLineBuffer - 1);
    // A zero byte ends the line too; looked for in this line only.
    if (const void* zero = std::memchr(bytes.constData() + at, 0, static_cast<std::size_t>(length))) {
      length = static_cast<const char*>(zero) - (bytes.constData() + at);
    }
    const bool more = line(bytes.mid(at, length).trimmed());
    if (!more) return;
    at = end + 1;
  }
}

}  // namespace predecessor
