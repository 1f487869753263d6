#pragma once
// The catalogue of Orvane for DOS, "BSKHGM.CCC" (text):
//
//   line 1        the number of dives N (blanks around it allowed)
//   line 2        not used
//   next N lines  one dive each: its text dive file named from the 68th
//                 character of the line on, blanks around it removed
//
// Lines end with LF or CR LF. A line shorter than 68 characters names no
// file. Every DOS dive file is a text dive file (TextDiveFile.h).
#include <QByteArray>
#include <vector>

namespace predecessor {

inline constexpr int kDosNameColumn = 67;  // the 68th character, from 0

struct DosCatalogue {
  int count = 0;  // N as line 1 states it
  // The names of the dive lines the file holds, at most N (and none when
  // N is not above 0); empty for a line that names no file.
  std::vector<QByteArray> names;
};

// Any bytes.
DosCatalogue ReadDosCatalogue(const QByteArray& bytes);

}  // namespace predecessor
