/*
 * Tests ArticleSession, the editing model behind the user item dialog, directly on the USERCONF
 * folder of a scratch program folder. A session is loaded, edited through AddArticle, AddContent,
 * ShowArticle, MoveContents and DeleteArticles, and ended by Ok or Cancel; meanwhile articles that
 * have been shown or added live in .TMP work copies, which Ok turns into .LST files and Cancel
 * removes. Messages go to the Message callback that Open collects, and the FailWrite and
 * FailReplace hooks let a test make any single write or replace step fail. File contents are
 * compared byte for byte, including the empty first line of each content file.
 */
#include "settings/UserArticles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "store/Dataunit.h"
#include "store/Velm.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

using userdef::ArticleSession;

class UserArticlesTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }
  QString Uconf(const QString& name) const { return InProgram(QStringLiteral("USERCONF/") + name); }
  // Sorted by name so that two listings of the same files compare equal.
  QStringList UconfFiles() const { return QDir(InProgram("USERCONF")).entryList(QDir::Files, QDir::Name); }
  // A session whose messages are collected.
  std::unique_ptr<ArticleSession> Open() {
    // The callback is set before Load so that messages raised while loading are collected too.
    auto s = std::make_unique<ArticleSession>();
    s->Message = [this](int id) { messages.push_back(id); };
    s->Load();
    return s;
  }

  test::ScriptedUi ui;
  TVelmDataModule dm;
  std::vector<int> messages;
};

TEST_F(UserArticlesTest, FreshFolderAddArticleWithContentsAndOk) {
  auto s = Open();
  // A fresh folder gives only the common article with its fixed file.
  EXPECT_EQ(s->Names, QStringList{"[Common]"});
  EXPECT_EQ(s->Files, QStringList{"USERCOMN.LST"});
  ASSERT_TRUE(s->AddArticle("Suit"));
  EXPECT_EQ(s->Current, "USER0001.LST");
  // Adding an article writes its work copy at once, holding just the empty first line.
  EXPECT_EQ(test::ReadAll(Uconf("USER0001.TMP")), "\n");
  s->AddContent("Dry");
  s->AddContent("Wet 5mm");
  ASSERT_TRUE(s->Ok());
  EXPECT_EQ(test::ReadAll(Uconf("USERDEF.LST")), "[Common],USERCOMN.LST\nSuit,USER0001.LST\n");
  EXPECT_EQ(test::ReadAll(Uconf("USER0001.LST")), "\nDry\nWet 5mm\n");
  // After Ok neither .TMP work copies nor .MOV files stay behind.
  for (const QString& f : UconfFiles()) EXPECT_FALSE(f.endsWith(".TMP") || f.endsWith(".MOV")) << f.toStdString();
  EXPECT_TRUE(messages.empty());

  // The data module reads the saved list back.
  dm.ReloadUserArticles();
  EXPECT_EQ(dm.ArticleNames, (QStringList{"[Common]", "Suit"}));
}

// The new number is the lowest not taken by any .LST or .TMP file.
TEST_F(UserArticlesTest, ContentFileNumbersReuseTheFirstFreeOne) {
  struct Case {
    std::vector<const char*> present;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "USER0001.LST"},
      {{"USER0001.LST", "USER0003.LST"}, "USER0002.LST"},
      {{"USER0001.LST", "USER0002.TMP"}, "USER0003.LST"},  // a work copy holds its number too
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder.
    for (const QString& f : UconfFiles()) QFile::remove(Uconf(f));
    for (const char* f : c.present) test::WriteAll(Uconf(f), "\n");
    ArticleSession s;
    s.Load();
    // "none" marks a session that found no free number, as in the next test.
    EXPECT_EQ(s.NewContentFile().value_or("none"), c.expected);
  }
}

// With all 9999 numbers taken, AddArticle fails with message 1992, adds no name and leaves
// ListChanged unset.
TEST_F(UserArticlesTest, NoFreeNumberCreatesNoArticle) {
  // Four-digit, zero-padded numbers from USER0001 to USER9999.
  for (int n = 1; n <= 9999; ++n) test::WriteAll(Uconf(QStringLiteral("USER%1.LST").arg(n, 4, 10, QChar('0'))), "");
  auto s = Open();
  EXPECT_FALSE(s->AddArticle("Extra"));
  EXPECT_EQ(messages, std::vector<int>{1992});
  EXPECT_EQ(s->Names.size(), 1);
  EXPECT_FALSE(s->ListChanged);
}

