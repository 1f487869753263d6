// What a start must never do to a log book or to the settings: share the
// journal with a second program, replace a settings file it could not read,
// lose a folder whose name is outside Windows-1252, or trust a list count.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/os/Codec.h"
#include "profile_library/velm.h"
#include "store/Dataunit.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

class StartSafetyTest : public test::TestFolders {
 protected:
  void SetLogDir(const QString& folder) {
    set_prof_path("Config", "Log Dir", os::PathToBytes(folder).constData(), "KELDORAN.INI");
  }
  QByteArray IniBytes() const { return test::ReadAll(InWindows("KELDORAN.INI")); }

  test::ScriptedUi ui;
};

TEST_F(StartSafetyTest, TwoProgramsWithTheirOwnWindowsFoldersNeverShareOneLogBook) {
  QDir(ProgramFolder()).mkdir("book");
  SetLogDir(InProgram("book"));
  auto first = std::make_unique<TVelmDataModule>();
  ASSERT_EQ(first->VelmDataModuleCreate(), 0);

  // A second program whose Windows folder names the same log book.
  QTemporaryDir otherWindows;
  qputenv("KELDORAN_WINDIR", otherWindows.path().toLocal8Bit());
  SetLogDir(InProgram("book"));
  {
    TVelmDataModule second;
    EXPECT_EQ(second.VelmDataModuleCreate(), 1);
    ASSERT_EQ(ui.MessageIds(), std::vector<int>({5080}));
    EXPECT_TRUE(ui.Messages()[0].text.contains(InProgram("book")));
    EXPECT_FALSE(second.LogTable.Active());
  }
  first.reset();  // the first one ends: the log book is free again
  ui.Clear();
  TVelmDataModule third;
  EXPECT_EQ(third.VelmDataModuleCreate(), 0);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(StartSafetyTest, ALogBookFolderThatCannotHoldTheLockIsReportedWithItsReason) {
  SetLogDir(QStringLiteral("/sys"));  // no file can be made there, not even by root
  TVelmDataModule dm;
  EXPECT_EQ(dm.VelmDataModuleCreate(), 1);
  ASSERT_EQ(ui.MessageIds(), std::vector<int>({5081}));
  EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral("/sys/KELDORAN.LCK: ")));
}

// KELDORAN.INI or USERCONF.INI that is there but cannot be read: the start
// says so, and neither the start nor the shutdown replaces the file.
TEST_F(StartSafetyTest, ASettingsFileThatCannotBeReadIsReportedAndKept) {
  struct Case {
    const char* name;
    QString path;
    QByteArray content;
  };
  QDir(ProgramFolder()).mkdir("USERCONF");
  const Case cases[] = {
      {"KELDORAN.INI", InWindows("KELDORAN.INI"),
       "[Config]\r\nLog Dir=/data/dives\r\nSerial Port=3\r\n"},
      {"USERCONF.INI", InProgram("USERCONF/USERCONF.INI"), "[Measure]\r\nMode=2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    test::WriteAll(c.path, c.content);
    {
      QFile file(c.path);
      ASSERT_TRUE(file.resize(17 << 20));  // beyond what a settings file may be
    }
    const QDateTime written = QFileInfo(c.path).lastModified();
    {
      TVelmDataModule dm;
      ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
      ASSERT_EQ(ui.MessageIds(), std::vector<int>({5082}));
      EXPECT_TRUE(ui.Messages()[0].text.endsWith(c.path));
      dm.SaveSettings();
      dm.VelmDataModuleDestroy();
    }
    EXPECT_EQ(QFileInfo(c.path).size(), 17 << 20);
    EXPECT_EQ(QFileInfo(c.path).lastModified(), written);
    QFile file(c.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(c.content.size()), c.content);
    file.close();
    QFile::remove(c.path);
  }
}

TEST_F(StartSafetyTest, ALogBookFolderOutsideWindows1252IsKept) {
  const QString book = InProgram(QStringLiteral("\u65e5\u672cLOG"));
  ASSERT_TRUE(QDir().mkpath(book));
  SetLogDir(book);
  {
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    EXPECT_EQ(dm.LogBookFolder, book);
    dm.SaveSettings();  // as the environment dialog stores it
    dm.VelmDataModuleDestroy();
  }
  EXPECT_FALSE(QFileInfo::exists(InProgram("LOG")));
  TVelmDataModule again;
  ASSERT_EQ(again.VelmDataModuleCreate(), 0);
  EXPECT_EQ(again.LogBookFolder, book);
}

TEST_F(StartSafetyTest, AnOlderSettingsFileWithAWindows1252PathStillNamesItsFolder) {
  const QString book = InProgram(QStringLiteral("Tauchb\u00fccher"));
  ASSERT_TRUE(QDir().mkpath(book));
  test::WriteAll(InWindows("KELDORAN.INI"),
                 "[Config]\r\nLog Dir=" + os::ToAnsi(book) + "\r\nSerial Port=1\r\n");
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  EXPECT_EQ(dm.LogBookFolder, book);
}

TEST_F(StartSafetyTest, AProgramFolderWithNonAsciiLettersFindsItsLists) {
  const QString program = InProgram(QStringLiteral("j\u00fcrgen/Tauchbuch"));
  ASSERT_TRUE(QDir().mkpath(program + "/USERCONF"));
  ASSERT_TRUE(QDir::setCurrent(program));
  test::WriteAll(program + "/USERCONF/DIVER.LST", "Ann\nBob\n");
  test::WriteAll(program + "/USERCONF/LOCA.LST", "Reef\n");
  test::WriteAll(program + "/USERCONF/USERDEF.LST", "Camera,USER0001.LST\n");
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  EXPECT_EQ(dm.LogBookFolder, program + "/LOG");
  EXPECT_EQ(dm.DiverList, QStringList({"Ann", "Bob"}));
  EXPECT_EQ(dm.PlaceList, QStringList({"Reef"}));
  EXPECT_EQ(dm.ArticleNames, QStringList({"Camera"}));
}

TEST_F(StartSafetyTest, KeyedListCountsAreCappedAtTheListsMaximum) {
  QDir(ProgramFolder()).mkdir("USERCONF");
  // (20 000 000 once took 85 s and half a gigabyte to start.)
  set_uconf_int("Weather", "Count", 10, 1000);
  set_uconf_index_data("Weather", 1, "Sunny");
  set_uconf_int("Tank", "Count", 10, -5);
  TVelmDataModule dm;
  ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  EXPECT_EQ(dm.WeatherCount, TVelmDataModule::kMaxWeatherEntries);
  ASSERT_EQ(dm.WeatherList.size(), TVelmDataModule::kMaxWeatherEntries);
  EXPECT_EQ(dm.WeatherList.front(), "Sunny");
  EXPECT_EQ(dm.TankCount, 0);
  EXPECT_TRUE(dm.TankList.isEmpty());
}

}  // namespace
