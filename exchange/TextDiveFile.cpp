/*
 * Reads a predecessor's text dive file into a Dive. The unit comes from the file name, and each of
 * the first 28 lines fills one header field, cut to that field's length. The lines after the
 * header become depth samples and then water samples, as many as the two counts on the last header
 * line allow. A first line whose year reads as zero, or an input with no lines, gives no dive.
 */
#include "exchange/TextDiveFile.h"

#include <algorithm>

namespace predecessor {

char TextDiveUnit(const QByteArray& fileName) {
  const QByteArray name = fileName.trimmed();
  const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  const QByteArray last = name.mid(slash + 1);
  // Only a last path part starting with 'M' is metric; "LOG\M0101" gives 'M', while an empty or
  // any other name gives 'F'.
  return !last.isEmpty() && last[0] == 'M' ? 'M' : 'F';
}

std::optional<Dive> ReadTextDive(const QByteArray& bytes, const QByteArray& fileName) {
  Dive dive;
  DiveHeader& h = dive.header;
  h.unit = TextDiveUnit(fileName);
  // Line n (from 1) of the header and the field it fills, with its length.
  struct Slot {
    QByteArray* field;
    int length;
  };
  // a and b hold the last header line's depth and water counts.
  QByteArray unused, a, b;
  const Slot fieldsOf[] = {
      {&h.year, 4},        {&h.month, 2},       {&h.day, 2},         {&unused, 2},
      {&h.number, 1},      {&h.diver, 20},      {&h.buddy, 20},      {&h.place, 20},
      {&h.weather, 8},     {&h.memo, 200},      {&h.temperature, 8}, {&h.entry[0], 2},
      {&h.entry[1], 2},    {&h.entry[2], 2},    {&h.surface[0], 2},  {&h.surface[1], 2},
      {&h.surface[2], 2},  {&h.rest[0], 2},     {&h.rest[1], 2},     {&h.dive[0], 2},
      {&h.dive[1], 2},     {&h.dive[2], 2},     {&h.aveDepth, 3},    {&h.maxDepth, 3},
      {&h.aveWater, 3},    {&h.minWater, 3},    {&a, 4},             {&b, 2},
  };
  constexpr int kHeaderLines = static_cast<int>(sizeof fieldsOf / sizeof fieldsOf[0]);
  int lineNo = 0;
  qsizetype depthCount = 0, waterCount = 0;
  bool skip = false;
  ForEachLine(bytes, [&](const QByteArray& line) {
    if (lineNo < kHeaderLines) {
      const Slot& s = fieldsOf[lineNo];
      *s.field = line.left(s.length);
      if (lineNo == 0 && LeadingNumber(h.year) == 0) {
        skip = true;
        return false;
      }
      if (lineNo == kHeaderLines - 1) {
        // A negative count becomes 0, so that kind gets no samples.
        depthCount = std::max(0, LeadingNumber(a));
        waterCount = std::max(0, LeadingNumber(b));
      }
      ++lineNo;
      return true;
    }
    // Depth is filled first; water takes lines once depthCount samples are held.
    std::vector<QByteArray>& samples =
        static_cast<qsizetype>(dive.depth.size()) < depthCount ? dive.depth : dive.water;
    if (&samples == &dive.water && static_cast<qsizetype>(dive.water.size()) >= waterCount) return false;
    samples.push_back(QByteArray::number(LeadingNumber(line)));
    return true;
  });
  if (skip || lineNo == 0) return std::nullopt;
  h.dive[2] = "00";
  return dive;
}

}  // namespace predecessor