TEST_F(UserArticlesTest, DefinitionLinesAreSplitAtTheirLastComma) {
  test::WriteAll(Uconf("USERDEF.LST"),
                 "[Common],USERCOMN.LST\n"
                 "Wreck,USER0005.LST\n"
                 "A,b,USER0006.LST\n"   // the name keeps its comma
                 ",USER0007.LST\n"      // no name: skipped
                 "Again,usercomn.lst\n"  // the common article is put in place by the dialog
                 "Lamp\n"               // no file yet: one is made
                 "Fins,\n");
  // The lines without a file get the first free numbers in order of appearance, USER0001 for Lamp
  // and USER0002 for Fins.
  auto s = Open();
  EXPECT_EQ(s->Names, (QStringList{"[Common]", "Wreck", "A,b", "Lamp", "Fins"}));
  EXPECT_EQ(s->Files, (QStringList{"USERCOMN.LST", "USER0005.LST", "USER0006.LST", "USER0001.LST", "USER0002.LST"}));
  // The made file exists only as a work copy until Ok.
  EXPECT_TRUE(QFileInfo::exists(Uconf("USER0001.TMP")));
  // Filling in missing files does not count as a change to the list.
  EXPECT_FALSE(s->ListChanged);
  s->Cancel();
  // Cancel removes the work copy made while loading.
  EXPECT_FALSE(QFileInfo::exists(Uconf("USER0001.TMP")));
}

TEST_F(UserArticlesTest, LookingWithoutChangingLeavesTheContentFileAndNoWorkCopy) {
  test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\nWreck,USER0005.LST\n");
  test::WriteAll(Uconf("USER0005.LST"), "\nBow\nStern\n");
  // Runs once ending with Ok and once with Cancel; since nothing changed, both must leave the
  // files as they were and remove the work copy.
  for (bool ok : {true, false}) {
    auto s = Open();
    s->ShowArticle(1);
    EXPECT_EQ(s->Entries, (QStringList{"Bow", "Stern"}));
    s->ShowArticle(0);  // leaving it writes its work copy
    EXPECT_TRUE(QFileInfo::exists(Uconf("USER0005.TMP")));
    if (ok) EXPECT_TRUE(s->Ok());
    else s->Cancel();
    EXPECT_FALSE(QFileInfo::exists(Uconf("USER0005.TMP")));
    EXPECT_FALSE(QFileInfo::exists(Uconf("USERCOMN.TMP")));
    EXPECT_EQ(test::ReadAll(Uconf("USER0005.LST")), "\nBow\nStern\n");
    EXPECT_EQ(test::ReadAll(Uconf("USERDEF.LST")), "[Common],USERCOMN.LST\nWreck,USER0005.LST\n");
  }
}

TEST_F(UserArticlesTest, MovingContentsAppendsToTheTargetAndNeverToTheCurrentArticle) {
  test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\nWreck,USER0005.LST\nReef,USER0006.LST\n");
  test::WriteAll(Uconf("USER0005.LST"), "\nBow\nStern\nMast\n");
  test::WriteAll(Uconf("USER0006.LST"), "\nWall\n");
  auto s = Open();
  s->ShowArticle(1);
  // -2 is returned for a move into the article being shown, and nothing moves.
  EXPECT_EQ(s->MoveContents({0, 2}, 1), -2);  // the current article itself
  EXPECT_EQ(s->Entries.size(), 3);
  // Indices given as {2, 0} still land in list order: Bow, then Mast, after Wall.
  EXPECT_EQ(s->MoveContents({2, 0}, 2), 0);
  EXPECT_EQ(s->Entries, QStringList{"Stern"});
  // Both source and target are marked modified, so Ok saves both.
  EXPECT_EQ(s->Modified, (QStringList{"USER0005.LST", "USER0006.LST"}));
  ASSERT_TRUE(s->Ok());
  EXPECT_EQ(test::ReadAll(Uconf("USER0006.LST")), "\nWall\nBow\nMast\n");
  EXPECT_EQ(test::ReadAll(Uconf("USER0005.LST")), "\nStern\n");
}

// Ok never runs, so the folder must hold exactly the files it had before.
TEST_F(UserArticlesTest, CancelAfterAddingLeavesNoTrace) {
  test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\n");
  const QStringList before = UconfFiles();
  auto s = Open();
  ASSERT_TRUE(s->AddArticle("Camera"));
  s->AddContent("Housing");
  // Leaving the new article writes its work copy, which Cancel must also remove.
  s->ShowArticle(0);
  s->Cancel();
  EXPECT_EQ(UconfFiles(), before);
  EXPECT_EQ(test::ReadAll(Uconf("USERDEF.LST")), "[Common],USERCOMN.LST\n");
}

