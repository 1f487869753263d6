// Graph printing: pictures fitted into the paper's box, the page each
// paper gives, and the graph window's Print button from capture to the
// printed page and the capture's removal.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "graph/GraphPrint.h"
#include "graph/Graphunit.h"
#include "graph/Printgraph.h"
#include "store/Dataunit.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

using graph::ImageFit;

// One fitting case: the box size W×H, the picture size w0×h0, and the expected width, height and
// left offset.
struct FitCase {
  const char* name;
  int W, H, w0, h0;
  ImageFit expected;
};

class FitImageTest : public ::testing::TestWithParam<FitCase> {};

// The picture is scaled until it meets one side of the box, with sizes rounded down and the width
// centred. On A5, (370 − 283) / 2 = 43.5 gives 43, and 499 / 100 × 50 = 249.5 gives 249.
TEST_P(FitImageTest, KeepsTheAspectInsideTheBox) {
  const FitCase& c = GetParam();
  EXPECT_EQ(graph::FitImage(c.W, c.H, c.w0, c.h0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FitImageTest,
    ::testing::Values(
        // wide capture on A4: full width, 421 × 605 / 640 = 397.98 high, at the left
        FitCase{"wide_on_a4", 605, 895, 640, 421, {605, 397, 0}},
        // tall picture on A5: full height, 300 × 567 / 600 = 283.5 wide, centred
        FitCase{"tall_on_a5", 370, 567, 300, 600, {283, 567, 43}},
        FitCase{"same_ratio", 934, 567, 934 * 2, 567 * 2, {934, 567, 0}},
        FitCase{"small_picture_grows", 499, 744, 100, 50, {499, 249, 0}},
        FitCase{"no_size_fills_the_box", 370, 567, 0, 0, {370, 567, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// For each paper and orientation: the box the picture is fitted into and whether the sheet is
// landscape. A5 asked for landscape still expects a portrait sheet with a 370×567 box. Everything
// must fit on one page, with the title above the picture and within the box width.
TEST(GraphPaperTest, EachPaperPrintsItsBoxUnderATitleThatStaysInside) {
  struct Case {
    const char* paper;
    bool landscape;
    int boxWidth, boxHeight;
    bool landscapeSheet;
  };
  const Case cases[] = {{"A4", false, 605, 895, false},   {"A4", true, 934, 567, true},
                        {"A5", true, 370, 567, false},    {"B5", false, 499, 744, false},
                        {"Letter", false, 627, 827, false}, {"Letter", true, 867, 585, true}};
  QImage picture(640, 421, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + (c.landscape ? " landscape" : ""));
    report::Report r = graph::GraphReport(QString::fromLatin1(c.paper), c.landscape, picture);
    EXPECT_EQ(r.page.landscape, c.landscapeSheet);
    const auto pages = r.Run();
    ASSERT_EQ(pages.size(), 1u);  // title and box fit one page
    const QRectF printable = r.page.PrintablePx();
    const report::PlacedItem* title = nullptr;
    const report::PlacedItem* image = nullptr;
    for (const auto& placed : pages[0].items) {
      (placed.item.kind == report::ItemKind::Image ? image : title) = &placed;
    }
    ASSERT_TRUE(title && image);
    const ImageFit fit = graph::FitImage(c.boxWidth, c.boxHeight, 640, 421);
    EXPECT_EQ(image->rect.size(), QSizeF(fit.width, fit.height));
    // The half-pixel margin allows for rounding of placed rectangles.
    EXPECT_LE(image->rect.bottom(), printable.bottom() + 0.5);
    EXPECT_LE(title->rect.right(), printable.left() + c.boxWidth + 0.5);
    EXPECT_LE(title->rect.bottom(), image->rect.top());
  }
  // A null picture gives a report with no pages.
  EXPECT_TRUE(graph::GraphReport(QStringLiteral("A4"), false, QImage()).Run().empty());
}

// The form is sized 640×480 so the captured picture has a known size.
class GraphPrintFormTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    form = std::make_unique<TGraphForm>();
    form->resize(640, 480);
  }
  void TearDown() override {
    form.reset();
    TestFolders::TearDown();
  }
  test::ScriptedUi ui;
  TVelmDataModule dm;
  std::unique_ptr<TGraphForm> form;
};

// The Print button saves a capture to GraphBmp.bmp in the work folder and hands its path to the
// print dialog. Choosing B5 disables landscape, and Qt's print dialog is redirected to a PDF.
// Afterwards the capture file is gone.
TEST_F(GraphPrintFormTest, PrintCapturesTheGraphPrintsItAndDeletesTheCapture) {
  form->show();
  const QString capture = dm.WorkFolder + QStringLiteral("/GraphBmp.bmp");
  const QString pdf = InProgram(QStringLiteral("graph.pdf"));
  QSize captured;
  int stored = -1;
  ui.OnModal([&](QDialog& d) {
    // Two dialogs open in turn, the form's own dialog and then Qt's print dialog, and the callback
    // tells them apart by casting.
    if (auto* dialog = qobject_cast<TPrintGraphFrom*>(&d)) {
      EXPECT_EQ(dialog->PicturePath, capture);
      captured = QImage(capture).size();
      stored = form->Table.RecordCount();
      dialog->PSizeComboBox->setCurrentText(QStringLiteral("B5"));
      EXPECT_FALSE(dialog->LandRadioBtn->isEnabled());
      QTest::mouseClick(dialog->PrintButton, Qt::LeftButton);
      return dialog->result();
    }
    auto* print = qobject_cast<QPrintDialog*>(&d);
    print->printer()->setOutputFormat(QPrinter::PdfFormat);
    print->printer()->setOutputFileName(pdf);
    return int(QDialog::Accepted);
  });
  QTest::mouseClick(form->PrintSpdBtn, Qt::LeftButton);

  EXPECT_EQ(ui.ModalCount(), 2);
  // Everything below the tool bar: the chart and the legend column.
  EXPECT_EQ(captured, QSize(640, 480 - form->ToolPanel->height()));
  // The work table holds one record while the dialog is open.
  EXPECT_EQ(stored, 1);
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  EXPECT_FALSE(QFileInfo::exists(capture));
}

// Choosing A5 forces portrait, and going back to A4 enables landscape again. Cancel prints nothing
// but still deletes the capture file.
TEST_F(GraphPrintFormTest, CancelPrintsNothingAndStillDeletesTheCapture) {
  form->show();
  ui.OnModal([&](QDialog& d) {
    auto& dialog = dynamic_cast<TPrintGraphFrom&>(d);
    dialog.PSizeComboBox->setCurrentText(QStringLiteral("A5"));
    EXPECT_TRUE(dialog.PortRadioBtn->isChecked());
    dialog.PSizeComboBox->setCurrentText(QStringLiteral("A4"));
    EXPECT_TRUE(dialog.LandRadioBtn->isEnabled());
    QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    return dialog.result();
  });
  form->PrintSpdBtnClick();
  EXPECT_EQ(ui.ModalCount(), 1);
  EXPECT_FALSE(QFileInfo::exists(dm.WorkFolder + QStringLiteral("/GraphBmp.bmp")));
  EXPECT_EQ(form->Table.RecordCount(), 1);  // the work table keeps the last capture
}

}  // namespace
