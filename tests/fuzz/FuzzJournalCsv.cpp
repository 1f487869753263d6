// libFuzzer target for the journal CSV reader: any bytes as "logtable.csv".
// Every whole record is decoded into a record with the journal's fields
// (as the rebuild does) and read back, and decoded on its own (as the
// package import does). Any crash or sanitizer report is a finding.
#include <cstdlib>

#include "platform/db/MemoryDataSet.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"
#include "store/JournalTable.h"
#include "tests/fuzz/FuzzSupport.h"

// With KELDORAN_FUZZ_SEEDS=<folder> the program writes a seed there (two
// records as the program writes them) instead of fuzzing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* seeds = std::getenv("KELDORAN_FUZZ_SEEDS");
  if (seeds == nullptr) return 0;
  QDir().mkpath(QString::fromLocal8Bit(seeds));
  JournalRecord a;
  a.ID = 1;
  a.Mode = 1;
  a.Date = 46000;
  a.No = QStringLiteral("1");
  a.EntryTime = 0.4;
  a.Diver = QStringLiteral("Ann");
  a.MaxDepth = QStringLiteral("23.4");
  a.Memo = QStringLiteral("first\r\nsecond line");
  a.WatchData = 1;
  JournalRecord b = a;
  b.ID = 9999;
  b.Mode = 2;
  b.MaxDepth = QStringLiteral("77");
  QFile out(QDir(QString::fromLocal8Bit(seeds)).filePath(QStringLiteral("two-records.csv")));
  out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  out.write(csv::EncodeRecord(a) + csv::EncodeRecord(b));
  std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile("logtable.csv", data, size);
  db::MemoryDataSet one(journal::FieldDefs());
  one.AppendRecord();
  const csv::Columns columns(one);
  const journal::FieldMap fields(one);
  int handed = 0;
  const csv::ReadResult read = csv::ReadFile(path, [&](const char* record) {
    ++handed;
    const auto id = csv::RecordId(record);
    if (columns.Decode(record, one)) {
      const JournalRecord r = fields.Read(one);
      if (!id || r.ID != *id) std::abort();  // the ID column decides
    } else if (id) {
      std::abort();
    }
    (void)csv::DecodeRecord(record);
  });
  if (!read.opened || read.records != handed ||
      handed != static_cast<int>(size / csv::kRecordSize)) {
    std::abort();
  }
  return 0;
}
