// The user-preference conversion of the two predecessor programs: their
// list files read from the byte layouts, and the user articles, common
// contents, defaults, divers and places added to this program's lists.
#include "exchange/PredecessorPreferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "exchange/PredecessorRecordList.h"
#include "exchange/ZepgrphFile.h"
#include "settings/FolderCreate.h"
#include "store/Dataunit.h"
#include "store/Velm.h"
#include "tests/exchange/PreferenceFixtures.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"
#include "watchlink/Progress.h"

// Texts readable in failure messages.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using predecessor::Kind;

// Each record is length bytes. The last byte is never text, trailing padding is removed and max,
// when not 0, caps how many records are read.
TEST(PredecessorRecordList, RecordsLoseTheirPaddingAndKeepTheirPlaces) {
  struct Case {
    const char* name;
    QByteArray data;
    int length;
    int max;
    QStringList expected;
  };
  // With length 13, "ABCDEFGHIJKLX" yields the 12 characters before the unused last byte. A
  // trailing "Bob" shorter than 21 bytes is no record.
  const Case cases[] = {
      {"padded texts", fixtures::RecordList({"Ann", "Smith, John"}, 21), 21, 0, {"Ann", "Smith, John"}},
      {"all-blank record stays as an empty slot", fixtures::RecordList({"Suit", "", "Gas"}, 13), 13, 0,
       {"Suit", "", "Gas"}},
      {"leading blanks are text", fixtures::RecordList({"  Reef"}, 21), 21, 0, {"  Reef"}},
      {"full-width text, last byte unused", QByteArray("ABCDEFGHIJKLX"), 13, 0, {"ABCDEFGHIJKL"}},
      {"a zero byte ends the text", QByteArray("Ann\0junk    \0", 13), 13, 0, {"Ann"}},
      {"so does a line end", QByteArray("Ann\nBob     \0", 13), 13, 0, {"Ann"}},
      {"short last record ignored", fixtures::RecordList({"Ann"}, 21) + "Bob", 21, 0, {"Ann"}},
      {"at most four slots", fixtures::RecordList({"A", "B", "C", "D", "E"}, 13), 13, 4, {"A", "B", "C", "D"}},
      {"Windows-1252 text", QByteArray("Se\xF1or Mu\xF1oz         ", 20) + '\0', 21, 0, {"Se\u00F1or Mu\u00F1oz"}},
      {"empty file", QByteArray(), 21, 0, {}},
  };
  // The case name is printed with a failure, so one failing case does not hide the others.
  for (const Case& c : cases) {
    EXPECT_EQ(predecessor::ParseRecordList(c.data, c.length, c.max), c.expected) << c.name;
  }
}

TEST(PredecessorZepgrph, ListsStartAtLineThreeOnlyInVersionedFilesOfTwentyFourLines) {
  const QStringList divers{"Ann", "Bob"};
  const QStringList places{"Reef"};
  struct Case {
    const char* name;
    QByteArray data;
    QStringList divers;
    QStringList places;
  };
  // Without the version line the lists sit one line higher; the same file
  // read with the wrong start would shift every entry by one.
  QByteArray shortVersioned = fixtures::Zepgrph(divers, places, true, 23);
  QByteArray wideVersion = fixtures::Zepgrph(divers, places, false, 26);
  wideVersion.replace("COM1\r\n4800\r\n", "COM1\r\n4800\r\n12\r\n");
  const Case cases[] = {
      {"versioned, 26 lines: start 3", fixtures::Zepgrph(divers, places, true), divers, places},
      {"unversioned: start 2", fixtures::Zepgrph(divers, places, false), divers, places},
      // 23 lines: line 2 ("2") is read as the first diver, the last diver
      // line as the first place.
      {"versioned but 23 lines: start 2", shortVersioned, {"2", "Ann", "Bob"}, places},
      {"line 2 not a single digit: start 2", wideVersion, {"12", "Ann", "Bob"}, places},
      {"LF line ends, blanks trimmed, empty lines skipped",
       "a\nb\n3\n  Ann  \n\n Bob\n" + QByteArray("x\n").repeated(7) + "  Reef \n" + QByteArray("\n").repeated(12),
       {"Ann", "Bob", "x", "x", "x", "x", "x", "x", "x"}, {"Reef"}},
      {"a lone CR or zero byte ends a line", QByteArray("a\nb\nAnn\rjunk\nBob\0junk\n", 22), {"Ann", "Bob"}, {}},
      {"empty file", QByteArray(), {}, {}},
  };
  // The two lists are checked apart, so a shift by one shows in whichever list it reaches.
  for (const Case& c : cases) {
    const predecessor::DosLists lists = predecessor::ParseZepgrph(c.data);
    EXPECT_EQ(lists.divers, c.divers) << c.name;
    EXPECT_EQ(lists.places, c.places) << c.name;
  }
}

