// The print dialog and its preview driven as a user drives them: layout
// choices follow the ticked parts, paper sizes rule the orientation,
// Preview pages and zooms, Print goes through the system's print dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "platform/os/Formats.h"
#include "print/PrintJob.h"
#include "print/Printpreview.h"
#include "print/Printunit.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"
#include "tests/html/SelectionTestBase.h"

namespace {

// Fixture over SelectionTestBase: each test adds records first, then builds a TPrintForm over them
// and drives its widgets directly, with modal dialogs, messages and help calls caught through
// `ui`.
class PrintFormTest : public test::SelectionTestBase {
 protected:
  // The graphs are built from dm.TmpLogTable as it stands, so every AddRecord call must come
  // before Prepare().
  html::SelectionGraphs Prepare() { return html::PrepareSelectionGraphs(dm, dm.TmpLogTable, 1); }

  // Uses isVisibleTo(&form) rather than isVisible(), so the list is right even for a form that was
  // never shown. The codes come in ChoicePanels order, which is why the tests can compare against
  // ordered vectors.
  static std::vector<int> ShownChoices(TPrintForm& form) {
    std::vector<int> codes;
    for (QFrame* panel : form.ChoicePanels) {
      if (panel->isVisibleTo(&form)) codes.push_back(panel->property("layoutCode").toInt());
    }
    return codes;
  }
};

// Two records with profiles offer layouts 201 and 203, and the first is preselected. Each untick
// narrows the offer until nothing is left.
TEST_F(PrintFormTest, LayoutChoicesFollowTheTickedPartsAndNothingTickedDisablesPrinting) {
  AddRecord(1, true);
  AddRecord(2, true);
  TPrintForm form(dm, Prepare());
  form.show();
  EXPECT_EQ(ShownChoices(form), (std::vector<int>{201, 203}));
  EXPECT_EQ(form.TemplateCode, 201);

  // With the journal part unticked, graph and pictures remain: 208 and 210 are offered and the
  // first becomes the template again.
  QTest::mouseClick(form.LogCheckBox, Qt::LeftButton);
  EXPECT_EQ(ShownChoices(form), (std::vector<int>{208, 210}));
  EXPECT_EQ(form.TemplateCode, 208);
  // A click on a shown panel makes its layout code the template.
  QTest::mouseClick(form.findChild<QFrame*>(QStringLiteral("Choice210")), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(form.TemplateCode, 210);

  // With all three parts unticked, no layout is on offer, TemplateCode falls to 0 and both actions
  // are disabled.
  QTest::mouseClick(form.GraphCheckBox, Qt::LeftButton);
  QTest::mouseClick(form.PictureCheckBox, Qt::LeftButton);
  EXPECT_TRUE(ShownChoices(form).empty());
  EXPECT_EQ(form.TemplateCode, 0);
  EXPECT_FALSE(form.PrintButton->isEnabled());
  EXPECT_FALSE(form.PreviewButton->isEnabled());
}

// The form is never shown here: the graph state and the preselected layout come from construction
// alone.
TEST_F(PrintFormTest, WithoutProfileDataGraphIsUntickedAndDisabled) {
  AddRecord(1, false);
  TPrintForm form(dm, Prepare());
  EXPECT_EQ(form.GraphMode, store::kNoProfile);
  EXPECT_FALSE(form.GraphCheckBox->isChecked());
  EXPECT_FALSE(form.GraphCheckBox->isEnabled());
  // With the graph part forced off, the preselection is 104 rather than the 201 that records with
  // profiles get.
  EXPECT_EQ(form.TemplateCode, 104);
}

TEST_F(PrintFormTest, OnlyA4AndLetterCanBeTurned) {
  AddRecord(1, true);
  TPrintForm form(dm, Prepare());
  form.show();
  EXPECT_EQ(form.PSizeComboBox->currentText(), "A4");
  // Letter is one of the two sizes that accept landscape, so the click takes effect.
  form.PSizeComboBox->setCurrentText(QStringLiteral("Letter"));
  QTest::mouseClick(form.LandRadioBtn, Qt::LeftButton);
  ASSERT_TRUE(form.LandRadioBtn->isChecked());

  // Switching to B5 resets to portrait even though landscape was just chosen, and Choice() reports
  // what the widgets now show.
  form.PSizeComboBox->setCurrentText(QStringLiteral("B5"));
  EXPECT_TRUE(form.PortRadioBtn->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{form.PortRadioBtn, form.LandRadioBtn, form.OrientationLabel}) {
    EXPECT_FALSE(w->isEnabled());
  }
  EXPECT_EQ(form.Choice().paper, print::Paper::B5);
  EXPECT_FALSE(form.Choice().landscape);

  form.PSizeComboBox->setCurrentText(QStringLiteral("A4"));
  EXPECT_TRUE(form.LandRadioBtn->isEnabled());
}

// Three records, only two of them with profiles; the test expects at least three pages.
TEST_F(PrintFormTest, PreviewPagesAndZoomsAndGivesTheDialogBackWhenClosed) {
  AddRecord(1, true);
  AddRecord(2, true);
  AddRecord(3, false);
  TPrintForm form(dm, Prepare());
  form.show();
  QTest::mouseClick(form.PreviewButton, Qt::LeftButton);

  TPrintPreviewForm& preview = *form.Preview();
  ASSERT_TRUE(preview.isVisible());
  // While the preview is open the dialog is disabled, and Cancel gives it back.
  EXPECT_FALSE(form.isEnabled());
  ASSERT_GE(preview.PageCount(), 3);
  EXPECT_EQ(preview.PageNumber(), 1);
  EXPECT_TRUE(preview.ScaleTrackBar->isEnabled());
  const QSize full = preview.PageImage().size();
  EXPECT_NEAR(full.width(), report::MmToPx(210), 1.0);  // 100 %: the A4 sheet at 96 dpi

  QTest::mouseClick(preview.ButtonPrev, Qt::LeftButton);  // no page before the first
  EXPECT_EQ(preview.PageNumber(), 1);
  QTest::mouseClick(preview.ButtonNext, Qt::LeftButton);
  EXPECT_EQ(preview.PageNumber(), 2);
  EXPECT_EQ(preview.PageLabel->text(), "2");
  // At 50 % the A4 image shrinks from about 794 px to about 397 px wide, and the page being shown
  // does not change.
  preview.ScaleTrackBar->setValue(50);
  EXPECT_NEAR(preview.PageImage().width(), full.width() / 2.0, 1.0);
  EXPECT_EQ(preview.PageNumber(), 2);
  preview.ScaleTrackBar->setValue(5);  // the bar stops at 10 %
  EXPECT_EQ(preview.Zoom(), 10);

  QTest::mouseClick(preview.ButtonCancel, Qt::LeftButton);
  EXPECT_FALSE(preview.isVisible());
  EXPECT_TRUE(form.isEnabled());
}

TEST_F(PrintFormTest, PrintGoesThroughThePrintDialogAndClosesWhenPrinted) {
  AddRecord(1, true);
  const QString pdf = InProgram(QStringLiteral("out.pdf"));
  TPrintForm form(dm, Prepare());
  form.show();

  // The scripted modal answers the first Print with Rejected: nothing is written, and the form
  // neither closes nor sets a result.
  ui.OnModal([](QDialog&) { return int(QDialog::Rejected); });
  QTest::mouseClick(form.PrintButton, Qt::LeftButton);
  EXPECT_EQ(ui.ModalCount(), 1);
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_EQ(form.result(), 0);
  EXPECT_TRUE(form.isVisible());  // the user cancelled the print dialog: still here

  // The second answer points the dialog's printer at a PDF file and accepts. A modal that is not a
  // QPrintDialog is still rejected.
  ui.OnModal([&](QDialog& d) {
    auto* dialog = qobject_cast<QPrintDialog*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(pdf);
    return int(QDialog::Accepted);
  });
  QTest::mouseClick(form.PrintButton, Qt::LeftButton);
  // More than 1000 bytes in the file shows that pages were written; an accepted print closes the
  // dialog with Accepted and shows no message.
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PrintFormTest, APrintThatFailsIsReportedAndTheDialogStays) {
  AddRecord(1, true);
  TPrintForm form(dm, Prepare());
  form.show();
  // The target folder does not exist, so printing fails after the print dialog was accepted.
  ui.OnModal([&](QDialog& d) {
    auto* dialog = qobject_cast<QPrintDialog*>(&d);
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(InProgram(QStringLiteral("no/such/folder/out.pdf")));
    return int(QDialog::Accepted);
  });
  QTest::mouseClick(form.PrintButton, Qt::LeftButton);
  // The failure produces exactly one message, id 5750, and the form stays open.
  EXPECT_EQ(ui.MessageIds(), (std::vector<int>{5750}));
  EXPECT_TRUE(form.isVisible());
}

TEST_F(PrintFormTest, HelpOpensItsContextAndClosingRemovesThePrintWorkFolder) {
  AddRecord(1, true);
  QString folder;
  {
    TPrintForm form(dm, Prepare());
    folder = form.Job().PrintWorkFolder();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // ALBUM3.DB sits in the data module's work folder while the form is open.
    EXPECT_TRUE(QFileInfo::exists(dm.WorkFolder + QStringLiteral("/ALBUM3.DB")));
    QTest::mouseClick(form.HelpButton, Qt::LeftButton);
    // Help records context 3020.
    EXPECT_EQ(ui.HelpContexts(), (std::vector<int>{3020}));
    QTest::mouseClick(form.CancelButton, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
