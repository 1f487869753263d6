/*
 * Tests loading and saving the article lists (divers, places, weather, tank and the default diver)
 * in the USERCONF folder, and how a save updates the data module. Save writes only the lists whose
 * Changed flag is set, using the REGIST.TMP work file and .MOV files set aside. Load completes or
 * undoes a replacement that was cut off, and a table of interrupted states checks which file
 * survives each step. The button and row-deletion rules are tested as plain functions without
 * files.
 */
#include "settings/ArticleLists.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "profile_library/velm.h"
#include "store/Dataunit.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

using articles::ArticleLists;
using articles::Buttons;

class ArticleListsTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }
  QString Uconf(const char* name) const { return InProgram(QStringLiteral("USERCONF/") + name); }

  test::ScriptedUi ui;
  TVelmDataModule dm;
};

TEST_F(ArticleListsTest, EmptyStoreLoadsEmptyListsAndSavingUnmarkedWritesNothing) {
  ArticleLists l;
  ASSERT_EQ(articles::Load(l), articles::LoadResult::Loaded);
  EXPECT_TRUE(l.Weather.isEmpty() && l.Tank.isEmpty() && l.Divers.isEmpty() && l.Places.isEmpty());
  EXPECT_TRUE(l.DefaultDiver.isEmpty());
  const QStringList before = QDir(InProgram("USERCONF")).entryList(QDir::Files);
  l.Divers << "Ann";  // changed, but not marked
  EXPECT_TRUE(articles::Save(l, dm));
  EXPECT_EQ(QDir(InProgram("USERCONF")).entryList(QDir::Files), before);
}

TEST_F(ArticleListsTest, SavedListsReadBackAndTheDataModuleFollows) {
  ArticleLists l;
  ASSERT_EQ(articles::Load(l), articles::LoadResult::Loaded);
  l.Divers = {"Ann", "", "Smith, John"};  // an empty entry and a comma survive
  l.Places = {"Blue Hole", "Reef, north"};
  l.Weather = {"Sunny, calm", "Rain"};
  l.Tank = {"Steel"};
  l.DefaultDiver = "Nobody Listed";  // need not be in the list
  l.DiversChanged = l.PlacesChanged = l.WeatherChanged = l.TankChanged = true;
  l.DefaultDiverChanged = true;
  ASSERT_TRUE(articles::Save(l, dm));

  // Each entry is one line with a newline after it, so the empty entry shows as a blank line and
  // the comma stays inside its entry.
  EXPECT_EQ(test::ReadAll(Uconf("DIVER.LST")), "Ann\n\nSmith, John\n");
  // Neither the work file nor the shared move file is left after a successful save.
  EXPECT_FALSE(QFileInfo::exists(Uconf("REGIST.MOV")));
  EXPECT_FALSE(QFileInfo::exists(Uconf("REGIST.TMP")));
  EXPECT_EQ(dm.DiverList, l.Divers);
  EXPECT_EQ(dm.DiverCount, 3);
  EXPECT_EQ(dm.PlaceList, l.Places);
  EXPECT_EQ(dm.WeatherList, l.Weather);
  EXPECT_EQ(dm.WeatherCount, 2);
  EXPECT_EQ(dm.TankList, l.Tank);
  EXPECT_EQ(dm.DefaultDiver, "Nobody Listed");
  // Counts also go to the user store: 3 divers and 2 places.
  EXPECT_EQ(get_uconf_int("Count", "Diver Lst", 10), 3);
  EXPECT_EQ(get_uconf_int("Count", "Loca Lst", 10), 2);

  ArticleLists back;
  ASSERT_EQ(articles::Load(back), articles::LoadResult::Loaded);
  EXPECT_EQ(back.Divers, l.Divers);
  EXPECT_EQ(back.Places, l.Places);
  EXPECT_EQ(back.Weather, l.Weather);
  EXPECT_EQ(back.Tank, l.Tank);
  EXPECT_EQ(back.DefaultDiver, "Nobody Listed");

  // A shorter list replaces the longer one completely.
  back.Weather = {"Fog"};
  back.WeatherChanged = true;
  ASSERT_TRUE(articles::Save(back, dm));
  ArticleLists again;
  articles::Load(again);
  EXPECT_EQ(again.Weather, QStringList({"Fog"}));
}