TEST(PredecessorZepgrph, OnlyThirtyTwoLinesOfAtMost127CharactersAreRead) {
  // A long diver line is cut, not split into two lines.
  QByteArray data = "a\r\nb\r\n" + QByteArray(200, 'D') + "\r\n" + QByteArray("P\r\n").repeated(40);
  const predecessor::DosLists lists = predecessor::ParseZepgrph(data);
  ASSERT_EQ(lists.divers.size(), 10);
  EXPECT_EQ(lists.divers.first(), QString(127, u'D'));
  EXPECT_EQ(lists.places.size(), 10);

  // Line 31 is the last one read: a versionless file's places end at 21.
  QByteArray lateVersion = QByteArray("x\r\n").repeated(34);
  EXPECT_EQ(predecessor::ParseZepgrph(lateVersion).places.size(), 10);
}

// Each test gets a fresh module and an empty predecessor folder named OLD under the program
// folder.
class PredecessorPreferencesTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    source = InProgram("OLD");
    QDir().mkpath(source);
  }
  QString Uconf(const QString& name) const { return InProgram(QStringLiteral("USERCONF/") + name); }
  QStringList UconfFiles() const { return QDir(InProgram("USERCONF")).entryList(QDir::Files, QDir::Name); }
  void PutSource(const char* name, const QByteArray& bytes) {
    test::WriteAll(QDir(source).filePath(QLatin1String(name)), bytes);
  }
  // Reads one "User Item" slot as the text "name,file" that the defaults fill.
  QString Item(int slot) { return velmq::GetUconfIndexData("User Item", slot, 260); }

  test::ScriptedUi ui;
  TVelmDataModule dm;
  QString source;
};

// The article "Suit" already uses USER0001.LST, so new articles take the next free numbers, 0002
// and 0003.
TEST_F(PredecessorPreferencesTest, UserArticlesCommonContentsAndDefaultsJoinTheExistingOnes) {
  // This program has an article "Suit" with contents and common contents.
  test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\nSuit,USER0001.LST\n");
  test::WriteAll(Uconf("USER0001.LST"), "\nDry\nWet\n");
  test::WriteAll(Uconf("USERCOMN.LST"), "\nNitrox   \n\nBoat\n");
  velmq::SetUconfIndexData("User Item", 3, "Old,USER0001.LST");
  // The empty article and the empty common entry are skipped. "Ignored" is a fifth default, and
  // only slots 1 to 4 are checked.
  fixtures::WriteWindowsPreferences(source, {.articles = {"Computer", "", "Suit"},
                                             .common = {"Reef", "", "Night"},
                                             .defaults = {"Computer", "Unknown", "", "Suit", "Ignored"}});

  ASSERT_TRUE(predecessor::ImportUserArticles(dm, source));
  EXPECT_TRUE(ui.Messages().empty());
  // The second "Suit" still gets its own entry and file, since articles are added even when the
  // name exists.
  EXPECT_EQ(test::ReadAll(Uconf("USERDEF.LST")),
            "[Common],USERCOMN.LST\nSuit,USER0001.LST\nComputer,USER0002.LST\nSuit,USER0003.LST\n");
  // New articles come with empty content files; existing contents stay.
  EXPECT_EQ(test::ReadAll(Uconf("USER0002.LST")), "\n");
  EXPECT_EQ(test::ReadAll(Uconf("USER0003.LST")), "\n");
  EXPECT_EQ(test::ReadAll(Uconf("USER0001.LST")), "\nDry\nWet\n");
  // The common contents: the old ones without padding or empty lines, then
  // the predecessor's.
  EXPECT_EQ(test::ReadAll(Uconf("USERCOMN.LST")), "\nNitrox\nBoat\nReef\nNight\n");
  // A slot takes the file of the first article of exactly its name, none
  // for an unknown name; an empty record leaves the slot as it was.
  EXPECT_EQ(Item(1), "Computer,USER0002.LST");
  EXPECT_EQ(Item(2), "Unknown,");
  EXPECT_EQ(Item(3), "Old,USER0001.LST");
  EXPECT_EQ(Item(4), "Suit,USER0001.LST");
  for (const QString& f : UconfFiles()) EXPECT_FALSE(f.endsWith(".TMP") || f.endsWith(".MOV")) << f.toStdString();
  // ArticleNames in dm follows USERDEF.LST, duplicates included.
  EXPECT_EQ(dm.ArticleNames, (QStringList{"[Common]", "Suit", "Computer", "Suit"}));
}

