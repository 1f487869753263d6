// The HTML dialog driven as a user drives it: the layout choices follow the
// ticked parts, Save (also by Enter) writes the page where the user chose,
// Preview opens it in the browser, Cancel leaves nothing behind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "html/Htmlunit.h"
#include "html/SelectionPage.h"
#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"
#include "tests/html/SelectionTestBase.h"

namespace {

// Each test builds a THTMLForm over the selection table that SelectionTestBase leaves open and
// empty, so the records are always added before the form is made; answers for the colour, file and
// shell calls are queued on ui beforehand.
class HtmlFormTest : public test::SelectionTestBase {
 protected:
  // Builds the graphs from dm.TmpLogTable as it stands at the call, so it sees only the records
  // added so far; its result, including the no-profile result, is what the form's constructor
  // gets.
  html::SelectionGraphs Prepare() {
    return html::PrepareSelectionGraphs(dm, dm.TmpLogTable, html::SelectionUnit(dm.TmpLogTable, 1));
  }

  // The codes of the shown layout choices, left to right.
  static std::vector<int> Shown(THTMLForm& form) {
    // Each visible panel is paired with its x position so that sorting orders the choices by where
    // they sit on the form, not by their place in ChoicePanels.
    std::vector<std::pair<int, int>> shown;
    for (QFrame* panel : form.ChoicePanels) {
      // isVisibleTo(&form) asks whether the form itself hides the panel, so the answer does not
      // depend on whether the top-level window is on screen.
      if (panel->isVisibleTo(&form)) shown.emplace_back(panel->x(), panel->property("layoutCode").toInt());
    }
    // Pairs sort by x first, which gives the left-to-right order; the code only breaks ties.
    std::sort(shown.begin(), shown.end());
    std::vector<int> codes;
    for (const auto& s : shown) codes.push_back(s.second);
    return codes;
  }

  // The temporary folder for previews; the tests expect it gone after Save and after Cancel.
  QString Work() const { return html::HtmlWorkFolder(dm); }
};

TEST_F(HtmlFormTest, TheLayoutChoicesFollowTheTickedParts) {
  AddRecord(1, true);
  THTMLForm form(dm, Prepare());
  form.show();
  // Record 1 is dated 2001/08/15 because AddRecord uses the 14th plus the id; a single record
  // gives a title built from its date, number and site.
  EXPECT_EQ(form.TitleEdit->text(), QStringLiteral("2001/08/15(Wed) No.1 - Reef"));
  EXPECT_EQ(Shown(form), (std::vector<int>{101, 102}));
  // On opening, the leftmost shown choice is the chosen one.
  EXPECT_EQ(form.TemplateCode, 101);

  // A click on the second picture chooses it.
  QFrame* second = form.findChild<QFrame*>(QStringLiteral("Choice102"));
  QTest::mouseClick(second->findChild<QLabel*>(), Qt::LeftButton);
  EXPECT_EQ(form.TemplateCode, 102);
  EXPECT_EQ(second->frameShadow(), QFrame::Sunken);

  // Unticking the graph leaves journal and album, whose only layout is 104; because the chosen 102
  // disappears, the remaining one becomes chosen.
  QTest::mouseClick(form.GraphCheckBox, Qt::LeftButton);
  EXPECT_EQ(Shown(form), (std::vector<int>{104}));
  EXPECT_EQ(form.TemplateCode, 104);
  QTest::mouseClick(form.LogCheckBox, Qt::LeftButton);
  QTest::mouseClick(form.PictureCheckBox, Qt::LeftButton);
  // With no part ticked there is no layout; the code drops to 0, and Save and Preview are
  // disabled.
  EXPECT_TRUE(Shown(form).empty());
  EXPECT_EQ(form.TemplateCode, 0);
  EXPECT_FALSE(form.SaveButton->isEnabled());
  EXPECT_FALSE(form.PreviewBtn->isEnabled());
}

TEST_F(HtmlFormTest, WithoutProfileDataTheGraphCannotBeTicked) {
  AddRecord(1, false);
  AddRecord(2, false);
  const html::SelectionGraphs graphs = Prepare();
  // Neither record has a profile, so the preparation reports kNoProfile, and the form gets this
  // result directly.
  ASSERT_EQ(graphs.result, store::kNoProfile);
  THTMLForm form(dm, graphs);
  form.show();
  EXPECT_FALSE(form.GraphCheckBox->isChecked());
  EXPECT_FALSE(form.GraphCheckBox->isEnabled());
  // With two records the title starts as the general "DIVING LOG" rather than a record title.
  EXPECT_EQ(form.TitleEdit->text(), QStringLiteral("DIVING LOG"));
  EXPECT_EQ(Shown(form), (std::vector<int>{206}));
}

TEST_F(HtmlFormTest, EnterSavesThePageWhereTheUserChoseAndClosesTheDialog) {
  AddRecord(1, true);
  AddRecord(2, false);
  THTMLForm form(dm, Prepare());
  form.show();
  QTest::mouseClick(form.ColorRadioButton, Qt::LeftButton);
  ui.QueueColor(QColor(0x12, 0x34, 0x56));
  QTest::mouseClick(form.ColorButton, Qt::LeftButton);
  form.TitleEdit->setFocus();
  // keyClicks appends to the text already there, which is why the saved title below reads "DIVING
  // LOGRed Sea".
  QTest::keyClicks(form.TitleEdit, QStringLiteral("Red Sea"));
  // The queued name has no extension; the page still appears as trip.htm.
  ui.QueueFileName(InProgram(QStringLiteral("trip")));

  // Enter in the title edit triggers Save, closes the dialog as Accepted and writes to the queued
  // name.
  QTest::keyClick(form.TitleEdit, Qt::Key_Return);

  EXPECT_EQ(form.result(), QDialog::Accepted);
  const QString page = QString::fromLatin1(test::ReadAll(InProgram(QStringLiteral("trip.htm"))));
  EXPECT_TRUE(page.contains(QStringLiteral("<TITLE>DIVING LOGRed Sea</TITLE>"))) << page.left(400).toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("<BODY BGCOLOR=\"#123456\">")));
  // Only record 1 has a profile, so exactly one graph image is referenced, and it is copied beside
  // the page.
  EXPECT_TRUE(page.contains(QStringLiteral("<IMG SRC=\"VELMGR01.JPG\"")));
  EXPECT_TRUE(QFileInfo::exists(InProgram(QStringLiteral("VELMGR01.JPG"))));
  EXPECT_FALSE(QFileInfo::exists(Work()));
}

