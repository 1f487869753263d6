// libFuzzer target for the predecessors' preference files: any bytes as
// each of Orvane for Windows' fixed-length list files and as Orvane for
// DOS' "ZEPGRPH.COF".
#include <cstdlib>

#include "exchange/PredecessorRecordList.h"
#include "exchange/ZepgrphFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckRecords(const QStringList& texts, std::size_t size, int length, int max) {
  if (static_cast<std::size_t>(texts.size()) > size / static_cast<std::size_t>(length)) std::abort();
  if (max > 0 && texts.size() > max) std::abort();
  for (const QString& text : texts) {
    if (text.size() > length - 1 || text.endsWith(u' ') || text.contains(QChar(0)) || text.contains(u'\n') ||
        text.contains(u'\r')) {
      std::abort();
    }
  }
}

void CheckEntries(const QStringList& entries) {
  if (entries.size() > 10) std::abort();
  for (const QString& e : entries) {
    if (e.isEmpty() || e.size() > 127 || e != e.trimmed() || e.contains(u'\n') || e.contains(u'\r')) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // The same bytes as a 13-byte and a 21-byte record file, and as the DOS
  // settings file, each read through the file readers.
  fuzz::InputFile("USERDRF.LST", data, size);
  fuzz::InputFile("DIVER.LST", data, size);
  fuzz::InputFile("ZEPGRPH.COF", data, size);
  const QString folder = fuzz::Folder();

  const auto defaults = predecessor::ReadRecordList(folder, "userdrf.lst", predecessor::kArticleRecord,
                                                 predecessor::kDefaultSlots);
  if (!defaults) std::abort();
  CheckRecords(*defaults, size, predecessor::kArticleRecord, predecessor::kDefaultSlots);
  const auto divers = predecessor::ReadRecordList(folder, "DIVER.LST", predecessor::kTextRecord);
  if (!divers || *divers != predecessor::ParseRecordList(bytes, predecessor::kTextRecord)) std::abort();
  CheckRecords(*divers, size, predecessor::kTextRecord, 0);

  const auto dos = predecessor::ReadZepgrph(folder);
  if (!dos) std::abort();
  CheckEntries(dos->divers);
  CheckEntries(dos->places);
  return 0;
}