// USERDEF.LST gains the "[Common]" line even though USERCOMN.LST is never created.
TEST_F(PredecessorPreferencesTest, WithoutCommonOrDefaultFilesOnlyTheArticlesAreAdded) {
  fixtures::WriteWindowsPreferences(source, {.articles = {"Gas"}});
  ASSERT_TRUE(predecessor::ImportUserArticles(dm, source));
  EXPECT_EQ(test::ReadAll(Uconf("USERDEF.LST")), "[Common],USERCOMN.LST\nGas,USER0001.LST\n");
  EXPECT_FALSE(QFile::exists(Uconf("USERCOMN.LST")));
  EXPECT_EQ(Item(1), "");
}

// After each failure the folder holds the same files, USERDEF.LST is unchanged and slot 1 is still
// empty.
TEST_F(PredecessorPreferencesTest, AFailingUserArticleImportSavesNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int message;
  };
  // Taking every number from USER0001.LST to USER9999.LST leaves no file for the new article
  // "Gas".
  const auto allNumbersTaken = [this] {
    for (int n = 1; n <= 9999; ++n) test::WriteAll(Uconf(QStringLiteral("USER%1.LST").arg(n, 4, 10, QChar('0'))), "");
  };
  const Case cases[] = {
      {"no free content file number", allNumbersTaken, 1992},
      {"own common contents unreadable", [this] { QDir().mkpath(Uconf("USERCOMN.LST")); }, 2010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(InProgram("USERCONF")).removeRecursively();
    QDir().mkpath(InProgram("USERCONF"));
    test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\n");
    c.arrange();
    // The listing is taken after arrange and before the import, so only files the import adds or
    // removes would differ.
    const QStringList before = UconfFiles();
    fixtures::WriteWindowsPreferences(source, {.articles = {"Gas"}, .common = {"Reef"}, .defaults = {"Gas"}});
    ui.Clear();

    EXPECT_FALSE(predecessor::ImportUserArticles(dm, source));
    ASSERT_EQ(ui.MessageIds(), std::vector<int>{c.message});
    EXPECT_EQ(ui.Messages().front().captionId, 162);
    EXPECT_EQ(UconfFiles(), before);
    EXPECT_EQ(test::ReadAll(Uconf("USERDEF.LST")), "[Common],USERCOMN.LST\n");
    EXPECT_EQ(Item(1), "");
  }
}

