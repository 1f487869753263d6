// Export of journal records as a CSV file or a journal package, on a data
// module over a small log book with an album.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "exchange/JournalExport.h"
#include "platform/os/FileFaults.h"
#include "store/JournalCsv.h"
#include "store/RecordFiles.h"
#include "tests/exchange/ExportFixture.h"

namespace {

using journal_export::Outcome;
using journal_export::Target;

class JournalExportTest : public test::TestFolders {
 protected:
  void SetUp() override {
    test::TestFolders::SetUp();
    book_ = test::MakeExportBook();
    dm_ = std::make_unique<TVelmDataModule>();
    ASSERT_EQ(dm_->VelmDataModuleCreate(), 0);
    out_ = InProgram("out");
    QDir().mkpath(out_);
  }
  void TearDown() override {
    dm_.reset();
    test::TestFolders::TearDown();
  }
  db::Bookmark MarkOf(int id) {
    db::Table& t = dm_->LogTable;
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("ID").AsInteger() == id) return t.GetBookmark();
    ADD_FAILURE() << "no record " << id;
    return {};
  }
  std::vector<db::Bookmark> Marks(std::initializer_list<int> ids) {
    std::vector<db::Bookmark> marks;
    for (int id : ids) marks.push_back(MarkOf(id));
    return marks;
  }
  Outcome Export(std::vector<db::Bookmark> marks, int type, bool all = false) {
    return journal_export::ExportJournal(*dm_, marks, all, journal_export::PackageTarget(out_, type));
  }
  // The IDs of a CSV file's records, in file order, each record's bytes
  // checked against the journal's record of that number.
  std::vector<int> CsvIds(const QString& path) {
    const std::vector<int> ids = test::CsvIds(path);
    const QByteArray bytes = test::ReadAll(path);
    EXPECT_EQ(bytes.size(), static_cast<qsizetype>(ids.size()) * csv::kRecordSize);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const JournalRecord expected = test::ExportDive(ids[i], ids[i] == 2 ? 2 : 1);
      EXPECT_EQ(bytes.mid(static_cast<qsizetype>(i) * csv::kRecordSize, csv::kRecordSize), csv::EncodeRecord(expected))
          << ids[i];
    }
    return ids;
  }
  QString InOut(const QString& name) const { return QDir(out_).filePath(name); }

  test::ExportBook book_;
  std::unique_ptr<TVelmDataModule> dm_;
  QString out_;
};

// What each type writes for the records 3 and 1 (in that order): the CSV
// file always, the profiles from type 1 on, the album and media with type 2.
TEST_F(JournalExportTest, EachTypeWritesItsPartOfThePackage) {
  for (int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    QDir(out_).removeRecursively();
    QDir().mkpath(out_);
    const Outcome r = Export(Marks({3, 1}), type);
    ASSERT_TRUE(r.ok) << r.file.toStdString() << ": " << r.reason.toStdString();
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(CsvIds(InOut("logtable.csv")), std::vector<int>({3, 1}));
    for (int id : {1, 3}) {
      const QString profile = record_files::ProfileName(id);
      EXPECT_EQ(QFileInfo::exists(InOut(profile)), type >= 1);
      if (type >= 1) {
        EXPECT_EQ(test::ReadAll(InOut(profile)), test::ReadAll(dm_->ProfilePath(id)));
      }
    }
    EXPECT_FALSE(QFileInfo::exists(InOut("VELM0002.LOG")));
    EXPECT_EQ(QFileInfo::exists(InOut("VELM0001.ALB")), type == 2);
    EXPECT_EQ(QFileInfo::exists(InOut("VELM0001.VID")), type == 2);
    // A record without an album file gets neither album nor media folder.
    EXPECT_FALSE(QFileInfo::exists(InOut("VELM0003.ALB")));
    EXPECT_FALSE(QFileInfo::exists(InOut("VELM0003.VID")));
  }

  // The album: the media under their new names, the missing entry left out.
  const std::vector<album::AlbumEntry> entries = album::ReadAlbum(1, InOut("VELM0001.ALB"));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (album::AlbumEntry{album::kPicture, QStringLiteral("Reef \u00e9"), "PIC0001.jpg", ""}));
  EXPECT_EQ(entries[1], (album::AlbumEntry{album::kMovie, "Manta", "MOV0001.avi", "VIDE0001.JPG"}));
  EXPECT_EQ(get_album_prof_int(1, "List", "Count", 10, os::ToAnsi(InOut("VELM0001.ALB")).constData()), 2);
  const QDir media(InOut("VELM0001.VID"));
  EXPECT_EQ(media.entryList(QDir::Files, QDir::Name), QStringList({"MOV0001.avi", "PIC0001.jpg", "VIDE0001.JPG"}));
  EXPECT_EQ(test::ReadAll(media.filePath("PIC0001.jpg")), test::ReadAll(book_.picture));
  EXPECT_EQ(test::ReadAll(media.filePath("MOV0001.avi")), test::ReadAll(book_.movie));
  EXPECT_EQ(test::ReadAll(media.filePath("VIDE0001.JPG")), test::ReadAll(book_.capture));
}

TEST_F(JournalExportTest, ACsvFileOfItsOwnHoldsTheRecordsAlone) {
  Target t;
  t.type = journal_export::kJournalOnly;
  t.csvFile = InProgram("Log.csv");
  const Outcome r = journal_export::ExportJournal(*dm_, Marks({2}), false, t);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(CsvIds(t.csvFile), std::vector<int>({2}));
  EXPECT_EQ(QDir(ProgramFolder()).entryList({"VELM*"}), QStringList());
}

