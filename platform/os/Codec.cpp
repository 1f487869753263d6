/*
 * Converts between Windows-1252 bytes and QString, one character per byte both ways. Only bytes
 * 0x80..0x9F go through kHigh; all others equal their own code point. FromAnsi and AnsiOf read the
 * same table, so any byte survives the round trip.
 */
#include "platform/os/Codec.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace os {
namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned positions,
// which decode to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString FromAnsi(const char* data, qsizetype size) {
  QString out(size, Qt::Uninitialized);
  QChar* dst = out.data();
  for (qsizetype i = 0; i < size; ++i) {
    const auto b = static_cast<unsigned char>(data[i]);
    // A zero entry falls to the else branch, so byte 0x81 becomes U+0081.
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) {
      dst[i] = QChar(kHigh[b - 0x80]);
    } else {
      dst[i] = QChar(static_cast<char16_t>(b));
    }
  }
  return out;
}

namespace {
char AnsiOf(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  // Searches kHigh; a zero entry matches the C1 code point of its own position, which keeps
  // FromAnsi's mapping reversible. Anything else, including each half of a surrogate pair, becomes
  // '?'.
  for (int k = 0; k < 32; ++k) {
    if (kHigh[k] == c || (kHigh[k] == 0 && c == 0x80 + k)) return static_cast<char>(0x80 + k);
  }
  return '?';
}
}  // namespace

QByteArray ToAnsi(const QString& text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  ToAnsiInto(text, out.data(), static_cast<int>(text.size()));
  return out;
}

int ToAnsiInto(const QString& text, char* out, int width) {
  // The count is the smaller of the text length and width, e.g. 5 characters with width 3 write 3
  // bytes.
  const int n = static_cast<int>(std::min<qsizetype>(text.size(), width));
  const QChar* src = text.constData();
  for (int i = 0; i < n; ++i) out[i] = AnsiOf(src[i].unicode());
  return n;
}

QString CutToWidth(const QString& text, int width) {
  // One Windows-1252 byte per character, so the width is a character count.
  return text.size() <= width ? text : text.left(width);
}

QByteArray PathToBytes(const QString& path) { return QFile::encodeName(path); }

QString PathFromBytes(const char* data, qsizetype size) {
  // Being stateless, a sequence cut off at the end counts as an error instead of waiting for more
  // bytes.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString path = utf8.decode(QByteArrayView(data, size));
  if (!utf8.hasError()) return path;
  // A single invalid byte sends the whole path through Windows-1252.
  return FromAnsi(data, size);
}

}  // namespace os