TEST_F(ArticleListsTest, AFailedWriteKeepsTheOldListFile) {
  test::WriteAll(Uconf("DIVER.LST"), "Old\n");
  QDir().mkpath(Uconf("REGIST.TMP"));  // the temporary file cannot be written
  ArticleLists l;
  ASSERT_EQ(articles::Load(l), articles::LoadResult::Loaded);
  l.Divers = {"New"};
  l.DiversChanged = true;
  l.DefaultDiverChanged = true;
  l.DefaultDiver = "Later step";
  // Save stops at the first failure, so the default diver, which is saved after the lists, never
  // reaches the data module.
  EXPECT_FALSE(articles::Save(l, dm));
  EXPECT_EQ(test::ReadAll(Uconf("DIVER.LST")), "Old\n");
  EXPECT_TRUE(dm.DefaultDiver.isEmpty());  // the save stopped before it
}

// Saving over lists that exist replaces them whole, and no work or move
// file stays behind.
TEST_F(ArticleListsTest, SavingOverExistingListsReplacesThem) {
  test::WriteAll(Uconf("DIVER.LST"), "Old diver\nSecond\nThird\n");
  test::WriteAll(Uconf("LOCA.LST"), "Old place\n");
  ArticleLists l;
  ASSERT_EQ(articles::Load(l), articles::LoadResult::Loaded);
  // Three lines give three entries, so the checks below show that the one-entry list replaced all
  // three.
  ASSERT_EQ(l.Divers.size(), 3);
  l.Divers = {"Ann"};
  l.Places = {"Reef", "Wall"};
  l.DiversChanged = l.PlacesChanged = true;
  ASSERT_TRUE(articles::Save(l, dm));
  EXPECT_EQ(test::ReadAll(Uconf("DIVER.LST")), "Ann\n");
  EXPECT_EQ(test::ReadAll(Uconf("LOCA.LST")), "Reef\nWall\n");
  EXPECT_EQ(QDir(InProgram("USERCONF")).entryList({"*.MOV", "*.TMP"}, QDir::Files), QStringList());
}

// A save of the diver list interrupted at each step, while "LOCA.LST" does
// not exist yet: the next start finds the diver list whole (old or new) and
// no place list made out of it.
TEST_F(ArticleListsTest, AnInterruptedReplacementRestoresOnlyItsOwnList) {
  struct Case {
    const char* step;
    QList<std::pair<const char*, const char*>> files;  // name, contents
    const char* divers;
  };
  // Each row is the folder as a save might leave it; the old list is expected until the new one is
  // fully in place under DIVER.LST. The rows for an older program cover DIVER.LST missing beside
  // DIVER.MOV, and a REGIST.MOV copy beside the list.
  const Case cases[] = {
      {"work file written", {{"DIVER.LST", "Old\n"}, {"REGIST.TMP", "New\n"}}, "Old\n"},
      {"list copied aside", {{"DIVER.LST", "Old\n"}, {"DIVER.MOV", "Old\n"}, {"REGIST.TMP", "New\n"}},
       "Old\n"},
      {"new list in place", {{"DIVER.LST", "New\n"}, {"DIVER.MOV", "Old\n"}}, "New\n"},
      {"list moved aside by an older program", {{"DIVER.MOV", "Old\n"}, {"REGIST.TMP", "New\n"}}, "Old\n"},
      {"shared move file copied by an older program", {{"DIVER.LST", "Old\n"}, {"REGIST.MOV", "Old\n"}},
       "Old\n"},
  };
  for (const Case& c : cases) {
    QDir uconf(InProgram("USERCONF"));
    // Clearing every list, move and work file keeps each case independent of the one before it.
    for (const QString& f : uconf.entryList({"*.LST", "*.MOV", "*.TMP"}, QDir::Files)) uconf.remove(f);
    for (const auto& [name, contents] : c.files) test::WriteAll(Uconf(name), contents);
    ArticleLists l;
    ASSERT_EQ(articles::Load(l), articles::LoadResult::Loaded) << c.step;
    EXPECT_EQ(test::ReadAll(Uconf("DIVER.LST")), c.divers) << c.step;
    // A leftover REGIST.TMP or REGIST.MOV must not be restored as the place list, which has no
    // file yet.
    EXPECT_FALSE(QFileInfo::exists(Uconf("LOCA.LST"))) << c.step;
    EXPECT_TRUE(l.Places.isEmpty()) << c.step;
    // No .MOV file may remain once Load has settled the state.
    EXPECT_EQ(uconf.entryList({"*.MOV"}, QDir::Files), QStringList()) << c.step;
  }
}

