/*
 * Reads a text catalogue line by line: the first line gives the count of names, the second is
 * skipped, and each later line yields its text from column kDosNameColumn onward, trimmed, until
 * count names are collected.
 */
#include "exchange/DosCatalogue.h"

#include "exchange/PredecessorDive.h"

namespace predecessor {

DosCatalogue ReadDosCatalogue(const QByteArray& bytes) {
  DosCatalogue catalogue;
  qsizetype at = 0;
  int line = 0;
  while (at < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', at);
    if (end < 0) end = bytes.size();
    const QByteArray text = bytes.mid(at, end - at);
    if (line == 0) {
      catalogue.count = LeadingNumber(text.trimmed());
    } else if (line >= 2) {
      if (static_cast<qsizetype>(catalogue.names.size()) >= catalogue.count) break;
      catalogue.names.push_back(text.mid(kDosNameColumn).trimmed());
    }
    ++line;
    at = end + 1;
  }
  return catalogue;
}

}  // namespace predecessor
