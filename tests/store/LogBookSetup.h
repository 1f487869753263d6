#pragma once
// Log books for the tests that damage, interrupt or restart them: numbered
// dives, a log book as the program leaves it, and the IDs a start finds.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <set>

#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"

namespace test {

inline JournalRecord NumberedDive(int id) {
  JournalRecord r;
  r.ID = id;
  r.Date = *fmt::TryEncodeDate(2001, 5, 1 + id % 28);
  r.No = QString::number(id % 10);
  r.EntryTime = *fmt::TryEncodeTime(9, id % 60, 0);
  r.Diver = QStringLiteral("Diver %1").arg(id);
  r.MaxDepth = QStringLiteral("12.3");
  r.Memo = QStringLiteral("dive %1").arg(id);
  return r;
}

inline std::set<int> IdRange(int from, int to) {
  std::set<int> ids;
  for (int id = from; id <= to; ++id) ids.insert(id);
  return ids;
}

// The IDs of an open journal.
inline std::set<int> JournalIds(TVelmDataModule& dm) {
  std::set<int> ids;
  if (!dm.LogTable.Active()) return ids;
  for (dm.LogTable.First(); !dm.LogTable.Eof(); dm.LogTable.Next())
    ids.insert(dm.LogTable.FieldByName(QStringLiteral("ID")).AsInteger());
  return ids;
}

// Records 1..count in the journal and the mirror, as a run of the program
// leaves them; with `profiles`, each with its profile file.
inline void MakeLogBook(int count, bool profiles = false) {
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  for (int id = 1; id <= count; ++id) {
    journal::AppendRecord(dm.LogTable, NumberedDive(id));
    if (profiles) WriteAll(dm.ProfilePath(id), "M,2001,5,1,1,9,0,0,10,40,0,0,0,123,200,50,40\n\n");
  }
  dm.VelmDataModuleDestroy();
}

// Records 1..mirrored as above, then mirrored+1..total posted and the
// program killed before the mirror was written; then the journal's header
// is damaged (it counts one record more than its chain holds).
inline void MakeDamagedLogBook(int mirrored, int total) {
  MakeLogBook(mirrored);
  QString table;
  {
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    for (int id = mirrored + 1; id <= total; ++id) journal::AppendRecord(dm.LogTable, NumberedDive(id));
    table = dm.LogTable.FilePath();
  }
  QByteArray bytes = ReadAll(table);
  bytes[0x06] = static_cast<char>(bytes[0x06] + 1);  // the header's record count
  WriteAll(table, bytes);
}

}  // namespace test
