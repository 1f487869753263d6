/*
 * Splits the catalogue's bytes into the dive count stated in its header and the file name held in
 * each whole entry. It also tells from a file name whether the dive file it names is a text file.
 */
#include "exchange/WindowsCatalogue.h"

#include "exchange/PredecessorDive.h"

namespace predecessor {

WindowsCatalogue ReadWindowsCatalogue(const QByteArray& bytes) {
  WindowsCatalogue catalogue;
  // The count is read even when the data is shorter than the header, so a short file still reports
  // the number stated in its first bytes.
  catalogue.count = LeadingNumber(bytes.left(7));
  if (bytes.size() < kWindowsCatalogueHeader) return catalogue;
  // Integer division drops a trailing partial entry. For example, 16 + 2 × 226 + 100 bytes gives 2
  // entries.
  const qsizetype entries = (bytes.size() - kWindowsCatalogueHeader) / kWindowsCatalogueEntry;
  catalogue.names.reserve(static_cast<std::size_t>(entries));
  for (qsizetype i = 0; i < entries; ++i) {
    const char* name = bytes.constData() + kWindowsCatalogueHeader + i * kWindowsCatalogueEntry +
                       kWindowsEntryName;
    qsizetype length = 0;
    while (length < kWindowsNameLength && name[length] != '\0') ++length;
    catalogue.names.emplace_back(name, length);
  }
  return catalogue;
}

bool IsTextDiveName(const QByteArray& name) {
  const QByteArray trimmed = name.trimmed();
  // A name shorter than three characters after trimming is never treated as text.
  if (trimmed.size() < 3) return false;
  const char c = trimmed[trimmed.size() - 3];
  return c == 'h' || c == 'H';
}

}  // namespace predecessor
