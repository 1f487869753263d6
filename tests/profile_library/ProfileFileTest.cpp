/*
 * Checks ProfileFile against a real TEST.INI in the fixture's program folder. It covers lookup
 * that ignores case and keeps the first match, quoted values, and writes that keep other lines. It
 * also checks that Save never loses or replaces a file it could not read or could not finish
 * writing. Each test writes the file with test::WriteAll, opens it with ProfileFile, and then
 * checks the raw bytes through Content or reads back with a fresh instance. The last test covers
 * the ToHex and FromHex pair.
 */
#include "profile_library/ProfileFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "tests/support/TestFolders.h"

namespace {

class ProfileFileTest : public test::TestFolders {
 protected:
  std::filesystem::path Path() const { return InProgram("TEST.INI").toStdString(); }
  QByteArray Content() const { return test::ReadAll(InProgram("TEST.INI")); }
};

TEST_F(ProfileFileTest, WindowsLookupRules) {
  test::WriteAll(InProgram("TEST.INI"),
                 "; a comment\r\n"
                 "[Config]\r\n"
                 "  Top Dir =  C:\\KELDORAN  \r\n"
                 "Quoted=\"  padded  \"\r\n"
                 "top dir=second wins never\r\n"
                 "[config]\r\n"
                 "Other=in a second section of the same name\r\n");
  velm::ProfileFile f(Path());
  // Lookup ignores the case of section and key and the blanks around the stored key, and the
  // unquoted value loses its outer blanks.
  EXPECT_EQ(f.Get("CONFIG", "top dir"), "C:\\KELDORAN");
  // The quotes are stripped, but the blanks inside them are kept.
  EXPECT_EQ(f.Get("Config", "Quoted"), "  padded  ");
  EXPECT_FALSE(f.Get("Config", "Other"));  // the first matching section wins
  EXPECT_FALSE(f.Get("Missing", "Top Dir"));
}

TEST_F(ProfileFileTest, WritingKeepsOtherLinesAndPlacesNewKeys) {
  test::WriteAll(InProgram("TEST.INI"),
                 "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  velm::ProfileFile f(Path());
  f.Set("a", "X", "10");       // replaced in place
  f.Set("A", "z", "3");        // after the last entry of [A], before the blank line
  f.Set("C", "w", " lead");    // new section at the end; blanks kept by quoting
  ASSERT_TRUE(f.Save());
  EXPECT_EQ(Content(),
            "; keep me\r\n[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=\" lead\"\r\n");
  EXPECT_EQ(velm::ProfileFile(Path()).Get("C", "W"), " lead");

  f.RemoveKey("B", "y");
  f.RemoveSection("A");
  ASSERT_TRUE(f.Save());
  // Removing [A] also drops the blank line that followed its entries, and removing y leaves [B] as
  // a bare header.
  EXPECT_EQ(Content(), "; keep me\r\n[B]\r\n[C]\r\nw=\" lead\"\r\n");
}

TEST_F(ProfileFileTest, GarbageAndMissingFilesReadAsEmpty) {
  EXPECT_FALSE(velm::ProfileFile(Path()).Get("A", "b"));
  QByteArray garbage;
  // The bytes are not text; the file must read as holding no entries and still be overwritten by
  // Save.
  for (int i = 0; i < 4096; ++i) garbage.append(static_cast<char>((i * 7919) & 0xFF));
  test::WriteAll(InProgram("TEST.INI"), garbage);
  velm::ProfileFile f(Path());
  f.Set("A", "b", "c");
  ASSERT_TRUE(f.Save());
  EXPECT_EQ(velm::ProfileFile(Path()).Get("A", "b"), "c");
}

TEST_F(ProfileFileTest, FailedSaveLeavesTheOldFile) {
  velm::ProfileFile missing(InProgram("NO_SUCH_DIR/TEST.INI").toStdString());
  missing.Set("A", "b", "c");
  EXPECT_FALSE(missing.Save());

  // The disk fills up while a longer file is written over the old one.
  test::WriteAll(InProgram("TEST.INI"), "[A]\r\nb=old\r\n");
  velm::ProfileFile f(Path());
  f.Set("A", "b", std::string(4000, 'n'));
  // EXPECT_EXIT runs the statement in a child process, so the limited disk stays out of this one;
  // the checks after it show the old bytes intact and no second file left in the folder.
  EXPECT_EXIT(test::RunOnAFullDisk(1000, [&] { return f.Save(); }), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Content(), "[A]\r\nb=old\r\n");
  EXPECT_EQ(QDir(ProgramFolder()).entryList(QDir::Files), QStringList({"TEST.INI"}));
}

// A settings file that is there but cannot be read must survive the next
// write: replacing it would lose every setting it holds.
TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  const QByteArray settings = "[Config]\r\nSerial Port=3\r\n";
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"larger than any profile file",
       [&] {
         test::WriteAll(InProgram("TEST.INI"), settings);
         QFile file(InProgram("TEST.INI"));
         // 17 << 20 is 17 MiB; resize grows the file without writing data.
         ASSERT_TRUE(file.resize(17 << 20));  // sparse, so cheap
       }},
      {"a folder", [&] { QDir(ProgramFolder()).mkdir("TEST.INI"); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    // Type and size are taken before opening, so the checks after the failed Save show the entry
    // unchanged whatever kind it is.
    const auto before = std::filesystem::status(Path()).type();
    const auto size = QFileInfo(InProgram("TEST.INI")).size();
    velm::ProfileFile f(Path());
    EXPECT_FALSE(f.Readable());
    EXPECT_FALSE(f.Get("Config", "Serial Port"));
    f.Set("Config", "Serial Port", "1");
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(std::filesystem::status(Path()).type(), before);
    EXPECT_EQ(QFileInfo(InProgram("TEST.INI")).size(), size);
    std::filesystem::remove_all(Path());
  }
}

TEST_F(ProfileFileTest, ARewriteKeepsTheFilesPermissions) {
  test::WriteAll(InProgram("TEST.INI"), "[A]\r\nx=1\r\n");
  // Only owner read and write remain, so a rewrite that came out with other permissions would fail
  // the check below.
  std::filesystem::permissions(Path(), std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
  velm::ProfileFile f(Path());
  EXPECT_TRUE(f.Readable());
  f.Set("A", "x", "2");
  ASSERT_TRUE(f.Save());
  EXPECT_EQ(std::filesystem::status(Path()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(velm::ProfileFile(Path()).Get("A", "x"), "2");
}

TEST(Hex, RoundTripAndRejectsDamage) {
  const unsigned char bytes[] = {0x00, 0x7F, 0x80, 0xFF};
  const std::string hex = velm::ToHex(bytes, sizeof bytes);
  EXPECT_EQ(hex, "007F80FF");
  unsigned char back[4] = {};
  EXPECT_TRUE(velm::FromHex(hex, back, sizeof back));
  EXPECT_EQ(0, std::memcmp(bytes, back, 4));
  EXPECT_FALSE(velm::FromHex("007F80F", back, sizeof back));   // cut short
  EXPECT_FALSE(velm::FromHex("007F80FG", back, sizeof back));  // not hex
}

}  // namespace