// Lists are appended without removing duplicates: importing twice adds "Bob" and "Cy" twice. The
// blank diver is skipped.
TEST_F(PredecessorPreferencesTest, WindowsListsAreAppendedAndTwiceMeansTwice) {
  test::WriteAll(Uconf("DIVER.LST"), "Ann\n");
  fixtures::WriteWindowsPreferences(source, {.divers = {"Bob", "", "Cy"}, .places = {"Reef"}});
  ASSERT_TRUE(predecessor::ImportLists(dm, source, Kind::Windows));
  ASSERT_TRUE(predecessor::ImportLists(dm, source, Kind::Windows));
  EXPECT_EQ(test::ReadAll(Uconf("DIVER.LST")), "Ann\nBob\nCy\nBob\nCy\n");
  EXPECT_EQ(test::ReadAll(Uconf("LOCA.LST")), "Reef\nReef\n");
  EXPECT_EQ(dm.DiverList, (QStringList{"Ann", "Bob", "Cy", "Bob", "Cy"}));
  EXPECT_EQ(dm.PlaceList, (QStringList{"Reef", "Reef"}));
  EXPECT_TRUE(ui.Messages().empty());
}

// The CRLF line end proves DIVER.LST was left as it was, since a rewrite would store "\n".
TEST_F(PredecessorPreferencesTest, ListsWithNothingToAddAreNotRewritten) {
  // An all-blank diver file and no place file: neither list is marked, so
  // this program's files stay exactly as they were.
  test::WriteAll(Uconf("DIVER.LST"), "Ann\r\n");
  fixtures::WriteWindowsPreferences(source, {.divers = {"", ""}});
  ASSERT_TRUE(predecessor::ImportLists(dm, source, Kind::Windows));
  EXPECT_EQ(test::ReadAll(Uconf("DIVER.LST")), "Ann\r\n");
  EXPECT_FALSE(QFile::exists(Uconf("LOCA.LST")));
}

// "zepgrph.cof" in lower case is found. "  Bob " is trimmed and the empty entry dropped.
TEST_F(PredecessorPreferencesTest, DosListsComeFromZepgrphFoundInAnyCase) {
  test::WriteAll(Uconf("LOCA.LST"), "Home\n");
  PutSource("zepgrph.cof", fixtures::Zepgrph({"Ann", "", "  Bob "}, {"Reef"}, true));
  ASSERT_TRUE(predecessor::ImportLists(dm, source, Kind::Dos));
  EXPECT_EQ(test::ReadAll(Uconf("DIVER.LST")), "Ann\nBob\n");
  EXPECT_EQ(test::ReadAll(Uconf("LOCA.LST")), "Home\nReef\n");
}

// A 40-character diver becomes its first 20 characters.
TEST_F(PredecessorPreferencesTest, DosEntriesAreCutToTheListWidth) {
  PutSource("ZEPGRPH.COF", fixtures::Zepgrph({QString(40, u'A')}, {}, false));
  ASSERT_TRUE(predecessor::ImportLists(dm, source, Kind::Dos));
  EXPECT_EQ(test::ReadAll(Uconf("DIVER.LST")), QByteArray(20, 'A') + "\n");
}

// A folder named ZEPGRPH.COF makes the read fail. DIVER.LST and LOCA.LST are then never created.
TEST_F(PredecessorPreferencesTest, AnUnreadableDosFileAddsAndSavesNothingAndSaysSo) {
  // Something named "ZEPGRPH.COF" that cannot be read as a file.
  QDir().mkpath(QDir(source).filePath("ZEPGRPH.COF"));
  EXPECT_FALSE(predecessor::ImportLists(dm, source, Kind::Dos));
  ASSERT_EQ(ui.MessageIds(), std::vector<int>{2010});
  EXPECT_EQ(ui.Messages().front().captionId, 181);
  EXPECT_EQ(ui.Messages().front().icon, os::MsgIcon::Warning);
  EXPECT_FALSE(QFile::exists(Uconf("DIVER.LST")));
  EXPECT_FALSE(QFile::exists(Uconf("LOCA.LST")));
}

// Records each call as text, so the test sees the whole sequence and which token came back.
class RecordingProgress final : public ProgressDisplay {
 public:
  int ShowProgress(const QString& caption, const QString& line1, const QString&, int position,
                   const QString&) override {
    calls << QStringLiteral("show %1 | %2 | %3").arg(caption, line1).arg(position);
    // The fixed token 7 lets the test check that update and hide get the value show returned.
    return 7;
  }
  void UpdateProgress(const QString&, const QString& line1, const QString&, int position, const QString&,
                      int token) override {
    calls << QStringLiteral("update %1 | %2 | %3").arg(line1).arg(position).arg(token);
  }
  void HideProgress(int token) override { calls << QStringLiteral("hide %1").arg(token); }
  QStringList calls;
};