TEST_F(HtmlFormTest, PreviewOpensThePageInTheBrowserAndSaysWhenItCannot) {
  AddRecord(1, true);
  THTMLForm form(dm, Prepare());
  form.show();
  QTest::mouseClick(form.PreviewBtn, Qt::LeftButton);
  const QString preview = QDir(Work()).filePath(QStringLiteral("LOG.HTM"));
  // Preview writes LOG.HTM into the work folder and passes that exact path to the shell once.
  ASSERT_EQ(ui.ShellOpened(), (std::vector<QString>{preview}));
  EXPECT_TRUE(QFileInfo::exists(QDir(Work()).filePath(QStringLiteral("VELMGR01.JPG"))));
  EXPECT_TRUE(ui.MessageIds().empty());
  EXPECT_TRUE(form.isVisible());  // the dialog stays open

  // The next shell call fails, and the form reports it with message 2020 instead of closing.
  ui.SetShellOpenResult(false);
  QTest::mouseClick(form.PreviewBtn, Qt::LeftButton);
  EXPECT_EQ(ui.MessageIds(), (std::vector<int>{2020}));

  // Cancel: nothing of the preview is left.
  QTest::mouseClick(form.CancelButton, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(QFileInfo::exists(Work()));

  // The Help button still answers after Cancel has rejected the dialog.
  QTest::mouseClick(form.HelpButton, Qt::LeftButton);
  EXPECT_EQ(ui.HelpContexts(), (std::vector<int>{3021}));
}

TEST_F(HtmlFormTest, ACancelledSaveDialogKeepsTheDialogOpen) {
  AddRecord(1, false);
  THTMLForm form(dm, Prepare());
  form.show();
  // An empty file name is what the save dialog returns when it is cancelled; the form stays
  // visible and writes no page.
  ui.QueueFileName(QString());
  QTest::mouseClick(form.SaveButton, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(QFileInfo::exists(QDir(Work()).filePath(QStringLiteral("LOG.HTM"))));
}

}  // namespace
