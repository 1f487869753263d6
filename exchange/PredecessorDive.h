#pragma once
// One dive of the predecessor programs as their dive files hold it: the
// header's texts exactly as read (single-byte Windows-1252, not yet
// converted), and the sample texts as they go into the profile file. The
// readers (BinaryDiveFile, TextDiveFile) fill it; the log import turns it
// into a journal record and a profile file.
#include <QByteArray>
#include <array>
#include <vector>

namespace predecessor {

struct DiveHeader {
  char unit = 'M';  // 'M' metres and degrees Celsius, 'F' feet and Fahrenheit
  QByteArray year, month, day;
  QByteArray number;  // dive number of the day, one character
  QByteArray diver, buddy, place, weather, memo, temperature;
  std::array<QByteArray, 3> entry;    // hour, minute, second
  std::array<QByteArray, 3> surface;  // hour, minute, second
  std::array<QByteArray, 2> rest;     // hours, minutes
  std::array<QByteArray, 3> dive;     // hours, minutes, seconds
  QByteArray aveDepth, maxDepth, aveWater, minWater;  // three characters each
  std::array<QByteArray, 4> article;  // user article names
  std::array<QByteArray, 4> content;  // their contents
};

struct Dive {
  DiveHeader header;
  std::vector<QByteArray> depth;  // one line of the profile file each
  std::vector<QByteArray> water;
};

// The leading decimal number of `text` as C's atoi reads it: blanks first,
// an optional sign, then digits; 0 when there are none. Values beyond the
// int range are held at its ends.
int LeadingNumber(const QByteArray& text);

// Where the readers stop: at most this many bytes of one line of a text
// file are taken, the rest of the line is passed over (the predecessors
// read lines through a 1024-byte buffer).
inline constexpr int kLineBuffer = 1024;

}  // namespace predecessor
