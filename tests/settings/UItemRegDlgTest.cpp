/*
 * Drives the user item registration dialog TUItemRegDlg with mouse clicks and checks the USERCONF
 * list files it writes on OK or leaves untouched on Escape. The fixture's modal hook plays the
 * nested dialogs: an entry edit dialog has its caption recorded, the next queued text typed over
 * its selection and OK clicked, and a move dialog gets the row in target chosen and confirmed.
 * Tests therefore fill typed and set target before the click that opens such a dialog, and each
 * edit dialog consumes one queued text in order.
 */
#include "settings/Uitemreg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "settings/Entrymove.h"
#include "settings/Regedit.h"
#include "store/Dataunit.h"
#include "store/Velm.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

class UItemRegDlgTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    // The entry edit dialog gets the queued texts typed; the move dialog
    // chooses the queued row.
    ui.OnModal([this](QDialog& d) {
      // qobject_cast tells which nested dialog is running; any other dialog falls through and only
      // reports its current result.
      if (auto* edit = qobject_cast<TRegistEditDlg*>(&d)) {
        captions.push_back(edit->windowTitle());
        auto* line = edit->findChild<QLineEdit*>("RegistEdit");
        // Selecting all first makes the typed text replace whatever text the dialog proposes.
        line->selectAll();
        // Each edit dialog opened needs a text waiting in the queue, since front() is taken
        // without a check.
        QTest::keyClicks(line, typed.front());
        typed.erase(typed.begin());
        edit->findChild<QPushButton*>("OKBtn")->click();
      } else if (auto* move = qobject_cast<TEntryMoveDlg*>(&d)) {
        move->MoveListBox->setCurrentRow(target);
        move->OKBtn->click();
      }
      // The dialog's own result after its OK click is handed back as the modal result.
      return d.result();
    });
  }
  QString Uconf(const QString& name) const { return InProgram(QStringLiteral("USERCONF/") + name); }
  // Clicks the centre of the row's rectangle, so the list applies its selection rules, including
  // Ctrl for adding rows, as it would for a user.
  static void Click(QListWidget* list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(list->item(row)).center());
  }

  test::ScriptedUi ui;
  TVelmDataModule dm;
  // Texts for successive edit dialogs, taken front first.
  std::vector<QString> typed;
  // Window titles of the edit dialogs, in the order they opened.
  std::vector<QString> captions;
  // Row chosen in the move dialog.
  int target = 0;
};

TEST_F(UItemRegDlgTest, AddArticleAndContentsByClicksThenOk) {
  TUItemRegDlg dlg;
  ASSERT_TRUE(dlg.Loaded());
  dlg.show();
  ASSERT_EQ(dlg.ItemListBox->count(), 1);
  Click(dlg.ItemListBox, 0);  // "[Common]" alone: only Add
  EXPECT_TRUE(dlg.ItemAddButton->isEnabled());
  EXPECT_FALSE(dlg.ItemModifyButton->isEnabled() || dlg.ItemDeleteButton->isEnabled() ||
               dlg.ItemUpButton->isEnabled() || dlg.ItemDownButton->isEnabled());
  EXPECT_TRUE(dlg.EntryAddButton->isEnabled());  // the common article's contents

  // Three texts: the article name, then two contents, one for each of the three edit dialogs
  // opened below.
  typed = {"Suit", "Dry", "Wet 5mm"};
  QTest::mouseClick(dlg.ItemAddButton, Qt::LeftButton);
  EXPECT_EQ(dlg.ItemListBox->item(1)->text(), "Suit");
  EXPECT_TRUE(dlg.ItemListBox->item(1)->isSelected());
  EXPECT_FALSE(dlg.ItemUpButton->isEnabled());  // nothing moves above "[Common]"
  QTest::mouseClick(dlg.EntryAddButton, Qt::LeftButton);
  QTest::mouseClick(dlg.EntryAddButton, Qt::LeftButton);
  // The caption shows whether the articles list or the contents list opened the edit dialog.
  EXPECT_EQ(captions, (std::vector<QString>{"Add - [ Articles ]", "Add - [ Contents ]", "Add - [ Contents ]"}));
  ASSERT_EQ(dlg.EntryListBox->count(), 2);
  Click(dlg.EntryListBox, 1);
  EXPECT_TRUE(dlg.EntryUpButton->isEnabled());
  // The last row is selected: it can move up but not down.
  EXPECT_FALSE(dlg.EntryDownButton->isEnabled());
  EXPECT_TRUE(dlg.EntryMoveButton->isEnabled());

  QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The new article takes the first free content file number, USER0001, and its file begins with
  // an empty line before the contents.
  EXPECT_EQ(test::ReadAll(Uconf("USERDEF.LST")), "[Common],USERCOMN.LST\nSuit,USER0001.LST\n");
  EXPECT_EQ(test::ReadAll(Uconf("USER0001.LST")), "\nDry\nWet 5mm\n");
  EXPECT_FALSE(QFileInfo::exists(Uconf("USER0001.TMP")));
  EXPECT_TRUE(ui.Messages().empty());
}