// Articles run under the show line and lists under the one update at 50. Hide gets the same token.
TEST_F(PredecessorPreferencesTest, WindowsConversionRunsArticlesThenListsInTheProgressWindow) {
  fixtures::WriteWindowsPreferences(source, {.articles = {"Gas"}, .divers = {"Bob"}});
  RecordingProgress progress;
  const QString caption = predecessor::PreferenceCaption(Kind::Windows);
  EXPECT_EQ(caption, "Data exchange from Orvane for Windows(Conversion of user preference)");
  ASSERT_TRUE(predecessor::ImportPreferences(dm, source, Kind::Windows, &progress, caption));
  EXPECT_EQ(progress.calls, (QStringList{"show " + caption + " | Importing user data | 0",
                                         "update Importing journal data | 50 | 7", "hide 7"}));
  EXPECT_EQ(dm.ArticleNames, (QStringList{"[Common]", "Gas"}));
  EXPECT_EQ(dm.DiverList, QStringList{"Bob"});
}

// Every content number is taken, so the articles fail with 1992 while "Bob" still reaches
// DiverList.
TEST_F(PredecessorPreferencesTest, FailedUserArticlesStillLetTheListsInButTheConversionFails) {
  // No content file number left: the articles stop at 1992, the divers
  // are still taken, and the caller hears of the failure (no "completed").
  for (int n = 1; n <= 9999; ++n) test::WriteAll(Uconf(QStringLiteral("USER%1.LST").arg(n, 4, 10, QChar('0'))), "");
  fixtures::WriteWindowsPreferences(source, {.articles = {"Gas"}, .divers = {"Bob"}});
  RecordingProgress progress;
  EXPECT_FALSE(predecessor::ImportPreferences(dm, source, Kind::Windows, &progress, "caption"));
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1992});
  EXPECT_EQ(dm.DiverList, QStringList{"Bob"});
  // USERDEF.LST is not written when the articles fail.
  EXPECT_FALSE(QFile::exists(Uconf("USERDEF.LST")));
  EXPECT_EQ(progress.calls.last(), "hide 7");
}

// For each kind, HoldsMarker and ImportPreferences must agree on the same folder.
TEST_F(PredecessorPreferencesTest, AFolderWithoutTheMarkerFileIsRefused) {
  // Each predecessor's marker: "USERSET.LST" (any case) for Windows,
  // "ZEPGRPH.COF" for DOS; the lists alone are not enough.
  struct Case {
    const char* name;
    Kind kind;
    const char* present;
    bool accepted;
  };
  const Case cases[] = {
      {"Windows, lists only", Kind::Windows, "DIVER.LST", false},
      {"Windows, lower-case marker", Kind::Windows, "userset.lst", true},
      {"Windows, DOS marker", Kind::Windows, "ZEPGRPH.COF", false},
      {"DOS, mixed-case marker", Kind::Dos, "Zepgrph.Cof", true},
      {"DOS, Windows marker", Kind::Dos, "USERSET.LST", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    QDir(source).removeRecursively();
    QDir().mkpath(source);
    // The file's content does not matter: the same record list is written under each name.
    PutSource(c.present, fixtures::RecordList({"Bob"}, 13));
    const int purpose = c.kind == Kind::Windows ? folders::kWindowsPredecessor : folders::kDosPredecessor;
    EXPECT_EQ(folders::HoldsMarker(source, purpose), c.accepted);
    // A null progress display is passed, so refusals and imports run without a window.
    const bool done = predecessor::ImportPreferences(dm, source, c.kind, nullptr, QString());
    EXPECT_EQ(done, c.accepted);
    if (!c.accepted) {
      // Each refusal shows only message 1862, with the caption CaptionId gives for that kind.
      ASSERT_EQ(ui.MessageIds(), std::vector<int>{1862});
      EXPECT_EQ(ui.Messages().front().captionId, predecessor::CaptionId(c.kind));
    }
  }
}

}  // namespace
