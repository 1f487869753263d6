// The main window's two predecessor commands in the Option menu: the
// choice dialog, then the folder dialog of the chosen conversion, driven
// through the menu items with scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/Mainunit.h"
#include "exchange/Importunit.h"
#include "exchange/Inpselectunit.h"
#include "exchange/PredecessorPreferences.h"
#include "platform/os/FreeSpace.h"
#include "resources/Strings.h"
#include "settings/Dirselectunit.h"
#include "store/Dataunit.h"
#include "store/Velm.h"
#include "store/JournalRecords.h"
#include "tests/exchange/PredecessorFixtures.h"
#include "tests/exchange/PreferenceFixtures.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

// Texts readable in failure messages.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using predecessor::Kind;

class MainPredecessorTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    // The record count is refreshed after the data module exists, so the window starts from the
    // current journal.
    main.RefreshRecordCount();
    // Two folders inside the program folder: one to hold the predecessor's files and one left
    // empty, to be refused by the chooser.
    source = InProgram("ORVANE");
    empty = InProgram("EMPTY");
    QDir().mkpath(source);
    QDir().mkpath(empty);
  }

  // Answers the choice dialog with the log data or the user preference,
  // clicked as the user would; records every dialog shown.
  void Choose(bool preference) {
    ui.OnModal([this, preference](QDialog& d) {
      shown << d.windowTitle();
      if (auto* choice = dynamic_cast<TInpSelectForm*>(&d)) {
        // The choice dialog opens with the log data option preselected.
        EXPECT_TRUE(choice->LogRadio->isChecked());
        // The preference option is chosen by a real mouse click, so the dialog's own handlers run
        // as they would for a user.
        if (preference) QTest::mouseClick(choice->UsrRadio, Qt::LeftButton);
        QTest::mouseClick(choice->OKButton, Qt::LeftButton);
        // The dialog's own result after the OK click is returned, not a fixed code, so the command
        // sees what the click produced.
        return d.result();
      }
      if (auto* chooser = dynamic_cast<TDirSelectForm*>(&d)) return Chooser(*chooser);
      return int(QDialog::Rejected);
    });
  }

  // The folder chooser: first a folder without the predecessor's file
  // (refused, the chooser stays open), then the predecessor's folder.
  int Chooser(TDirSelectForm& chooser) {
    startFolder = chooser.Directory();
    // The create button is hidden, because the chooser is only for picking an existing predecessor
    // folder.
    EXPECT_TRUE(chooser.CreateButton->isHidden());
    chooser.SetDirectory(empty);
    QTest::mouseClick(chooser.OKButton, Qt::LeftButton);
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    // The refusal of the empty folder must be the first and only message at this point; the
    // chooser stays open for a second try.
    EXPECT_EQ(ui.MessageIds(), std::vector<int>{1862});
    chooser.SetDirectory(source);
    QTest::mouseClick(chooser.OKButton, Qt::LeftButton);
    return chooser.result();
  }

  test::ScriptedUi ui;
  TVelmDataModule dm;
  TMainForm main;
  QString source, empty, startFolder;
  QStringList shown;
};

TEST_F(MainPredecessorTest, WindowsPreferencesThroughTheChoiceAndTheFolderChooser) {
  fixtures::WriteWindowsPreferences(source, {.articles = {"Computer"}, .divers = {"Ann"}, .places = {"Reef"}});
  // The chooser starts in the stored list folder.
  velmq::SetProfPath("Environmnt Settings", "List Directory", source);
  Choose(true);
  QAction* item = main.Item("Ver1");
  ASSERT_TRUE(item->isEnabled());
  item->trigger();

  const QString caption = predecessor::PreferenceCaption(Kind::Windows);
  // Two dialogs are expected in order: the choice dialog with the Windows title, then the chooser
  // with the preference caption.
  EXPECT_EQ(shown, (QStringList{"Data exchange from Orvane for Windows", caption}));
  EXPECT_EQ(QDir(startFolder), QDir(source));
  EXPECT_EQ(dm.DiverList, QStringList{"Ann"});
  EXPECT_EQ(dm.PlaceList, QStringList{"Reef"});
  // The article names start with the entry "[Common]", ahead of the imported "Computer".
  EXPECT_EQ(dm.ArticleNames, (QStringList{"[Common]", "Computer"}));
  // After the refusal, 1525 reports completion with the preference caption, an information icon
  // and the main window as owner.
  ASSERT_EQ(ui.MessageIds(), (std::vector<int>{1862, 1525}));
  const os::MessageRequest& done = ui.Messages().back();
  EXPECT_EQ(done.caption, caption);
  EXPECT_EQ(done.icon, os::MsgIcon::Information);
  EXPECT_EQ(done.owner, &main);
}

TEST_F(MainPredecessorTest, DosPreferencesStartInTheProgramFolder) {
  test::WriteAll(QDir(source).filePath("zepgrph.cof"), fixtures::Zepgrph({"Ann"}, {"Reef"}, true));
  // A stored list folder is the Windows conversion's only.
  velmq::SetProfPath("Environmnt Settings", "List Directory", empty);
  Choose(true);
  main.Item("Dos")->trigger();
  EXPECT_EQ(shown, (QStringList{"Data exchange from Orvane for DOS", predecessor::PreferenceCaption(Kind::Dos)}));
  EXPECT_EQ(QDir(startFolder), QDir(ProgramFolder()));
  EXPECT_EQ(dm.DiverList, QStringList{"Ann"});
  EXPECT_EQ(ui.MessageIds(), (std::vector<int>{1862, 1525}));
}