TEST_F(UserArticlesTest, DeletingTheCommonArticleRemovesItsFileAndItComesBackEmpty) {
  test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\nWreck,USER0005.LST\n");
  test::WriteAll(Uconf("USERCOMN.LST"), "\nShared\n");
  test::WriteAll(Uconf("USER0005.LST"), "\nBow\n");
  // ArticleButtonRule maps a row count and the selected rows to five button states: the common
  // article alone, of two, sets only the first, and selecting both rows sets remove as well.
  EXPECT_EQ(userdef::ArticleButtonRule(2, {0}), (articles::Buttons{true, false, false, false, false}));
  EXPECT_EQ(userdef::ArticleButtonRule(2, {0, 1}).remove, true);
  EXPECT_EQ(userdef::ArticleButtonRule(3, {1}), (articles::Buttons{true, true, true, false, true}));

  auto s = Open();
  s->ShowArticle(1);  // its work copy exists now
  // Both rows are deleted, the common article included, and the call returns -1.
  EXPECT_EQ(s->DeleteArticles({1, 0}), -1);
  s->ShowArticle(-1);
  ASSERT_TRUE(s->Ok());
  EXPECT_FALSE(QFileInfo::exists(Uconf("USERCOMN.LST")));
  EXPECT_FALSE(QFileInfo::exists(Uconf("USER0005.LST")));
  EXPECT_FALSE(QFileInfo::exists(Uconf("USER0005.TMP")));
  // With every article deleted, the list file is written empty.
  EXPECT_EQ(test::ReadAll(Uconf("USERDEF.LST")), "");

  auto again = Open();
  // Reloading brings back the common article with no contents, since its file is gone.
  EXPECT_EQ(again->Names, QStringList{"[Common]"});
  again->ShowArticle(0);
  EXPECT_TRUE(again->Entries.isEmpty());
  again->Cancel();
}

TEST_F(UserArticlesTest, DefaultSlotsTypedOrChosen) {
  test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\nWreck,USER0005.LST\n");
  test::WriteAll(Uconf("USER0005.LST"), "\nBow\nStern\n");
  auto s = Open();
  s->ChooseItem(0, 1);  // from the drop-down, followed by its text change
  s->ItemTextChanged(0, "Wreck");
  // Choosing slot 0's article fills in its file, whose contents are then offered.
  EXPECT_EQ(s->SlotFile[0], "USER0005.LST");
  EXPECT_EQ(s->EntryChoices(0), (QStringList{"Bow", "Stern"}));
  s->ItemTextChanged(1, "Typed");  // typed: no content file, nothing offered
  EXPECT_TRUE(s->SlotFile[1].isEmpty());
  EXPECT_TRUE(s->EntryChoices(1).isEmpty());
  s->EntryTextChanged(0, "12345678901234567890");  // the full 20 characters
  ASSERT_TRUE(s->Ok());
  EXPECT_EQ(velmq::GetUconfIndexData("User Item", 1, 260), "Wreck,USER0005.LST");
  EXPECT_EQ(velmq::GetUconfIndexData("User Item", 2, 260), "Typed,");

  auto again = Open();
  EXPECT_EQ(again->SlotItem[0], "Wreck");
  EXPECT_EQ(again->SlotFile[0], "USER0005.LST");
  // All 20 characters come back, so the full length is kept.
  EXPECT_EQ(again->SlotEntry[0], "12345678901234567890");
  EXPECT_EQ(again->SlotItem[1], "Typed");
  EXPECT_TRUE(again->SlotFile[1].isEmpty());
  again->Cancel();
}

