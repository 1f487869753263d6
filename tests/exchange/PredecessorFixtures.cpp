/*
 * Builds, byte by byte, the catalogue and dive files of the two predecessor programs so the import
 * tests have real input. BinaryDive fills a fixed 493-byte header through the Field helper and
 * then appends 4-byte depth and water samples. TextDive writes the same values as 28 header lines
 * plus one line per sample. The two catalogue builders write the name lists an import starts from,
 * and Put stores any of these byte arrays in a folder. Only Put touches the disk.
 */
#include "tests/exchange/PredecessorFixtures.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace test::orvane {
namespace {

// Writes `text` at `offset`, filled up to `length` with `pad`, followed by
// the separator byte.
void Field(QByteArray& out, int offset, int length, const std::string& text, char pad, char separator) {
  // Text longer than the field is cut to length bytes, and shorter text is padded: "Ann" in a
  // 20-byte field leaves 17 pad bytes. The separator goes one past the field, at offset+length, so
  // each next field starts at least one byte later.
  for (int i = 0; i < length; ++i)
    out[offset + i] = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : pad;
  out[offset + length] = separator;
}

std::string CountText(const std::string& given, std::size_t n) {
  // An empty override means the real count: with four depth samples and an empty a, the field gets
  // "4".
  return given.empty() ? std::to_string(n) : given;
}

}  // namespace

QByteArray BinaryDive(const DiveSpec& d) {
  // Every byte starts as the separator, so bytes that no field covers, such as index 1, keep it.
  QByteArray out(493, d.separator);
  const auto field = [&](int offset, int length, const std::string& text) {
    Field(out, offset, length, text, d.pad, d.separator);
  };
  out[0] = d.unit;
  out[1] = d.separator;
  field(2, 4, d.year);
  field(7, 2, d.month);
  field(10, 2, d.day);
  // Bytes 13 and 14 hold only pad. The matching text line in TextDive is "0".
  field(13, 2, "");
  field(16, 1, d.number);
  field(18, 20, d.diver);
  field(39, 20, d.buddy);
  field(60, 20, d.place);
  field(81, 8, d.weather);
  field(90, 200, d.memo);
  field(291, 8, d.temperature);
  // The time groups sit 3 bytes apart. Entry uses 300, 303 and 306, surface uses 309 to 315, rest
  // fills 318 and 321 in between, and dive uses 324 to 330.
  for (int i = 0; i < 3; ++i) {
    field(300 + 3 * i, 2, d.entry[static_cast<std::size_t>(i)]);
    field(309 + 3 * i, 2, d.surface[static_cast<std::size_t>(i)]);
    field(324 + 3 * i, 2, d.dive[static_cast<std::size_t>(i)]);
  }
  field(318, 2, d.rest[0]);
  field(321, 2, d.rest[1]);
  field(333, 3, d.aveDepth);
  field(337, 3, d.maxDepth);
  field(341, 3, d.aveWater);
  field(345, 3, d.minWater);
  // Each article and content pair spans 34 bytes (12, separator, 20, separator). The fourth pair
  // ends with its separator at 484, just before the counts.
  for (int i = 0; i < 4; ++i) {
    field(349 + 34 * i, 12, d.article[static_cast<std::size_t>(i)]);
    field(362 + 34 * i, 20, d.content[static_cast<std::size_t>(i)]);
  }
  field(485, 4, CountText(d.a, d.depth.size()));
  field(490, 2, CountText(d.b, d.water.size()));
  // The last field, 2 bytes at 490 plus its separator at 492, ends exactly on the 493rd byte.
  if (out.size() != 493) throw std::logic_error("binary dive header is not 493 bytes");
  // Depth samples come first and water samples follow with no marker between them. Only the counts
  // at 485 and 490 tell where each run ends.
  for (const auto* section : {&d.depth, &d.water}) {
    for (const std::string& s : *section) {
      QByteArray sample(4, d.separator);
      Field(sample, 0, 3, s, d.pad, d.separator);
      out += sample;
    }
  }
  return out;
}

QByteArray TextDive(const DiveSpec& d, const char* eol) {
  // Articles and contents get no line, so a text dive carries none.
  std::vector<std::string> lines = {d.year, d.month, d.day, "0", d.number, d.diver, d.buddy, d.place,
                                    d.weather, d.memo, d.temperature};
  for (const std::string& v : d.entry) lines.push_back(v);
  for (const std::string& v : d.surface) lines.push_back(v);
  for (const std::string& v : d.rest) lines.push_back(v);
  for (const std::string& v : d.dive) lines.push_back(v);
  for (const std::string* v : {&d.aveDepth, &d.maxDepth, &d.aveWater, &d.minWater}) lines.push_back(*v);
  lines.push_back(CountText(d.a, d.depth.size()));
  lines.push_back(CountText(d.b, d.water.size()));
  // 11 fixed lines, 3 entry, 3 surface, 2 rest, 3 dive, 4 depth and water values and 2 counts make
  // 28.
  if (lines.size() != 28) throw std::logic_error("text dive header is not 28 lines");
  lines.insert(lines.end(), d.depth.begin(), d.depth.end());
  lines.insert(lines.end(), d.water.begin(), d.water.end());
  QByteArray out;
  for (const std::string& line : lines) {
    out += QByteArray::fromStdString(line);
    out += eol;
  }
  return out;
}

QByteArray WindowsCatalogue(const std::vector<std::string>& names, const std::string& count) {
  QByteArray out(16, '\0');
  const std::string n = CountText(count, names.size());
  // At most seven characters of the count are written, and the rest of the 16 bytes stay zero.
  for (std::size_t i = 0; i < n.size() && i < 7; ++i) out[static_cast<qsizetype>(i)] = n[i];
  for (const std::string& name : names) {
    QByteArray entry(226, '\0');
    // Bytes 214 to 225 of the entry take at most 12 characters of the name, and the remaining
    // bytes stay zero.
    for (std::size_t i = 0; i < name.size() && i < 12; ++i) entry[static_cast<qsizetype>(214 + i)] = name[i];
    out += entry;
  }
  return out;
}

QByteArray DosCatalogue(const std::vector<std::string>& names, const std::string& count) {
  QByteArray out = QByteArray::fromStdString(CountText(count, names.size())) + "\r\n";
  out += "Orvane for DOS dive catalogue\r\n";
  int i = 0;
  for (const std::string& name : names) {
    // 67 characters of the old program's own columns, then the name.
    QByteArray line = QByteArray("2001/05/13 dive ") + QByteArray::number(++i);
    // leftJustified pads to 67 and does not truncate. The numbered text is far shorter, so the
    // name always starts at index 67.
    line = line.leftJustified(67, ' ');
    out += line + QByteArray::fromStdString(name) + "  \r\n";
  }
  return out;
}

void Put(const QString& folder, const QString& name, const QByteArray& bytes) {
  // Missing parent folders are made first. Truncate makes a second Put of the same name replace
  // the file, and a short write throws like a failed open.
  QDir().mkpath(folder);
  QFile f(QDir(folder).filePath(name));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write fixture " + name.toStdString());
}

}  // namespace test::orvane