TEST_F(ArticleListsTest, AListLeftOnlyUnderAnOlderSharedMoveFileIsRestored) {
  test::WriteAll(Uconf("REGIST.MOV"), "Ann\nBob\n");  // DIVER.LST was moved aside
  test::WriteAll(Uconf("LOCA.LST"), "Reef\n");
  ArticleLists l;
  ASSERT_EQ(articles::Load(l), articles::LoadResult::Loaded);
  EXPECT_EQ(l.Divers, QStringList({"Ann", "Bob"}));
  // Load also moves the list back to DIVER.LST and removes REGIST.MOV, rather than only reading
  // it.
  EXPECT_EQ(test::ReadAll(Uconf("DIVER.LST")), "Ann\nBob\n");
  EXPECT_FALSE(QFileInfo::exists(Uconf("REGIST.MOV")));
}

TEST_F(ArticleListsTest, WithoutAUserFolderNothingLoads) {
  QDir(InProgram("USERCONF")).removeRecursively();
  ArticleLists l;
  EXPECT_EQ(articles::Load(l), articles::LoadResult::NoUserFolder);
}

TEST(ArticleButtons, Rule) {
  struct Case {
    int count, maximum;
    QList<int> selected;
    Buttons expected;  // add, modify, remove, up, down
  };
  // Add needs the count to be below the maximum, modify needs exactly one selected row, and remove
  // needs any selection; up and down need one row that is not the first or the last, respectively.
  const Case cases[] = {
      {0, 100, {}, {true, false, false, false, false}},
      {100, 100, {}, {false, false, false, false, false}},
      {99, 100, {}, {true, false, false, false, false}},
      {3, 1000, {0}, {true, true, true, false, true}},
      {3, 1000, {1}, {true, true, true, true, true}},
      {3, 1000, {2}, {true, true, true, true, false}},
      {1, 1000, {0}, {true, true, true, false, false}},
      {3, 1000, {0, 2}, {true, false, true, false, false}},
      {1000, 1000, {5}, {false, true, true, true, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(articles::ButtonRule(c.count, c.maximum, c.selected), c.expected)
        << c.count << " selected " << c.selected.size();
  }
}

TEST(ArticleButtons, DeletingRowsSelectsTheFollower) {
  struct Case {
    QStringList list;
    QList<int> selected;
    QStringList after;
    int select;
  };
  // The row to select is the smallest deleted index, limited to the last remaining row, or -1 when
  // the list is empty; the order of the selection does not matter.
  const Case cases[] = {
      {{"a", "b", "c", "d", "e"}, {1, 2}, {"a", "d", "e"}, 1},
      {{"a", "b", "c"}, {2}, {"a", "b"}, 1},        // past the end: the last row
      {{"a", "b", "c"}, {0, 1, 2}, {}, -1},
      {{"a", "b", "c", "d"}, {3, 1}, {"a", "c"}, 1},
  };
  // Each case copies its list because DeleteRows changes the list it is given.
  for (Case c : cases) {
    QStringList list = c.list;
    EXPECT_EQ(articles::DeleteRows(list, c.selected), c.select);
    EXPECT_EQ(list, c.after);
  }
}

}  // namespace