// Writes and replacements interrupted at each of their steps in turn: every
// file is afterwards either its old or its new complete self, and a failure
// is told.
TEST_F(UserArticlesTest, OkInterruptedAtEveryStepLeavesOldOrNewCompleteFiles) {
  // The only states each file may be in after an interrupted Ok.
  const QByteArray oldList = "[Common],USERCOMN.LST\nWreck,USER0005.LST\n";
  const QByteArray newList = "[Common],USERCOMN.LST\nWreck,USER0005.LST\nReef,USER0001.LST\n";
  const QByteArray oldWreck = "\nBow\n";
  const QByteArray newWreck = "\nBow\nStern\n";
  // The same edit on every run: Stern added to Wreck, then the new article Reef, which takes
  // USER0001 as the first free number, with Wall.
  const auto edit = [](ArticleSession& s) {
    s.ShowArticle(1);
    s.AddContent("Stern");
    s.ShowArticle(0);
    ASSERT_TRUE(s.AddArticle("Reef"));
    s.AddContent("Wall");
  };

  // Count the steps of an undisturbed OK.
  int steps = 0;
  {
    test::WriteAll(Uconf("USERDEF.LST"), oldList);
    test::WriteAll(Uconf("USER0005.LST"), oldWreck);
    auto s = Open();
    edit(*s);
    // Hooks returning true let each step proceed; here they only count the steps.
    s->FailWrite = [&](userdef::WriteStep) { return ++steps, true; };
    s->FailReplace = [&](lists::ReplaceStep) { return ++steps, true; };
    ASSERT_TRUE(s->Ok());
    ASSERT_EQ(test::ReadAll(Uconf("USERDEF.LST")), newList);
  }
  // More than ten steps, so the loop covers several writes and replacements.
  ASSERT_GT(steps, 10);

  // Each run fails a different step, from the first to the last, on freshly written files.
  for (int failAt = 1; failAt <= steps; ++failAt) {
    SCOPED_TRACE(failAt);
    for (const QString& f : UconfFiles()) QFile::remove(Uconf(f));
    test::WriteAll(Uconf("USERDEF.LST"), oldList);
    test::WriteAll(Uconf("USER0005.LST"), oldWreck);
    auto s = Open();
    edit(*s);
    messages.clear();
    int step = 0;
    // Returns false only at step failAt; counting goes on after it.
    s->FailWrite = [&](userdef::WriteStep) { return ++step != failAt; };
    s->FailReplace = [&](lists::ReplaceStep r) {
      // A spare copy that stays behind is no failure of the replacement.
      return ++step != failAt || r == lists::ReplaceStep::DropOld;
    };
    const bool ok = s->Ok();
    const QByteArray list = test::ReadAll(Uconf("USERDEF.LST"));
    const QByteArray wreck = test::ReadAll(Uconf("USER0005.LST"));
    // Each file is entirely old or entirely new, never a mix.
    EXPECT_TRUE(list == oldList || list == newList) << list.toStdString();
    EXPECT_TRUE(wreck == oldWreck || wreck == newWreck) << wreck.toStdString();
    // The new article's file: its last complete save (the header alone when
    // the final save failed) or its contents.
    const QByteArray reef = test::ReadAll(Uconf("USER0001.LST"));
    if (QFileInfo::exists(Uconf("USER0001.LST"))) {
      EXPECT_TRUE(reef == "\n" || reef == "\nWall\n") << reef.toStdString();
      // A Reef file holding only its first line means the final save failed, so Ok must report
      // failure.
      if (reef == "\n") EXPECT_FALSE(ok);
    }
    if (!ok) EXPECT_FALSE(messages.empty());
    // If any file kept its old contents, Ok must have failed.
    if (list == oldList || wreck == oldWreck) EXPECT_FALSE(ok);
    // Wreck's work copy is gone whether Ok succeeded or not.
    EXPECT_FALSE(QFileInfo::exists(Uconf("USER0005.TMP")));
  }
}

TEST_F(UserArticlesTest, AFailedSaveOfTheShownArticleKeepsTheLastCompleteWorkCopy) {
  test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\nWreck,USER0005.LST\n");
  test::WriteAll(Uconf("USER0005.LST"), "\nBow\n");
  auto s = Open();
  s->ShowArticle(1);
  s->AddContent("Stern");
  s->ShowArticle(0);  // saved: Bow, Stern
  s->ShowArticle(1);
  s->AddContent("Mast");
  int line = 0;
  // Only Line steps are counted, and the third fails; every other step goes ahead.
  s->FailWrite = [&](userdef::WriteStep st) { return st != userdef::WriteStep::Line || ++line != 3; };
  s->ShowArticle(0);  // the save fails after the header and one content
  EXPECT_EQ(messages, std::vector<int>{2000});
  // The work copy still holds the earlier complete save with Stern; the failed save with Mast
  // replaced nothing.
  EXPECT_EQ(test::ReadAll(Uconf("USER0005.TMP")), "\nBow\nStern\n");
  // With the hook removed Ok writes normally, from the last complete work copy, so Mast is not in
  // the final file.
  s->FailWrite = nullptr;
  EXPECT_TRUE(s->Ok());
  EXPECT_EQ(test::ReadAll(Uconf("USER0005.LST")), "\nBow\nStern\n");
}

}  // namespace
