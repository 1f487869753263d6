// libFuzzer target for the profile-store reader (KELDORAN.INI and the
// profile library's stores): any bytes as a profile file. Every section
// and key the file names is looked up, binary records are decoded from
// their hex text, and the file is changed in memory as the writers do.
#include <cstdlib>
#include <string>

#include "profile_library/ProfileFile.h"
#include "profile_library/velm.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile("KELDORAN.INI", data, size);
  velm::ProfileFile file(path.toStdString());
  if (!file.Readable()) std::abort();  // a plain file of a sensible size

  // Names as the file spells them: each "[x]" and each "k=" of a line.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string section = "Config";
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] == '[') {
      section = line.substr(1, line.find(']') == std::string::npos ? std::string::npos
                                                                   : line.find(']') - 1);
    } else if (const auto eq = line.find('='); eq != std::string::npos) {
      const std::string key = line.substr(0, eq);
      if (const auto value = file.Get(section, key)) {
        VelmGraphConf conf;
        VelmWindowPlacement place;
        (void)velm::FromHex(*value, &conf, sizeof conf);
        (void)velm::FromHex(*value, &place, sizeof place);
      }
      file.Set(section, key, "1");
      file.RemoveKey(section, key);
    }
    start = end + 1;
  }
  file.Set("Config", "Log Dir", "/data/LOG");
  if (file.Get("config", "log dir") != "/data/LOG") std::abort();
  file.RemoveSection(section);
  return 0;
}
