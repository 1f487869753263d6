#pragma once
// Files of the two predecessor programs, made at test time from their byte
// layouts: the Windows catalogue "BSKWGM.CCC", binary dive files ("*.DAT"),
// text dive files ("*.HDV" and the DOS ones) and the DOS catalogue
// "BSKHGM.CCC". Written from the layouts alone, independent of the readers.
#include <QByteArray>
#include <QString>
#include <array>
#include <string>
#include <vector>

namespace test::orvane {

// One dive as its file states it; every value is the text the file holds.
struct DiveSpec {
  char unit = 'M';
  std::string year = "2001", month = "05", day = "13", number = "1";
  std::string diver = "Ann Lee", buddy = "Bob Roe", place = "Blue Hole", weather = "Sunny";
  std::string memo = "Turtles at the wall";
  std::string temperature = "28";
  std::array<std::string, 3> entry = {"10", "02", "00"};
  std::array<std::string, 3> surface = {"10", "45", "30"};
  std::array<std::string, 2> rest = {"01", "20"};
  std::array<std::string, 3> dive = {"00", "43", "30"};
  std::string aveDepth = "120", maxDepth = "235", aveWater = "205", minWater = "198";
  std::array<std::string, 4> article = {"Camera", "", "", ""};
  std::array<std::string, 4> content = {"Nikonos V", "", "", ""};
  std::vector<std::string> depth = {"012", "045", "235", "080"};
  std::vector<std::string> water = {"205"};
  // A and B as written; empty: the numbers of samples above.
  std::string a, b;
  // Binary files: the byte after each field, and the filling of a field
  // whose text is shorter than its length.
  char separator = '\0';
  char pad = '\0';
};

// 493-byte header, then the samples of 4 bytes (3 characters and the
// separator).
QByteArray BinaryDive(const DiveSpec& dive);
// The 28 header lines and the sample lines, ended by `eol`.
QByteArray TextDive(const DiveSpec& dive, const char* eol = "\r\n");

// "BSKWGM.CCC": the number of dives (default: the names' count) in the
// 16-byte header, then one 226-byte entry per name.
QByteArray WindowsCatalogue(const std::vector<std::string>& names, const std::string& count = {});
// "BSKHGM.CCC": N, a title line, one line per name with the name from the
// 68th character on.
QByteArray DosCatalogue(const std::vector<std::string>& names, const std::string& count = {});

// Writes `bytes` to `folder`/`name`, making the folder.
void Put(const QString& folder, const QString& name, const QByteArray& bytes);

}  // namespace test::orvane
