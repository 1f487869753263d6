// libFuzzer targets for the readers of the predecessor programs' files,
// one program per reader (PREDECESSOR_READER: 1 Windows catalogue,
// 2 binary dive file, 3 text dive file, 4 DOS catalogue). Besides not
// crashing, a dive must make a profile file whose lines keep their places:
// a header line of 17 values, an empty line, the depth samples, an empty
// line, the water samples, no sample line empty.
#include <QDir>
#include <cstdlib>

#include "exchange/BinaryDiveFile.h"
#include "exchange/DosCatalogue.h"
#include "exchange/PredecessorLog.h"
#include "exchange/TextDiveFile.h"
#include "exchange/WindowsCatalogue.h"
#include "tests/exchange/PredecessorFixtures.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckDive(const predecessor::Dive& dive) {
  Check(dive.depth.size() <= 9999 && dive.water.size() <= 99);
  const QByteArray text = predecessor::ProfileText(dive);
  QList<QByteArray> lines = text.split('\n');
  Check(lines.size() == static_cast<qsizetype>(dive.depth.size() + dive.water.size() + 4));
  Check(lines.back().isEmpty());
  lines.removeLast();
  for (const QByteArray& line : lines) Check(line.endsWith('\r') && line.count('\r') == 1);
  Check(lines[0].count(',') == 16);
  Check(lines[1] == "\r");
  const qsizetype separator = 2 + static_cast<qsizetype>(dive.depth.size());
  Check(lines[separator] == "\r");
  for (qsizetype i = 2; i < lines.size(); ++i) {
    if (i != separator) Check(lines[i].trimmed().size() > 0);
  }
  const JournalRecord r = predecessor::RecordOf(dive.header, 1);
  Check(r.Diver.size() <= 20 && r.Memo.size() <= 200 && r.Temp.size() <= 4 && r.Weather.size() <= 12);
  Check(r.MaxDepth.size() <= 12 && r.No.size() == 1);
}

}  // namespace

// With KELDORAN_FUZZ_SEEDS=<folder> the program writes seeds there (files
// as the predecessors wrote them, from the fixture generator) instead of
// fuzzing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* seeds = std::getenv("KELDORAN_FUZZ_SEEDS");
  if (seeds == nullptr) return 0;
  const QString folder = QString::fromLocal8Bit(seeds);
  using namespace test::orvane;
  DiveSpec feet;
  feet.unit = 'F';
  feet.maxDepth = "077";
  feet.depth = {"010", "077", "020"};
#if PREDECESSOR_READER == 1
  Put(folder, "catalogue", WindowsCatalogue({"DIVE01.DAT", "M0002.HDV", "F0003.HDV"}));
#elif PREDECESSOR_READER == 2
  Put(folder, "metric", BinaryDive(DiveSpec{}));
  feet.separator = ' ';
  feet.pad = ' ';
  Put(folder, "feet", BinaryDive(feet));
#elif PREDECESSOR_READER == 3
  Put(folder, "crlf", TextDive(DiveSpec{}));
  Put(folder, "lf", TextDive(feet, "\n"));
#elif PREDECESSOR_READER == 4
  Put(folder, "catalogue", DosCatalogue({"M0001.HDV", "F0002.HDV"}));
#endif
  std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
#if PREDECESSOR_READER == 1
  const predecessor::WindowsCatalogue c = predecessor::ReadWindowsCatalogue(bytes);
  Check(static_cast<qsizetype>(c.names.size()) <= bytes.size() / predecessor::kWindowsCatalogueEntry);
  for (const QByteArray& name : c.names) {
    Check(name.size() <= predecessor::kWindowsNameLength && !name.contains('\0'));
    (void)predecessor::IsTextDiveName(name);
  }
#elif PREDECESSOR_READER == 2
  if (const auto dive = predecessor::ReadBinaryDive(bytes)) {
    for (const auto* section : {&dive->depth, &dive->water})
      for (const QByteArray& s : *section) Check(s.size() == 3 || (s.startsWith('-') && s.size() <= 11));
    CheckDive(*dive);
  }
#elif PREDECESSOR_READER == 3
  // The first byte picks the file's name, so both units are read.
  const QByteArray name = size > 0 && (data[0] & 1) ? "M0001.HDV" : "F0001.HDV";
  if (const auto dive = predecessor::ReadTextDive(bytes, name)) CheckDive(*dive);
#elif PREDECESSOR_READER == 4
  const predecessor::DosCatalogue c = predecessor::ReadDosCatalogue(bytes);
  Check(static_cast<qint64>(c.names.size()) <= std::max(0, c.count));
  for (const QByteArray& name : c.names) Check(name == name.trimmed());
#else
#error "PREDECESSOR_READER names no reader"
#endif
  return 0;
}
