#include "tests/tools/ToolLogBook.h"

#include <gtest/gtest.h>

#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"

namespace test {

void WriteLogBook(const std::vector<JournalRecord>& records) {
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  for (const JournalRecord& r : records) {
    journal::AppendRecord(dm.LogTable, r);
    if (r.WatchData != 1) {
      WriteAll(dm.ProfilePath(r.ID), "this is dummy log File.");
      continue;
    }
    QByteArray profile = "M,2001,5,12,2,10,4,9,10,48,30,1,35,125,212,52,1\n\n";
    for (int t = 5; t <= 1200; t += 5) profile += "125\n";
    profile += "\n212\n210\n";
    WriteAll(dm.ProfilePath(r.ID), profile);
  }
  dm.VelmDataModuleDestroy();
}

}  // namespace test
