/*
 * Tests of the journal tables that TVelmDataModule keeps. Each case builds a data module in the
 * folders test::TestFolders sets up and requires VelmDataModuleCreate to return 0. It then checks
 * the log book's LOG.DB, the temporary journal in the work folder, or the search table under
 * SEARCH. The fixture's AddDive appends one posted record, and Walk reads one field across the
 * records in the current index order. ScriptedUi collects the messages the module would show, so
 * most cases end by checking that there were none, or exactly one warning.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/db/Table.h"
#include "store/Dataunit.h"
#include "store/Velm.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

using db::FieldType;

class JournalTableTest : public test::TestFolders {
 protected:
  // Adds one record through Append, the field setters, then Post, which is the order a record must
  // be written in. Only the five fields the sort tests need are set.
  void AddDive(db::Table& t, int id, const char* date, const char* no, const char* entry,
               const char* diver) {
    t.Append();
    t.FieldByName("ID").SetAsInteger(id);
    t.FieldByName("Date").SetAsString(date);
    t.FieldByName("No").SetAsString(no);
    t.FieldByName("Entry Time").SetAsString(entry);
    t.FieldByName("Diver").SetAsString(diver);
    t.Post();
  }
  // Starts at First and reads until Eof, so the list follows whichever index is current. The
  // cursor is left past the last record.
  static QStringList Walk(db::Table& t, const char* field) {
    QStringList out;
    for (t.First(); !t.Eof(); t.Next()) out << t.FieldByName(field).AsString();
    return out;
  }
  // Records every message request made during the test; cases read it through Messages() and reset
  // it between rounds with Clear().
  test::ScriptedUi ui;
};

// Checks the schema on disk as well as the open dataset. LOG.DB is reopened through a separate
// db::Table, so the field list and index definitions come from the file.
TEST_F(JournalTableTest, ANewLogBookGetsTheJournalWithEveryFieldAndIndex) {
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  ASSERT_TRUE(dm.LogTable.Active());
  EXPECT_EQ(dm.LogTable.RecordCount(), 0);
  EXPECT_EQ(dm.LogTable.FilePath(), QDir(dm.LogBookFolder).filePath("LOG.DB"));

  db::Table t;  // what the file itself holds
  t.SetDatabaseName(dm.LogBookFolder);
  t.SetTableName("LOG.DB");
  t.Open();
  // Expected layout in file order: name, type and size. For example, Diver is Alpha of 20 and Memo
  // is Alpha of 200.
  const struct {
    const char* name;
    FieldType type;
    int size;
  } fields[] = {
      {"ID", FieldType::Long, 4},
      {"Mode", FieldType::Long, 4},
      {"Date", FieldType::Timestamp, 8},
      {"No", FieldType::Alpha, 1},
      {"Entry Time", FieldType::Time, 4},
      {"Surf. Time", FieldType::Time, 4},
      {"Diver", FieldType::Alpha, 20},
      {"Loc./Site", FieldType::Alpha, 20},
      {"Buddy", FieldType::Alpha, 20},
      {"Ave.Depth", FieldType::Alpha, 5},
      {"Max.Depth", FieldType::Alpha, 5},
      {"Ave.Water", FieldType::Alpha, 5},
      {"Min.Water", FieldType::Alpha, 5},
      {"Rest Time", FieldType::Time, 4},
      {"Dive Time", FieldType::Time, 4},
      {"Weather", FieldType::Alpha, 12},
      {"Temp.", FieldType::Alpha, 4},
      {"Clarity", FieldType::Alpha, 4},
      {"Tank Material", FieldType::Alpha, 10},
      {"Tank Capacity", FieldType::Alpha, 4},
      {"Start Air Pres.", FieldType::Alpha, 4},
      {"End Air Pres.", FieldType::Alpha, 4},
      {"Air Consum.", FieldType::Alpha, 7},
      {"Weight", FieldType::Alpha, 4},
      {"User Article1", FieldType::Alpha, 12},
      {"User Article Content1", FieldType::Alpha, 20},
      {"User Article2", FieldType::Alpha, 12},
      {"User Article Content2", FieldType::Alpha, 20},
      {"User Article3", FieldType::Alpha, 12},
      {"User Article Content3", FieldType::Alpha, 20},
      {"User Article4", FieldType::Alpha, 12},
      {"User Article Content4", FieldType::Alpha, 20},
      {"Memo", FieldType::Alpha, 200},
      {"WatchData", FieldType::Long, 4},
  };
  // The count is checked first so the loop can index both the table's list and the expected list
  // by the same i without running past either.
  ASSERT_EQ(t.FieldCount(), 34);
  for (int i = 0; i < 34; ++i) {
    const db::FieldDef& f = t.FieldList()[static_cast<std::size_t>(i)];
    EXPECT_EQ(f.name, fields[i].name) << i;
    EXPECT_EQ(f.type, fields[i].type) << fields[i].name;
    EXPECT_EQ(f.size, fields[i].size) << fields[i].name;
  }
  EXPECT_EQ(t.KeyFieldCount(), 1);  // the primary index: "ID"

  // DATE sorts on eight fields. When two dives share a date, No and then Entry Time decide their
  // order, as the sort test below traces.
  const QStringList date = {"Date",      "No",        "Entry Time", "Surf. Time",
                            "Ave.Depth", "Max.Depth", "Ave.Water",  "Min.Water"};
  // Each IndexDef holds a name, a field list and two flags. The last flag is false for these
  // ascending indexes and true only for the REV_ entries pushed later.
  std::vector<db::IndexDef> expected = {{"DATE", date, false, false}};
  // One ascending index per sortable column, named after the column itself; the order of this list
  // is the order the file must hold them in.
  for (const char* f : {"No",
                        "Entry Time",
                        "Surf. Time",
                        "Ave.Depth",
                        "Max.Depth",
                        "Ave.Water",
                        "Min.Water",
                        "Rest Time",
                        "Dive Time",
                        "Diver",
                        "Buddy",
                        "Loc./Site",
                        "Weather",
                        "Temp.",
                        "Clarity",
                        "Tank Capacity",
                        "Tank Material",
                        "Weight",
                        "Start Air Pres.",
                        "End Air Pres.",
                        "User Article1",
                        "User Article Content1",
                        "User Article2",
                        "User Article Content2",
                        "User Article3",
                        "User Article Content3",
                        "User Article4",
                        "User Article Content4",
                        "Memo",
                        "Air Consum."}) {
    expected.push_back({f, {f}, false, false});
  }
  // REV_DATE follows the 31 ascending indexes (DATE plus 30 single columns) and uses the same
  // eight fields as DATE.
  expected.push_back({"REV_DATE", date, false, true});
  // Reverse indexes have their own short names and their own order. For example, REV_MINWATER is
  // last, although Min.Water is seventh in the ascending list.
  const std::pair<const char*, const char*> reverse[] = {
      {"REV_NO", "No"},
      {"REV_ENTRY", "Entry Time"},
      {"REV_SURF", "Surf. Time"},
      {"REV_AVEDEPTH", "Ave.Depth"},
      {"REV_MAXDEPTH", "Max.Depth"},
      {"REV_AVEWATER", "Ave.Water"},
      {"REV_RESTTIME", "Rest Time"},
      {"REV_DIVETIME", "Dive Time"},
      {"REV_DIVER", "Diver"},
      {"REV_BUDDY", "Buddy"},
      {"REV_SITE", "Loc./Site"},
      {"REV_WEATHER", "Weather"},
      {"REV_TEMP", "Temp."},
      {"REV_VISI", "Clarity"},
      {"REV_CAPA", "Tank Capacity"},
      {"REV_MAT", "Tank Material"},
      {"REV_WEIGHT", "Weight"},
      {"REV_START", "Start Air Pres."},
      {"REV_FINISH", "End Air Pres."},
      {"REV_UE1", "User Article1"},
      {"REV_UEV1", "User Article Content1"},
      {"REV_UE2", "User Article2"},
      {"REV_UEV2", "User Article Content2"},
      {"REV_UE3", "User Article3"},
      {"REV_UEV3", "User Article Content3"},
      {"REV_UE4", "User Article4"},
      {"REV_UEV4", "User Article Content4"},
      {"REV_MEMO", "Memo"},
      {"REV_CONS", "Air Consum."},
      {"REV_MINWATER", "Min.Water"},
  };
  // 31 ascending indexes, REV_DATE and 30 reverse single-column indexes make the 62 secondary
  // indexes counted below.
  for (const auto& [name, field] : reverse) expected.push_back({name, {field}, false, true});
  ASSERT_EQ(expected.size(), 62u);  // with the primary index, 63
  // Sizes are compared first so the element-wise loop cannot read past the table's list.
  ASSERT_EQ(t.Indexes().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(t.Indexes()[i], expected[i]) << expected[i].name.toStdString();

  // The grid never sees the control fields.
  for (int i = 0; i < dm.LogTable.FieldCount(); ++i) {
    // Visibility is checked on dm.LogTable, the table the module opened, not on the copy reopened
    // above.
    const QString name = dm.LogTable.Fields(i).Name();
    const bool control = name == "ID" || name == "Mode" || name == "WatchData";
    EXPECT_EQ(dm.LogTable.Fields(i).Visible(), !control) << name.toStdString();
  }
  // Creating a new log book must raise no message at all.
  EXPECT_TRUE(ui.Messages().empty());
}

// Dives 1, 2 and 4 share a date, and 2 and 4 also share No "1", so the date orders need their
// later key fields to place them.
TEST_F(JournalTableTest, ReverseDiverAndDateIndexesOrderTheJournal) {
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  db::Table& log = dm.LogTable;
  AddDive(log, 1, "2001/05/12", "2", "10:00:00", "Mia");
  AddDive(log, 2, "2001/05/12", "1", "14:00:00", "Anna");
  AddDive(log, 3, "2000/01/03", "1", "09:00:00", "Zed");
  AddDive(log, 4, "2001/05/12", "1", "08:30:00", "Bea");
  AddDive(log, 5, "2001/05/11", "-", "23:00:00", "Carl");

  log.SetIndexName("REV_DIVER");
  EXPECT_EQ(Walk(log, "Diver"), QStringList({"Zed", "Mia", "Carl", "Bea", "Anna"}));
  log.SetIndexName("DATE");
  // Trace of DATE: 3 is the only dive in 2000 and 5 is on the 11th. On the 12th, No "1" comes
  // before "2", and within No "1" entry 08:30 (4) precedes 14:00 (2), which leaves 1 last.
  EXPECT_EQ(Walk(log, "ID"), QStringList({"3", "5", "4", "2", "1"}));
  log.SetIndexName("REV_DATE");
  // REV_DATE gives exactly the reverse of DATE over all eight key fields.
  EXPECT_EQ(Walk(log, "ID"), QStringList({"1", "2", "4", "5", "3"}));
  // REV_DATE, the index chosen last, is the one the settings must hold after this shutdown.
  dm.VelmDataModuleDestroy();

  // The journal and its sort survive into the next run: the sort is stored
  // and orders the reopened journal as before.
  TVelmDataModule next;
  ASSERT_EQ(next.VelmDataModuleCreate(), 0);
  EXPECT_EQ(next.LogTable.RecordCount(), 5);
  // The second module's sort is read back from the Sort Field entry of the Default section and
  // must be present.
  const std::optional<QString> stored = velmq::GetUconfString("Default", "Sort Field", 1024);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, "REV_DATE");
  next.LogTable.SetIndexName(*stored);
  EXPECT_EQ(Walk(next.LogTable, "ID"), QStringList({"1", "2", "4", "5", "3"}));
}

// PrepareTmpLogTable is called three times on one module. Each time it must leave the temporary
// LOG.DB closed, existing, empty and without indexes, including the third time, after the file was
// deleted at the end of the second round.
TEST_F(JournalTableTest, TheTemporaryJournalIsRecreatedEvenWhenItsFileVanished) {
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  const QString tmpPath = QDir(dm.WorkFolder).filePath("LOG.DB");
  for (int use = 0; use < 3; ++use) {
    dm.PrepareTmpLogTable();
    // The method leaves the table closed; the test opens it itself, so the file must already exist
    // on disk.
    EXPECT_FALSE(dm.TmpLogTable.Active());
    ASSERT_TRUE(QFileInfo::exists(tmpPath));
    dm.TmpLogTable.Open();
    EXPECT_EQ(dm.TmpLogTable.RecordCount(), 0) << use;  // a fresh table every time
    EXPECT_EQ(dm.TmpLogTable.FieldCount(), 34);
    // Unlike the journal, the temporary copy has all 34 fields but no primary key and no secondary
    // index.
    EXPECT_EQ(dm.TmpLogTable.KeyFieldCount(), 0);
    EXPECT_TRUE(dm.TmpLogTable.Indexes().empty());
    AddDive(dm.TmpLogTable, 7, "2001/01/01", "1", "10:00:00", "x");
    dm.TmpLogTable.Close();
    // Deleting the file after the second use makes the third call recreate it from nothing instead
    // of emptying an existing one.
    if (use == 1) {
      ASSERT_TRUE(QFile::remove(tmpPath));
    }
  }
  EXPECT_TRUE(ui.Messages().empty());
}

// OpenSearchTable puts LOG.DB in the log book's SEARCH subfolder with the journal's 62 secondary
// indexes. It reopens an existing readable table as it is and replaces one that cannot be read.
TEST_F(JournalTableTest, TheSearchTableIsCreatedInItsFolderWithTheJournalsIndexes) {
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  dm.OpenSearchTable();
  EXPECT_TRUE(dm.SearchLogTable.Active());
  EXPECT_EQ(dm.SearchLogTable.FilePath(), QDir(dm.LogBookFolder).filePath("SEARCH/LOG.DB"));
  EXPECT_EQ(dm.SearchLogTable.Indexes().size(), 62u);
  AddDive(dm.SearchLogTable, 9, "2001/01/01", "1", "10:00:00", "kept");
  dm.OpenSearchTable();  // an existing table is opened as it is
  EXPECT_EQ(dm.SearchLogTable.RecordCount(), 1);
  dm.SearchLogTable.Close();
  // The table is closed before its file is overwritten with plain text. The path matches the
  // FilePath checked above, so the log book folder here is LOG under the program folder.
  test::WriteAll(InProgram("LOG/SEARCH/LOG.DB"), "damaged");
  dm.OpenSearchTable();  // a damaged copy is made anew
  EXPECT_TRUE(dm.SearchLogTable.Active());
  // The recreated table starts empty, so the record added earlier is gone.
  EXPECT_EQ(dm.SearchLogTable.RecordCount(), 0);
}

// With LOG.KIX removed but LOG.DB kept, the next start must restore all 62 indexes, keep the
// record and keep the index name set before creation.
TEST_F(JournalTableTest, AJournalWithoutItsIndexDefinitionsGetsThemBack) {
  {
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    AddDive(dm.LogTable, 1, "2001/05/12", "1", "10:00:00", "Ann");
  }
  ASSERT_TRUE(QFile::remove(InProgram("LOG/LOG.KIX")));
  TVelmDataModule dm;
  dm.LogTable.SetIndexName("REV_DIVER");  // a sort chosen before the journal opens
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  EXPECT_EQ(dm.LogTable.Indexes().size(), 62u);
  EXPECT_EQ(dm.LogTable.RecordCount(), 1);
  // The sort chosen before VelmDataModuleCreate is still the current index after the indexes are
  // restored.
  EXPECT_EQ(dm.LogTable.IndexName(), "REV_DIVER");
  EXPECT_TRUE(QFileInfo::exists(InProgram("LOG/LOG.KIX")));
  EXPECT_TRUE(ui.Messages().empty());
}

// RebuildJournalFromCsv is a hook the module calls during creation. The counter shows it runs when
// the journal is new and LOG/logtable.csv exists, and not again once the journal is there.
TEST_F(JournalTableTest, TheCsvRebuildRunsOnlyForANewJournalWithACsvFile) {
  QDir(ProgramFolder()).mkdir("LOG");
  test::WriteAll(InProgram("LOG/logtable.csv"), "one record");
  int rebuilds = 0;
  {
    TVelmDataModule dm;
    dm.RebuildJournalFromCsv = [&] {
      ++rebuilds;
      // When the hook is called, the journal must already exist so the hook has a table to fill.
      EXPECT_TRUE(dm.LogTable.Exists());
    };
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }
  EXPECT_EQ(rebuilds, 1);
  // The second start finds an existing journal, so the CSV file alone does not cause another
  // rebuild.
  TVelmDataModule again;
  again.RebuildJournalFromCsv = [&] { ++rebuilds; };
  ASSERT_EQ(again.VelmDataModuleCreate(), 0);
  EXPECT_EQ(rebuilds, 1);
}

// An unreadable LOG.DB is renamed to LOG.DB.damaged-* and replaced by an empty journal. One
// warning names the kept file and says whether the new journal stayed empty or the CSV rebuild
// ran.
TEST_F(JournalTableTest, ADamagedJournalIsKeptAsideAndReplaced) {
  QDir(ProgramFolder()).mkdir("LOG");
  // The same bytes are written in both rounds so each kept copy can be compared with them byte for
  // byte.
  const QByteArray damaged = QByteArray("not a table at all") + QByteArray(3000, 'x');
  test::WriteAll(InProgram("LOG/LOG.DB"), damaged);
  test::WriteAll(InProgram("LOG/LOG.PX"), "index");
  struct Case {
    bool csv;
    const char* says;
  };
  // The first round has no CSV file and the second has one. The second round writes the damaged
  // journal again because the first round replaced it.
  for (const Case c :
       {Case{false, "A new, empty journal was created."}, Case{true, "filled from logtable.csv"}}) {
    SCOPED_TRACE(c.csv);
    if (c.csv) {
      test::WriteAll(InProgram("LOG/LOG.DB"), damaged);
      test::WriteAll(InProgram("LOG/logtable.csv"), "csv");
    }
    // Clearing the recorded messages lets each round count only its own warning.
    ui.Clear();
    TVelmDataModule dm;
    int rebuilds = 0;
    dm.RebuildJournalFromCsv = [&] { ++rebuilds; };
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    EXPECT_TRUE(dm.LogTable.Active());
    EXPECT_EQ(dm.LogTable.RecordCount(), 0);
    EXPECT_EQ(rebuilds, c.csv ? 1 : 0);
    ASSERT_EQ(ui.Messages().size(), 1u);
    const os::MessageRequest& m = ui.Messages().front();
    // Caption 1 with a warning icon is expected in both rounds, whether or not the rebuild ran.
    EXPECT_EQ(m.captionId, 1);
    EXPECT_EQ(m.icon, os::MsgIcon::Warning);
    EXPECT_TRUE(m.text.contains("could not be read")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(c.says)) << m.text.toStdString();
    // The damaged files are all still there under their new names.
    const QStringList kept = QDir(InProgram("LOG")).entryList({"LOG.DB.damaged-*"});
    ASSERT_FALSE(kept.isEmpty());
    // In the second round the first round's copy also matches the pattern, so the test takes the
    // last name in the folder's name order.
    EXPECT_EQ(test::ReadAll(InProgram("LOG/" + kept.last())), damaged);
    EXPECT_TRUE(m.text.contains(kept.last())) << m.text.toStdString();
    // LOG.PX is written only before the first round, so its renamed copy is checked there alone.
    if (!c.csv) {
      const QStringList px = QDir(InProgram("LOG")).entryList({"LOG.PX.damaged-*"});
      ASSERT_EQ(px.size(), 1);
      EXPECT_EQ(test::ReadAll(InProgram("LOG/" + px.first())), "index");
    }
  }
}

}  // namespace
