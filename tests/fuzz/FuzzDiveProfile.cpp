// libFuzzer target for the dive profile file reader: any bytes as a
// "VELM%04d.LOG". The sample sections are split out and turned into
// samples in every unit combination, as the graph load does.
#include <cstdlib>

#include "store/DiveProfile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile("VELM0001.LOG", data, size);
  const auto lines = store::ReadProfileLines(path);
  if (!lines) std::abort();  // the file is there
  for (const int mode : {store::kMetric, store::kImperial, 0, 7}) {
    for (const int target : {0, store::kMetric, store::kImperial}) {
      const store::ProfileSamples s = store::SamplesFromLines(*lines, mode, target);
      if (s.depth.size() != lines->depth.size() || s.water.size() != lines->water.size()) {
        std::abort();
      }
    }
  }
  for (const QString& line : lines->depth) {
    (void)store::MetricValueText(line);
    (void)store::ValueOfText(line);
  }
  return 0;
}
