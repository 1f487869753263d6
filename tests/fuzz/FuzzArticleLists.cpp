// libFuzzer target for the list and article readers: any bytes as
// "DIVER.LST" (and every other plain list), "USERDEF.LST" and an article's
// content file.
#include <cstdlib>

#include "store/ListFiles.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile("DIVER.LST", data, size);
  const QStringList plain = lists::ReadPlainList(path);
  for (const QString& entry : plain) {
    if (entry.size() > lists::kEntryWidth) std::abort();
  }
  QStringList names, files;
  lists::ReadUserDefList(path, names, files);
  if (names.size() != files.size()) std::abort();
  const auto lines = lists::TryReadLines(path);
  if (!lines || *lines != lists::ReadLines(path)) std::abort();
  return 0;
}