// Moving in the dialog changes only work copies: Escape discards them, while the second pass ends
// with OK and writes the moved contents after the target's own.
TEST_F(UItemRegDlgTest, MoveContentsThroughTheMoveDialogAndCancelKeepsFiles) {
  test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\nWreck,USER0005.LST\nReef,USER0006.LST\n");
  test::WriteAll(Uconf("USER0005.LST"), "\nBow\nStern\n");
  test::WriteAll(Uconf("USER0006.LST"), "\nWall\n");
  {
    TUItemRegDlg dlg;
    dlg.show();
    Click(dlg.ItemListBox, 1);
    ASSERT_EQ(dlg.EntryListBox->count(), 2);
    Click(dlg.EntryListBox, 0);
    // Row 2 of the move list stands for Reef, whose file USER0006.LST receives the moved contents
    // in the second pass.
    target = 2;
    QTest::mouseClick(dlg.EntryMoveButton, Qt::LeftButton);
    ASSERT_EQ(dlg.EntryListBox->count(), 1);
    EXPECT_EQ(dlg.EntryListBox->item(0)->text(), "Stern");
    // Escape cancels; leaving the scope destroys the dialog before the files are read.
    QTest::keyClick(&dlg, Qt::Key_Escape);
  }
  EXPECT_EQ(test::ReadAll(Uconf("USER0005.LST")), "\nBow\nStern\n");
  EXPECT_EQ(test::ReadAll(Uconf("USER0006.LST")), "\nWall\n");
  EXPECT_FALSE(QFileInfo::exists(Uconf("USER0005.TMP")));
  EXPECT_FALSE(QFileInfo::exists(Uconf("USER0006.TMP")));

  TUItemRegDlg dlg;
  dlg.show();
  Click(dlg.ItemListBox, 1);
  Click(dlg.EntryListBox, 0);
  // Ctrl adds the second row, so both contents move at once.
  Click(dlg.EntryListBox, 1, Qt::ControlModifier);
  target = 2;
  dlg.EntryMoveButtonClick();
  EXPECT_EQ(dlg.EntryListBox->count(), 0);
  dlg.OKButtonClick();
  EXPECT_EQ(test::ReadAll(Uconf("USER0006.LST")), "\nWall\nBow\nStern\n");
  // Moving every content leaves Wreck's file with only its empty first line.
  EXPECT_EQ(test::ReadAll(Uconf("USER0005.LST")), "\n");
}

// A default slot chosen from the article drop-down keeps the article's file and offers its
// contents; a typed one gets no file and offers nothing.
TEST_F(UItemRegDlgTest, DefaultArticleChosenKeepsItsFileTypedHasNone) {
  test::WriteAll(Uconf("USERDEF.LST"), "[Common],USERCOMN.LST\nWreck,USER0005.LST\n");
  test::WriteAll(Uconf("USER0005.LST"), "\nBow\nStern\n");
  TUItemRegDlg dlg;
  dlg.show();
  QComboBox* item1 = dlg.ItemComboBox[0];
  item1->showPopup();
  ASSERT_EQ(item1->count(), 2);
  item1->hidePopup();
  item1->setCurrentIndex(1);
  // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user's
  // choice would send it.
  emit item1->activated(1);
  QComboBox* entry1 = dlg.EntryComboBox[0];
  entry1->showPopup();
  EXPECT_EQ(entry1->count(), 2);  // the article's own contents
  entry1->hidePopup();

  QTest::keyClicks(dlg.ItemComboBox[1]->lineEdit(), "Mask");
  dlg.EntryComboBox[1]->showPopup();
  EXPECT_EQ(dlg.EntryComboBox[1]->count(), 0);
  dlg.EntryComboBox[1]->hidePopup();
  // Twenty-one characters typed; the contents text keeps twenty.
  QTest::keyClicks(dlg.EntryComboBox[1]->lineEdit(), "123456789012345678901");  // 21 typed
  EXPECT_EQ(dlg.EntryComboBox[1]->currentText(), "12345678901234567890");

  dlg.OKButtonClick();
  // Stored slots count from 1: a chosen article is stored as name and file, a typed one as its
  // name with an empty file after the comma.
  EXPECT_EQ(velmq::GetUconfIndexData("User Item", 1, 260), "Wreck,USER0005.LST");
  EXPECT_EQ(velmq::GetUconfIndexData("User Item", 2, 260), "Mask,");
  EXPECT_EQ(velmq::UserArticleDefaults()[1].content, "12345678901234567890");
}

}  // namespace
