/*
 * Turns the bytes of one binary dive file into a Dive: Field cuts header fields out at fixed
 * offsets and stops at the length or at the first zero byte, then the depth samples and the water
 * samples are read in file order, each made three characters long by SampleText.
 */
#include "exchange/BinaryDiveFile.h"

#include <algorithm>
#include <cstdio>

namespace predecessor {
namespace {

// The text of the field at `offset`, `length` bytes at most, ending at
// its first zero byte.
QByteArray Field(const QByteArray& bytes, int offset, int length) {
  // ReadBinaryDive calls this only after it has checked that the 493-byte header is present, and
  // every offset plus length it passes ends inside that header.
  const char* p = bytes.constData() + offset;
  int n = 0;
  while (n < length && p[n] != '\0') ++n;
  return QByteArray(p, n);
}

QByteArray SampleText(const char* p) {
  // Three ASCII digits are kept as they are; anything else goes through LeadingNumber and is
  // printed zero-padded, so a value of 5 becomes 005.
  const bool digits = std::all_of(p, p + 3, [](char c) { return c >= '0' && c <= '9'; });
  if (digits) return QByteArray(p, 3);
  char text[16];
  std::snprintf(text, sizeof text, "%03d", LeadingNumber(QByteArray(p, 3)));
  return QByteArray(text);
}

}  // namespace

std::optional<Dive> ReadBinaryDive(const QByteArray& bytes) {
  if (bytes.size() < kBinaryHeaderSize) return std::nullopt;
  const char unit = bytes[0];
  if (unit != 'M' && unit != 'F') return std::nullopt;
  Dive dive;
  DiveHeader& h = dive.header;
  h.unit = unit;
  h.year = Field(bytes, 2, 4);
  h.month = Field(bytes, 7, 2);
  h.day = Field(bytes, 10, 2);
  h.number = Field(bytes, 16, 1);
  h.diver = Field(bytes, 18, 20);
  h.buddy = Field(bytes, 39, 20);
  h.place = Field(bytes, 60, 20);
  h.weather = Field(bytes, 81, 8);
  h.memo = Field(bytes, 90, 200);
  h.temperature = Field(bytes, 291, 8);
  for (int i = 0; i < 3; ++i) {
    h.entry[static_cast<std::size_t>(i)] = Field(bytes, 300 + 3 * i, 2);
    h.surface[static_cast<std::size_t>(i)] = Field(bytes, 309 + 3 * i, 2);
    h.dive[static_cast<std::size_t>(i)] = Field(bytes, 324 + 3 * i, 2);
  }
  h.rest[0] = Field(bytes, 318, 2);
  h.rest[1] = Field(bytes, 321, 2);
  h.aveDepth = Field(bytes, 333, 3);
  h.maxDepth = Field(bytes, 337, 3);
  h.aveWater = Field(bytes, 341, 3);
  h.minWater = Field(bytes, 345, 3);
  for (int i = 0; i < 4; ++i) {
    h.article[static_cast<std::size_t>(i)] = Field(bytes, 349 + 34 * i, 12);
    h.content[static_cast<std::size_t>(i)] = Field(bytes, 362 + 34 * i, 20);
  }
  // Only whole 4-byte samples are counted, then A is clamped to [0, whole] and B to what remains:
  // with 40 sample bytes, A of 12 and B of 3 give a = 10 and b = 0.
  const qsizetype whole = (bytes.size() - kBinaryHeaderSize) / kBinarySampleSize;
  const qsizetype a = std::min<qsizetype>(std::max(0, LeadingNumber(bytes.mid(485, 4))), whole);
  const qsizetype b = std::min<qsizetype>(std::max(0, LeadingNumber(bytes.mid(490, 2))), whole - a);
  const char* sample = bytes.constData() + kBinaryHeaderSize;
  dive.depth.reserve(static_cast<std::size_t>(a));
  for (qsizetype i = 0; i < a; ++i, sample += kBinarySampleSize) dive.depth.push_back(SampleText(sample));
  dive.water.reserve(static_cast<std::size_t>(b));
  for (qsizetype i = 0; i < b; ++i, sample += kBinarySampleSize) dive.water.push_back(SampleText(sample));
  return dive;
}

}  // namespace predecessor