TEST_F(MainPredecessorTest, TheChoiceDialogCancelsAndHelps) {
  ui.OnModal([this](QDialog& d) {
    shown << d.objectName();
    auto* choice = dynamic_cast<TInpSelectForm*>(&d);
    // Any dialog other than the choice is accepted. The shown list then proves that none followed
    // the cancel.
    if (choice == nullptr) return int(QDialog::Accepted);
    // The two option labels come from string resources 211 and 212.
    EXPECT_EQ(choice->LogRadio->text(), res::LoadStr(211));
    EXPECT_EQ(choice->UsrRadio->text(), res::LoadStr(212));
    QTest::mouseClick(choice->HelpButton, Qt::LeftButton);
    QTest::mouseClick(choice->CancelButton, Qt::LeftButton);
    return d.result();
  });
  main.Item("Dos")->trigger();
  EXPECT_EQ(shown, QStringList{"InpSelectForm"});
  // The help click records context 3024 without closing the dialog, so the cancel that follows
  // still reaches it.
  EXPECT_EQ(ui.HelpContexts(), std::vector<int>{3024});
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(MainPredecessorTest, TooLittleSpaceStopsBeforeAnyDialog) {
  os::SetFreeSpaceSource([](const QString&) { return qint64(1) << 20; });
  main.Item("Ver1")->trigger();
  // The override is cleared straight away, because this fixture has no teardown that would do it.
  os::SetFreeSpaceSource({});
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1830});
  // The space check comes first, before the choice dialog, so no modal dialog is counted at all.
  EXPECT_EQ(ui.ModalCount(), 0);
}

TEST_F(MainPredecessorTest, LogDataOpensTheImportDialogWithItsCaption) {
  ui.OnModal([this](QDialog& d) {
    shown << d.windowTitle();
    if (auto* choice = dynamic_cast<TInpSelectForm*>(&d)) {
      QTest::mouseClick(choice->OKButton, Qt::LeftButton);
      return d.result();
    }
    // Choosing log data leads to the import dialog, whose title is the choice title with the
    // conversion suffix. Rejecting it leaves the journal empty.
    EXPECT_NE(dynamic_cast<TImportForm*>(&d), nullptr);
    return int(QDialog::Rejected);
  });
  main.Item("Ver1")->trigger();
  main.Item("Dos")->trigger();
  EXPECT_EQ(shown, (QStringList{"Data exchange from Orvane for Windows",
                                "Data exchange from Orvane for Windows(Conversion of log data)",
                                "Data exchange from Orvane for DOS",
                                "Data exchange from Orvane for DOS(Conversion of log data)"}));
  EXPECT_EQ(dm.LogTable.RecordCount(), 0);
}

TEST_F(MainPredecessorTest, LogDataJoinTheJournalWithoutWhatAnEarlierRunLeftStaged) {
  // A record left open in the temporary journal by an earlier, failed run.
  dm.PrepareTmpLogTable();
  // A record left in the temporary journal with ID 77 stands for what a failed run could leave
  // staged. Only the two newly converted dives may reach the journal.
  dm.TmpLogTable.Open();
  JournalRecord stale;
  stale.ID = 77;
  journal::AppendRecord(dm.TmpLogTable, stale);

  test::orvane::DiveSpec dive;
  // A Windows catalogue lists two dive files. The second differs from the first only in its day,
  // set to 14.
  test::orvane::Put(source, "BSKWGM.CCC", test::orvane::WindowsCatalogue({"DIVE01.DAT", "DIVE02.DAT"}));
  test::orvane::Put(source, "DIVE01.DAT", test::orvane::BinaryDive(dive));
  dive.day = "14";
  test::orvane::Put(source, "DIVE02.DAT", test::orvane::BinaryDive(dive));
  ui.OnModal([this](QDialog& d) {
    if (auto* choice = dynamic_cast<TInpSelectForm*>(&d)) {
      QTest::mouseClick(choice->OKButton, Qt::LeftButton);
    } else if (auto* import = dynamic_cast<TImportForm*>(&d)) {
      import->SetFolder(source);
      QTest::mouseClick(import->OKButton, Qt::LeftButton);
    }
    // Both dialogs return their result after the OK click, so the import runs its own folder check
    // and conversion.
    return d.result();
  });
  main.Item("Ver1")->trigger();

  EXPECT_EQ(dm.LogTable.RecordCount(), 2);
  for (dm.LogTable.First(); !dm.LogTable.Eof(); dm.LogTable.Next()) {
    // Staged ID 77 must not appear in the journal after the import.
    EXPECT_NE(dm.LogTable.FieldByName("ID").AsInteger(), 77);
  }
  // The total label shows the count as four digits, here 0002.
  EXPECT_EQ(main.findChild<QLabel*>("TotalText")->text(), "0002");
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{1525});
}

}  // namespace
