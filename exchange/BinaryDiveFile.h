#pragma once
// The binary dive file of Orvane for Windows ("*.DAT"): a 493-byte dive
// header, then A + B samples of 4 bytes each (3 decimal digits and one
// byte not used), first the A depth samples, then the B water temperature
// samples.
//
// The header; every field is text and is followed by one byte not used:
//
//   offset         length   content
//   0              1        unit letter: "M" metres and degrees Celsius,
//                           "F" feet and degrees Fahrenheit; any other
//                           letter: not a dive file we take
//   2              4        year
//   7              2        month
//   10             2        day
//   13             2        not used
//   16             1        dive number of the day
//   18             20       diver
//   39             20       buddy
//   60             20       dive place
//   81             8        weather
//   90             200      memo
//   291            8        air temperature
//   300, 303, 306  2 each   entry hour, minute, second
//   309, 312, 315  2 each   surfacing hour, minute, second
//   318, 321       2 each   rest hours, minutes
//   324, 327, 330  2 each   dive hours, minutes, seconds
//   333            3        average depth
//   337            3        maximum depth
//   341            3        average water temperature
//   345            3        minimum water temperature
//   349, 383, 417, 451  12 each  user article 1 to 4
//   362, 396, 430, 464  20 each  content of user article 1 to 4
//   485            4        A, the number of depth samples (decimal)
//   490            2        B, the number of water temperature samples
//
// Depths and temperatures are in tenths (metres) or whole units (feet): the
// 3-digit text 235 is 23.5 m. A text field ends at its first zero byte.
#include <QByteArray>
#include <optional>

#include "exchange/PredecessorDive.h"

namespace predecessor {

inline constexpr int kBinaryHeaderSize = 493;
inline constexpr int kBinarySampleSize = 4;
// The most bytes a binary dive file can use: A has 4 digits, B 2.
inline constexpr int kBinaryFileLimit = kBinaryHeaderSize + (9999 + 99) * kBinarySampleSize;

// The dive in `bytes`; nothing when the header is cut short or the unit
// letter is neither "M" nor "F". A file shorter than its A + B samples
// gives the samples it holds whole. A sample whose three characters are
// not three digits is written as its number ("%03d"), so that a blank or
// a line break in the file cannot end a section of the profile early.
std::optional<Dive> ReadBinaryDive(const QByteArray& bytes);

}  // namespace predecessor
