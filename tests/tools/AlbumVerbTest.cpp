// keldoran-tool album list, add and remove on a log book, and their refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "album/AlbumFiles.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/album/MediaFixtures.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/ToolProcess.h"

namespace {

class AlbumVerbTest : public test::TestFolders {
 protected:
  // Creates a log book through the data module, with journal records 1 and 2, and keeps its folder
  // in logDir. The module is destroyed before any test runs the tool, because a second data module
  // is refused while the first still holds the log book.
  void SetUp() override {
    test::TestFolders::SetUp();
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    for (int id : {1, 2}) {
      JournalRecord r;
      r.ID = id;
      r.Mode = 1;
      journal::AppendRecord(dm.LogTable, r);
    }
    logDir = dm.LogBookFolder;
    dm.VelmDataModuleDestroy();
    QDir().mkpath(InProgram("media"));
  }
  // Puts --logbook right after the verb. For example, {"add","--id","2",pic} becomes album add
  // --logbook <program folder> --id 2 pic.
  test::ToolRun Album(const QStringList& words) {
    return test::RunTool(QStringList{"album"} + words.mid(0, 1) + QStringList{"--logbook", ProgramFolder()} +
                             words.mid(1),
                         WindowsFolder());
  }
  QString logDir;
};

TEST_F(AlbumVerbTest, AddsPicturesAndMoviesAndListsThem) {
  const QString pic = InProgram("media/reef.jpg");
  test::MakePicture(pic, 400, 300);
  const QString movie = InProgram("media/manta.MPG");
  ASSERT_TRUE(test::MakeMovie(movie, 64, 48, 10));
  test::ToolRun r = Album({"add", "--id", "2", pic, "--comment", "Reef wall"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  r = Album({"add", "--id", "2", movie, "--comment", "Manta at the cleaning station"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // The movie's capture image is stored as VIDE0001.JPG in record 2's capture folder.
  EXPECT_EQ(QImage(album::CapturePath(logDir, 2, "VIDE0001.JPG")).size(), QSize(117, 88));
  r = Album({"list", "--id", "2"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Each entry is one tab-separated line: entry number, kind, comment cut to 20 characters, source
  // path, and capture name. The picture has an empty capture name.
  EXPECT_EQ(r.out, QString("1\t1\tReef wall\t%1\t\n2\t2\tManta at the cleanin\t%2\tVIDE0001.JPG\n").arg(pic, movie));
  r = Album({"list", "--id", "1"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.isEmpty());

  // Removing entry 1 renumbers the movie to entry 1, as the next list shows.
  r = Album({"remove", "--id", "2", "--entry", "1"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  r = Album({"list", "--id", "2"});
  EXPECT_EQ(r.out, QString("1\t2\tManta at the cleanin\t%1\tVIDE0001.JPG\n").arg(movie));
}

// Exit code 2 marks bad arguments or usage. Exit code 1 marks a refusal about the record, the file
// or the album.
TEST_F(AlbumVerbTest, RefusalsExitWithOneAndSayWhy) {
  test::MakePicture(InProgram("media/a.png"), 10, 10);
  test::MakePicture(InProgram("media/a.jpg"), 10, 10);
  const struct {
    QStringList words;
    int code;
    const char* says;
  } cases[] = {
      {{"add", "--id", "1", InProgram("media/a.png")}, 1, "pictures (.bmp, .jpg, .jpeg) and movies"},
      {{"add", "--id", "9", InProgram("media/a.jpg")}, 1, "No journal record found: 9"},
      {{"add", "--id", "1", InProgram("media/none.jpg")}, 1, "does not exist"},
      {{"remove", "--id", "1", "--entry", "1"}, 1, "has no entry 1"},
      {{"list", "--id", "0"}, 2, "--id takes a record number"},
      {{"add", "--id", "1"}, 2, "usage"},
  };
  for (const auto& c : cases) {
    const test::ToolRun r = Album(c.words);
    EXPECT_EQ(r.code, c.code) << c.words.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
  // An album with 50 entries is written straight into record 1's album file. One more add is then
  // refused.
  std::vector<album::AlbumEntry> full;
  for (int i = 0; i < 50; ++i) full.push_back({1, "", QString("/p/%1.jpg").arg(i), ""});
  album::WriteAlbum(1, full, album::AlbumFilePath(logDir, 1));
  const test::ToolRun r = Album({"add", "--id", "1", InProgram("media/a.jpg")});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Reached maximum record")) << r.err.toStdString();
}

// No --logbook is passed, so help is answered without opening a log book.
TEST_F(AlbumVerbTest, EveryAlbumVerbAnswersHelp) {
  for (const char* verb : {"list", "add", "remove"}) {
    const test::ToolRun r = test::RunTool({"album", verb, "--help"}, WindowsFolder());
    EXPECT_EQ(r.code, 0) << verb;
    EXPECT_TRUE(r.out.startsWith(QString("usage: keldoran-tool album ") + verb)) << r.out.toStdString();
  }
}

}  // namespace
