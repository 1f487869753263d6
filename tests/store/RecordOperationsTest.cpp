/*
 * Tests the TVelmDataModule record operations on a log book. They cover importing a package
 * folder, deleting selected records with their files, and copying a selection through the
 * temporary journal. A package is a folder holding logtable.csv, VELMnnnn.LOG profiles and,
 * optionally, .ALB albums with .VID capture folders. The fixture creates the module in SetUp and
 * keeps the log book folder in book. Helpers build packages with the CSV encoder and the album
 * library's set_ functions, and read back journal IDs, mirror IDs, divers and album names.
 * Snapshot records every file and folder of the log book, so a refused or undone import can be
 * shown to change nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>
#include <sys/stat.h>

#include "platform/os/Formats.h"
#include "profile_library/velm.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

// Fields are derived from id so records differ. For example, id 5 gives 2003-07-06, No "5" and
// entry time 09:05; the day is always 1 to 28, so the date is valid.
JournalRecord Dive(int id, const QString& diver) {
  JournalRecord r;
  r.ID = id;
  r.Date = *fmt::TryEncodeDate(2003, 7, 1 + id % 28);
  r.No = QString::number(id % 10);
  r.EntryTime = *fmt::TryEncodeTime(9, id % 60, 0);
  r.DiveTime = *fmt::TryEncodeTime(0, 41, 0);
  r.Diver = diver;
  r.MaxDepth = "21.5";
  r.Memo = "dive " + QString::number(id);
  return r;
}

// The profile text carries the package's own id, so after renumbering a test can tell which record
// a file came from.
QByteArray Profile(int id) { return "profile of " + QByteArray::number(id) + "\r\n"; }

// Every file below `folder` with its bytes, so a test can say "exactly as
// before".
std::map<QString, QByteArray> Snapshot(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // Folders get the marker "<dir>", so an added empty folder also changes the snapshot. Keys are
    // relative to folder, so two snapshots of the same folder compare directly.
    files[QDir(folder).relativeFilePath(path)] = it.fileInfo().isDir() ? "<dir>" : test::ReadAll(path);
  }
  return files;
}

// One album entry: the file name written to the album, its kind and its comment. MakePackage gives
// kind 2 entries a capture name as well.
struct AlbumEntry {
  QByteArray name;
  int kind;
  const char* comment;
};

class RecordOperationsTest : public test::TestFolders {
 protected:
  // The module is created for every test; if creation fails, the test stops before book is set.
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    book = dm.LogBookFolder;
  }

  // A journal record with its profile file in the log book.
  void AddRecord(int id, const QString& diver = "Ann") {
    journal::AppendRecord(dm.LogTable, Dive(id, diver));
    // Profile files are named VELM plus the id padded to four digits; for example, id 7 gives
    // VELM0007.LOG.
    test::WriteAll(InBook(QStringLiteral("VELM%1.LOG").arg(id, 4, 10, QChar('0'))), Profile(id));
  }
  QString InBook(const QString& name) const { return QDir(book).filePath(name); }

  // A package folder with the records `ids`; `albums` gives a record an
  // album file with these entries and a capture folder holding each named
  // file.
  QString MakePackage(const QString& name, const std::vector<int>& ids,
                      const std::map<int, std::vector<AlbumEntry>>& albums = {}) {
    const QString folder = InProgram(name);
    QDir().mkpath(folder);
    QByteArray csv;
    for (int id : ids) {
      // Every package record gets diver Pkg, so imported records can be told apart from the log
      // book's own "Ann" records.
      csv += csv::EncodeRecord(Dive(id, "Pkg"));
      test::WriteAll(folder + QStringLiteral("/VELM%1.LOG").arg(id, 4, 10, QChar('0')), Profile(id));
    }
    test::WriteAll(folder + "/logtable.csv", csv);
    for (const auto& [id, entries] : albums) {
      // The album functions take an 8-bit path. The album file and the capture folder share the
      // id's padded number.
      const QByteArray alb = (folder + QStringLiteral("/VELM%1.ALB").arg(id, 4, 10, QChar('0'))).toLocal8Bit();
      const QString vid = folder + QStringLiteral("/VELM%1.VID").arg(id, 4, 10, QChar('0'));
      QDir().mkpath(vid);
      // The List count is written first, then the entry names by index from 1, then each entry's
      // data keyed by its name.
      set_album_prof_int(id, "List", "Count", 10, static_cast<int>(entries.size()), alb.constData());
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const AlbumEntry& e = entries[i];
        set_album_prof_idx_data(id, "List", static_cast<int>(i) + 1, e.name.constData(), alb.constData());
        VelmAlbumData data{};
        data.Kind = e.kind;
        qstrncpy(data.Comment, e.comment, sizeof data.Comment);
        if (e.kind == 2) qstrncpy(data.Capture, "VIDE0001.JPG", sizeof data.Capture);
        set_album_prof_data(id, e.name.constData(), &data, alb.constData());
        // Names with a slash or a leading dot get an album entry but no media file. These are the
        // names the damaged-package test expects the import to drop.
        if (!e.name.contains('/') && !e.name.startsWith('.')) test::WriteAll(vid + "/" + e.name, "media " + e.name);
      }
    }
    return folder;
  }

  std::vector<int> JournalIds() {
    std::vector<int> ids;
    for (dm.LogTable.First(); !dm.LogTable.Eof(); dm.LogTable.Next())
      ids.push_back(dm.LogTable.FieldByName("ID").AsInteger());
    return ids;
  }
  std::vector<int> MirrorIds() {
    std::vector<int> ids;
    // Each mirror record's ID in file order, or -1 where RecordId finds none.
    csv::ReadFile(dm.CsvPath(), [&](const char* r) { ids.push_back(csv::RecordId(r).value_or(-1)); });
    return ids;
  }
  // Linear search from First; the cursor is left on the match or at Eof.
  QString Diver(int id) {
    dm.LogTable.First();
    for (; !dm.LogTable.Eof(); dm.LogTable.Next())
      if (dm.LogTable.FieldByName("ID").AsInteger() == id) return dm.LogTable.FieldByName("Diver").AsString();
    return "<none>";
  }
  std::vector<QByteArray> AlbumNames(int id) {
    // Reads the count, then each indexed name into a zeroed 260-byte buffer, whose size is passed
    // to the library.
    const QByteArray alb = InBook(QStringLiteral("VELM%1.ALB").arg(id, 4, 10, QChar('0'))).toLocal8Bit();
    std::vector<QByteArray> names;
    const int count = get_album_prof_int(id, "List", "Count", 10, alb.constData());
    for (int i = 1; i <= count; ++i) {
      char out[260] = {};
      get_album_prof_idx_data(id, "List", i, 260, out, alb.constData());
      names.emplace_back(out);
    }
    return names;
  }

  test::ScriptedUi ui;
  // Declared after ui, so it is constructed after ui and destroyed before it.
  TVelmDataModule dm;
  QString book;
};

// Serial is set to 1 while IDs 1 and 2 are in use, yet the import numbers the package's records 3
// and 4.
TEST_F(RecordOperationsTest, ImportedRecordsGetFreshNumbersAndTheirAlbumsFollow) {
  AddRecord(1);
  AddRecord(2);
  dm.Serial = 1;
  const QString package = MakePackage("pkg", {1, 2}, {{2, {{"VIDE0001.JPG", 2, "the wreck"}, {"fish.jpg", 1, "a fish"}}}});

  ASSERT_EQ(dm.ImportPackage(package), 0);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(JournalIds(), std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(Diver(1), "Ann");
  EXPECT_EQ(Diver(3), "Pkg");
  // Package record 1 became 3, record 2 became 4, each with its own profile.
  EXPECT_EQ(test::ReadAll(InBook("VELM0003.LOG")), Profile(1));
  EXPECT_EQ(test::ReadAll(InBook("VELM0004.LOG")), Profile(2));
  EXPECT_EQ(test::ReadAll(InBook("VELM0001.LOG")), Profile(1));
  // Package record 1 had no album, so its new number 3 gets neither an album nor a capture folder.
  EXPECT_FALSE(QFileInfo::exists(InBook("VELM0003.ALB")));
  EXPECT_FALSE(QFileInfo::exists(InBook("VELM0003.VID")));
  // The album entries point into the new capture folder and keep their records.
  const QString vid = InBook("VELM0004.VID");
  // Album names become full paths into VELM0004.VID, although the package stored bare file names.
  const std::vector<QByteArray> expected = {(vid + "/VIDE0001.JPG").toLocal8Bit(), (vid + "/fish.jpg").toLocal8Bit()};
  EXPECT_EQ(AlbumNames(4), expected);
  EXPECT_EQ(test::ReadAll(vid + "/fish.jpg"), "media fish.jpg");
  VelmAlbumData data{};
  const QByteArray alb = InBook("VELM0004.ALB").toLocal8Bit();
  // Entry data is found under the rewritten name; the test expects a result of 1 here.
  ASSERT_EQ(get_album_prof_data(4, expected[0].constData(), &data, alb.constData()), 1);
  EXPECT_EQ(data.Kind, 2);
  EXPECT_STREQ(data.Comment, "the wreck");
  EXPECT_STREQ(data.Capture, "VIDE0001.JPG");
  // The staging folder is gone, the mirror holds the new records at once.
  EXPECT_FALSE(QFileInfo::exists(InBook("IMPDATA")));
  EXPECT_EQ(MirrorIds(), std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(dm.Total, 4);

  // The same package again adds its records again, under other numbers.
  ASSERT_EQ(dm.ImportPackage(package), 0);
  EXPECT_EQ(JournalIds(), std::vector<int>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(AlbumNames(6).size(), 2u);
  EXPECT_EQ(test::ReadAll(InBook("VELM0006.VID/VIDE0001.JPG")), "media VIDE0001.JPG");
}

// Each case is a package that must be refused with a given result and message id under caption
// 220. The log book's files, the record count and Serial must all stay unchanged.
TEST_F(RecordOperationsTest, RefusalsLeaveTheLogBookExactlyAsItWas) {
  AddRecord(1);
  // Writing the mirror first puts it in each snapshot, so a refusal that rewrote it would show up.
  dm.WriteCsvFile();

  struct Case {
    const char* name;
    std::function<QString()> package;
    int result;
    int message;
  };
  const std::vector<Case> cases = {
      {"no journal file", [&] {
         const QString p = MakePackage("nocsv", {5});
         QFile::remove(p + "/logtable.csv");
         return p;
       }, -11, 1862},
      {"a profile file missing", [&] {
         const QString p = MakePackage("noprofile", {5, 6});
         QFile::remove(p + "/VELM0006.LOG");
         return p;
       }, -15, 5301},
      {"a capture that cannot be copied", [&] {
         const QString p = MakePackage("fifo", {5, 6}, {{6, {{"a.jpg", 1, ""}}}});
         // b.jpg is a FIFO beside the listed a.jpg in the capture folder; the case expects the
         // import to be refused with -15 and message 1830.
         mkfifo((p + "/VELM0006.VID/b.jpg").toLocal8Bit().constData(), 0600);
         return p;
       }, -15, 1830},
      {"more than 10000 records", [&] {
         const QString p = InProgram("huge");
         QDir().mkpath(p);
         const QByteArray one = csv::EncodeRecord(Dive(9, "x"));
         QByteArray csv;
         // 10000 copies of one encoded record; reserving once keeps the buffer from growing on
         // every append.
         csv.reserve(one.size() * 10000);
         for (int i = 0; i < 10000; ++i) csv += one;
         test::WriteAll(p + "/logtable.csv", csv);
         return p;
       }, -15, 1992},
  };
  for (const Case& c : cases) {
    const QString package = c.package();
    // The snapshot and Serial are taken per case, so each refusal is compared with the state just
    // before it.
    const auto before = Snapshot(book);
    const int serial = dm.Serial;
    ui.Clear();
    EXPECT_EQ(dm.ImportPackage(package), c.result) << c.name;
    ASSERT_EQ(ui.MessageIds(), std::vector<int>({c.message})) << c.name;
    EXPECT_EQ(ui.Messages()[0].captionId, 220) << c.name;
    EXPECT_EQ(Snapshot(book), before) << c.name;
    EXPECT_EQ(dm.LogTable.RecordCount(), 1) << c.name;
    EXPECT_EQ(dm.Serial, serial) << c.name;
  }
  // The icon is checked on the last case's message only.
  EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Warning);
}

// A record entered by hand has no samples: without its placeholder profile
// it is still imported, and gets a placeholder that keeps its number taken.
TEST_F(RecordOperationsTest, AHandMadeRecordWithoutProfileIsImportedWithAPlaceholder) {
  const QString package = MakePackage("handmade", {5, 6});
  JournalRecord handMade = Dive(6, "Pkg");
  // WatchData 2 is what marks record 6 as hand made in this test; record 5 keeps the value Dive
  // leaves.
  handMade.WatchData = 2;
  test::WriteAll(package + "/logtable.csv", csv::EncodeRecord(Dive(5, "Pkg")) + csv::EncodeRecord(handMade));
  QFile::remove(package + "/VELM0006.LOG");
  ASSERT_EQ(dm.ImportPackage(package), 0);
  EXPECT_TRUE(ui.Messages().empty());
  // With an empty log book the imported records are numbered from 1, so package records 5 and 6
  // become 1 and 2.
  EXPECT_EQ(JournalIds(), std::vector<int>({1, 2}));
  EXPECT_EQ(test::ReadAll(InBook("VELM0001.LOG")), Profile(5));
  EXPECT_EQ(test::ReadAll(InBook("VELM0002.LOG")), "this is dummy log File.");
}

TEST_F(RecordOperationsTest, AFailedMoveTakesBackWhatWasMovedAndTheNextImportGoesOn) {
  // An orphan capture folder where the second record's captures must go.
  QDir(book).mkdir("VELM0002.VID");
  test::WriteAll(InBook("VELM0002.VID/keep.jpg"), "orphan");
  const QString package = MakePackage("pkg", {7, 8}, {{8, {{"a.jpg", 1, "a"}}}});
  const auto before = Snapshot(book);

  // The expected -15 and message 2010, together with the unchanged snapshot, empty journal and
  // Serial 1, show that files already moved were taken back.
  EXPECT_EQ(dm.ImportPackage(package), -15);
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({2010}));
  EXPECT_EQ(Snapshot(book), before);
  EXPECT_EQ(dm.LogTable.RecordCount(), 0);
  EXPECT_EQ(dm.Serial, 1);

  // A staging folder left behind by an import cut short does not block the next.
  QDir(book).mkdir("IMPDATA");
  // The stale file is named like a profile; the checks after the import show it is not carried
  // into the log book.
  test::WriteAll(InBook("IMPDATA/VELM0009.LOG"), "stale");
  // Removing the orphan folder clears the conflict, so the same package now imports in full.
  QDir(InBook("VELM0002.VID")).removeRecursively();
  ui.Clear();
  EXPECT_EQ(dm.ImportPackage(package), 0);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(JournalIds(), std::vector<int>({1, 2}));
  EXPECT_FALSE(QFileInfo::exists(InBook("IMPDATA")));
  EXPECT_FALSE(QFileInfo::exists(InBook("VELM0009.LOG")));
}

// Album entries that climb out with "..", name a subfolder, or are ".." itself are dropped. Only
// ok.jpg survives, and one message 5302 reports the three dropped entries.
TEST_F(RecordOperationsTest, ADamagedPackageImportsOnlyWhatIsSafe) {
  const QString package = MakePackage(
      "crafted", {3, 4},
      {{4, {{"../../evil.jpg", 1, ""}, {"sub/x.jpg", 1, ""}, {"..", 1, ""}, {"ok.jpg", 1, "fine"}}}});
  // A cut-off record at the end of the journal file is ignored.
  QFile csv(package + "/logtable.csv");
  ASSERT_TRUE(csv.open(QIODevice::Append));
  // Only the first 300 bytes of an encoded record are appended, leaving a cut-off record at the
  // end of the file.
  csv.write(csv::EncodeRecord(Dive(9, "cut")).left(300));
  csv.close();

  ASSERT_EQ(dm.ImportPackage(package), 0);
  // Only IDs 1 and 2: the cut-off record was not imported.
  EXPECT_EQ(JournalIds(), std::vector<int>({1, 2}));
  EXPECT_EQ(AlbumNames(2), std::vector<QByteArray>({(InBook("VELM0002.VID") + "/ok.jpg").toLocal8Bit()}));
  ASSERT_EQ(ui.MessageIds(), std::vector<int>({5302}));
  EXPECT_TRUE(ui.Messages()[0].text.startsWith("3 album entries"));
  // The "../../" entry would point at evil.jpg in the program folder; nothing was written there.
  EXPECT_FALSE(QFileInfo::exists(InProgram("evil.jpg")));
}

TEST_F(RecordOperationsTest, DeleteRemovesTheRecordsTheirFilesAndRewritesTheMirror) {
  for (int id = 1; id <= 4; ++id) AddRecord(id);
  QDir(book).mkdir("VELM0002.VID");
  test::WriteAll(InBook("VELM0002.VID/VIDE0001.JPG"), "capture");
  test::WriteAll(InBook("VELM0002.ALB"), "album");
  QFile::remove(InBook("VELM0004.LOG"));  // a missing file is no error

  std::vector<db::Bookmark> marks;
  // Rows count from 0, so row 3 is record 4 and row 1 is record 2. The repeated row 1 must not
  // delete a second record, which the return value of 2 confirms.
  for (int row : {3, 1, 1}) marks.push_back(dm.LogTable.BookmarkAt(row));
  EXPECT_EQ(dm.DeleteSelectedRecords(marks), 2);
  EXPECT_EQ(JournalIds(), std::vector<int>({1, 3}));
  EXPECT_EQ(MirrorIds(), std::vector<int>({1, 3}));
  EXPECT_EQ(dm.Total, 2);
  // Record 2's profile, album and capture folder all go. Record 4's missing profile raises no
  // message, as the empty message list confirms.
  for (const char* gone : {"VELM0002.LOG", "VELM0002.ALB", "VELM0002.VID"}) EXPECT_FALSE(QFileInfo::exists(InBook(gone))) << gone;
  EXPECT_TRUE(QFileInfo::exists(InBook("VELM0001.LOG")));
  EXPECT_TRUE(ui.Messages().empty());
}

// Search fills SearchLogTable with the Bob records, 2 and 4. The test then does by hand what the
// main window does: it saves the journal's location, points LogTable at the search folder and sets
// SearchMode.
TEST_F(RecordOperationsTest, DeleteInSearchModeReachesTheLogBookAndItsMirror) {
  for (int id = 1; id <= 5; ++id) AddRecord(id, id % 2 == 0 ? "Bob" : "Ann");
  dm.Search("SELECT * FROM LOG WHERE (\"Log\".\"Diver\" LIKE '%Bob%') ");
  // The main window switches the journal to the results.
  dm.SearchReturnDatabase = dm.LogTable.DatabaseName();
  dm.SearchReturnTable = dm.LogTable.TableName();
  // Only the database folder changes; the table name LOG.DB is the same file name the search table
  // uses.
  dm.LogTable.SetDatabaseName(dm.SearchLogTable.DatabaseName());
  // The search table is closed before LogTable opens the same file.
  dm.SearchLogTable.Close();
  dm.LogTable.Open();
  dm.SearchMode = 1;
  ASSERT_EQ(JournalIds(), std::vector<int>({2, 4}));

  // Row 1 of the results is record 4; its profile is removed from the log book even though the
  // table in view is the search copy.
  dm.DeleteSelectedRecords({dm.LogTable.BookmarkAt(1)});
  EXPECT_EQ(JournalIds(), std::vector<int>({2}));
  EXPECT_FALSE(QFileInfo::exists(InBook("VELM0004.LOG")));
  // The mirror is the whole log book, not the search results.
  EXPECT_EQ(MirrorIds(), std::vector<int>({1, 2, 3, 5}));

  // Shutdown points the journal back at the log book.
  dm.VelmDataModuleDestroy();
  // After shutdown the journal's folder is the log book again, and record 4 is gone from it too.
  EXPECT_EQ(dm.LogTable.DatabaseName(), book);
  EXPECT_EQ(JournalIds(), std::vector<int>({1, 2, 3, 5}));
  EXPECT_EQ(MirrorIds(), std::vector<int>({1, 2, 3, 5}));
}

// CopySelection fills the temporary journal with the selected records in selection order, not
// table order, and leaves the journal's cursor where it was.
TEST_F(RecordOperationsTest, TheSelectionGoesToTheTemporaryJournalInItsOrderAndBack) {
  for (int id = 1; id <= 3; ++id) AddRecord(id);
  dm.LogTable.Last();
  // Rows 2 then 0, which are records 3 then 1.
  dm.CopySelection({dm.LogTable.BookmarkAt(2), dm.LogTable.BookmarkAt(0)});
  EXPECT_EQ(dm.LogTable.FieldByName("ID").AsInteger(), 3);  // the cursor stays
  std::vector<int> copied;
  for (dm.TmpLogTable.First(); !dm.TmpLogTable.Eof(); dm.TmpLogTable.Next())
    copied.push_back(dm.TmpLogTable.FieldByName("ID").AsInteger());
  EXPECT_EQ(copied, std::vector<int>({3, 1}));
  // The journal's ID field stays hidden after the copy.
  EXPECT_FALSE(dm.LogTable.FieldByName("ID").Visible());

  // Appending records whose numbers the journal has is refused as a whole.
  EXPECT_EQ(dm.AppendTmpLogTable(), -1);
  EXPECT_EQ(JournalIds(), std::vector<int>({1, 2, 3}));
  // Renumbering both temporary records to the unused IDs 8 and 9 lets the same append succeed.
  // Each change needs Edit before the setter and Post after it.
  dm.TmpLogTable.First();
  dm.TmpLogTable.Edit();
  dm.TmpLogTable.FieldByName("ID").SetAsInteger(8);
  dm.TmpLogTable.Post();
  dm.TmpLogTable.Next();
  dm.TmpLogTable.Edit();
  dm.TmpLogTable.FieldByName("ID").SetAsInteger(9);
  dm.TmpLogTable.Post();
  EXPECT_EQ(dm.AppendTmpLogTable(), 0);
  EXPECT_EQ(JournalIds(), std::vector<int>({1, 2, 3, 8, 9}));
  // Total follows the journal's new record count after the append.
  EXPECT_EQ(dm.Total, 5);
}

}  // namespace