TEST_F(JournalExportTest, ExportingTwiceReplacesThePackageFilesAndAddsASecondSetOfMedia) {
  ASSERT_TRUE(Export(Marks({1, 3}), 2).ok);
  test::WriteAll(InOut("VELM0003.LOG"), "stale");
  ASSERT_TRUE(Export(Marks({1}), 2).ok);
  EXPECT_EQ(CsvIds(InOut("logtable.csv")), std::vector<int>({1}));
  EXPECT_EQ(test::ReadAll(InOut("VELM0001.LOG")), test::ReadAll(dm_->ProfilePath(1)));
  const std::vector<album::AlbumEntry> entries = album::ReadAlbum(1, InOut("VELM0001.ALB"));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "PIC0002.jpg");
  EXPECT_EQ(entries[1].path, "MOV0002.avi");
  EXPECT_EQ(entries[1].capture, "VIDE0002.JPG");
  EXPECT_EQ(QDir(InOut("VELM0001.VID")).entryList(QDir::Files).size(), 6);

  // The profile is replaced too.
  ASSERT_TRUE(Export(Marks({3}), 1).ok);
  EXPECT_EQ(test::ReadAll(InOut("VELM0003.LOG")), test::ReadAll(dm_->ProfilePath(3)));
}

// The first failure ends the export; what was written stays, and the
// outcome names the file and the reason.
TEST_F(JournalExportTest, TheFirstFailureEndsTheExportAndKeepsWhatWasWritten) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::function<QString()> failing;
    std::vector<int> csv;  // records in the CSV file afterwards
  };
  const Case cases[] = {
      {"movie capture missing",
       [&] { QFile::remove(book_.capture); },
       [&] { return book_.capture; },
       {1}},
      {"profile of a watch dive missing",
       [&] { QFile::remove(dm_->ProfilePath(3)); },
       [&] { return dm_->ProfilePath(3); },
       {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(out_).removeRecursively();
    QDir().mkpath(out_);
    const QByteArray keep = test::ReadAll(book_.capture);
    const QByteArray keepProfile = test::ReadAll(dm_->ProfilePath(3));
    c.damage();
    const Outcome r = Export(Marks({1, 3, 2}), 2);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.file, c.failing());
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_EQ(CsvIds(InOut("logtable.csv")), c.csv);
    EXPECT_FALSE(QFileInfo::exists(InOut("VELM0002.LOG")));
    test::WriteAll(book_.capture, keep);
    test::WriteAll(dm_->ProfilePath(3), keepProfile);
  }
  // The capture failed after the movie had been copied; the album holds the
  // picture written before it.
  QDir(out_).removeRecursively();
  QDir().mkpath(out_);
  QFile::remove(book_.capture);
  ASSERT_FALSE(Export(Marks({1}), 2).ok);
  EXPECT_EQ(test::ReadAll(InOut("VELM0001.VID/MOV0001.avi")), test::ReadAll(book_.movie));
  EXPECT_EQ(album::ReadAlbum(1, InOut("VELM0001.ALB")).size(), 1u);
}

// The CSV file itself cannot be written (a full disk): the failure names it
// with the system's reason, and an earlier file stays as it was.
TEST_F(JournalExportTest, ACsvFileThatCannotBeWrittenIsNamedAndTheOldOneStays) {
  test::WriteAll(InOut("logtable.csv"), "earlier");
  os::ArmFileFault(os::FaultMode::FailAt, 1);
  const Outcome r = Export(Marks({1}), 0);
  os::DisarmFileFault();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.file, InOut("logtable.csv"));
  EXPECT_EQ(r.reason, os::FileFaultReason());
  EXPECT_EQ(test::ReadAll(InOut("logtable.csv")), "earlier");
}

// Records entered by hand carry only a placeholder; one that lost it still
// goes out, with a placeholder in the package.
TEST_F(JournalExportTest, AHandMadeRecordWithoutProfileGetsAPlaceholderInThePackage) {
  QFile::remove(dm_->ProfilePath(2));
  const Outcome r = Export(Marks({2}), 1);
  ASSERT_TRUE(r.ok) << r.file.toStdString();
  EXPECT_EQ(test::ReadAll(InOut("VELM0002.LOG")), record_files::kPlaceholderProfile);
  EXPECT_FALSE(QFileInfo::exists(dm_->ProfilePath(2)));  // the log book is left alone
}

TEST_F(JournalExportTest, AllJournalsFollowsTheTableOrderAndRestoresTheCurrentRecord) {
  db::Table& t = dm_->LogTable;
  const db::Bookmark current = MarkOf(2);
  t.GotoBookmark(current);
  const Outcome r = Export({}, 1, true);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(CsvIds(InOut("logtable.csv")), std::vector<int>({1, 2, 3}));
  EXPECT_EQ(t.GetBookmark(), current);
  EXPECT_FALSE(t.ControlsDisabled());
}

// The log book's own folder never takes an export: its mirror, profiles
// and albums would be overwritten.
TEST_F(JournalExportTest, TheLogBookFolderIsRefusedAsTarget) {
  const QByteArray mirror = test::ReadAll(dm_->CsvPath());
  const QByteArray album = test::ReadAll(album::AlbumFilePath(book_.logDir, 1));
  out_ = book_.logDir + "/.";
  for (int type : {1, 2}) {
    const Outcome r = Export(Marks({1}), type);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.refused);
  }
  Target t;
  t.type = journal_export::kJournalOnly;
  t.csvFile = dm_->CsvPath();
  EXPECT_TRUE(journal_export::ExportJournal(*dm_, Marks({1}), false, t).refused);
  EXPECT_EQ(test::ReadAll(dm_->CsvPath()), mirror);
  EXPECT_EQ(test::ReadAll(album::AlbumFilePath(book_.logDir, 1)), album);
}

}  // namespace
