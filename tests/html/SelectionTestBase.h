#pragma once
// What the HTML and print dialog tests start from: a log book whose
// selection table is prepared and empty, and records added to it with or
// without a small watch profile.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace test {

class SelectionTestBase : public TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    dm.PrepareTmpLogTable();
    dm.TmpLogTable.EmptyTable();
    dm.TmpLogTable.Open();
  }
  void TearDown() override {
    dm.CloseGraphTables();
    dm.TmpLogTable.Close();
    dm.VelmDataModuleDestroy();
    TestFolders::TearDown();
  }

  // Record `id` at "Reef" into the selection table; with a profile of ten
  // minutes at 12.3 m and two water temperatures.
  void AddRecord(int id, bool withProfile) {
    JournalRecord r;
    r.ID = id;
    r.Date = *fmt::TryEncodeDate(2001, 8, 14 + id);
    r.No = QString::number(id);
    r.Site = QStringLiteral("Reef");
    r.WatchData = withProfile ? 1 : 2;
    journal::AppendRecord(dm.TmpLogTable, r);
    if (!withProfile) return;
    QByteArray text = "header\n\n";
    for (int t = 5; t <= 600; t += 5) text += "123\n";
    text += "\n245\n245\n";
    WriteAll(dm.ProfilePath(id), text);
  }

  ScriptedUi ui;
  TVelmDataModule dm;
};

}  // namespace test
