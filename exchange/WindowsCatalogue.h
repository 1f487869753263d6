#pragma once
// The catalogue of Orvane for Windows, "BSKWGM.CCC" (binary):
//
//   offset  length  content
//   0       7       number of dives, decimal text (its leading number counts)
//   7       9       not used
//   16      226     one entry per dive, until the end of the file; a last
//                   entry shorter than 226 bytes is ignored
//
// An entry:
//   0       214     not used
//   214     12      dive file name, the rest of the 12 bytes zero
//
// The name is relative to the catalogue's folder. Its third character from
// the end (the first letter of a three-letter extension) selects the dive
// file's format: "h" or "H" a text dive file ("*.HDV"), anything else a
// binary dive file ("*.DAT").
#include <QByteArray>
#include <vector>

namespace predecessor {

inline constexpr int kWindowsCatalogueHeader = 16;
inline constexpr int kWindowsCatalogueEntry = 226;
inline constexpr int kWindowsEntryName = 214;
inline constexpr int kWindowsNameLength = 12;

struct WindowsCatalogue {
  int count = 0;  // the number of dives the header states
  std::vector<QByteArray> names;  // one per whole entry, empty for an empty name
};

// Any bytes; a file shorter than its header has no entries.
WindowsCatalogue ReadWindowsCatalogue(const QByteArray& bytes);

// True when the dive file `name` is a text dive file.
bool IsTextDiveName(const QByteArray& name);

}  // namespace predecessor
