/*
 * Tests how the graph window's look is turned into fixed-size binary records and back, and how the
 * panel and line dialogs change it. The first three tests check the converters byte by byte: each
 * colour is stored as three little-endian 32-bit ints in red, green, blue order, and each file
 * name sits at a fixed offset padded with zeros. The fixture builds a data module and a graph
 * form. ScriptedUi answers colour and file pickers from queued values and runs a callback for each
 * modal dialog, so a click that opens a dialog runs scripted steps inside it. Stored() reads back
 * what the profile store holds, so tests can compare in-memory state, the stored record and the
 * chart model.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cstring>

#include "graph/GraphLogic.h"
#include "graph/Graphunit.h"
#include "graph/Linesetunit.h"
#include "graph/Panelsetunit.h"
#include "platform/chart/ChartWidget.h"
#include "profile_library/velm.h"
#include "store/Dataunit.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

// Writes the value as four bytes, least significant first; 0x030201 becomes 01 02 03 00.
void PutInt(QByteArray& bytes, int offset, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A colour takes 12 bytes. The packed colours keep red in the low byte, so 0x030201 is written as
// r=1, g=2, b=3.
void PutRGB(QByteArray& bytes, int offset, int r, int g, int b) {
  PutInt(bytes, offset, r);
  PutInt(bytes, offset + 4, g);
  PutInt(bytes, offset + 8, b);
}

// Fixes the 636-byte layout: the flags at 0, the reserved word at 4, two colours at 8 and 20, the
// image name at 32, seven more colours from 292 and the gradient name at 376.
TEST(GraphRecordTest, ConfigurationRecordIsByteExact) {
  static_assert(sizeof(VelmGraphConf) == 636);
  GraphConf conf;
  conf.Flags = GraphConf::Gradient | GraphConf::View3D | GraphConf::GridShown;
  conf.Reserved = 0xDEADBEEF;
  conf.LeftWallColor = 0x030201;
  conf.BottomWallColor = 0x060504;
  conf.BackColor = 0x090807;
  conf.PanelColor = 0x0C0B0A;
  conf.GradStartColor = 0x0F0E0D;
  conf.GradEndColor = 0x121110;
  conf.GridColor = 0x151413;
  conf.LegendColor = 0x181716;
  conf.CursorColor = 0x1B1A19;
  conf.ImageFile = QStringLiteral("C:/pics/reef.jpg");
  conf.GradFile = QStringLiteral("/work/Grad.BMP");

  // The expected buffer starts all zero, so every byte of a string field after its text must come
  // out zero.
  QByteArray expected(636, '\0');
  PutInt(expected, 0, static_cast<std::int32_t>(conf.Flags));
  PutInt(expected, 4, static_cast<std::int32_t>(0xDEADBEEF));
  PutRGB(expected, 8, 1, 2, 3);
  PutRGB(expected, 20, 4, 5, 6);
  std::memcpy(expected.data() + 32, "C:/pics/reef.jpg", 16);
  // The seven colours from BackColor to CursorColor, 12 bytes apart; i=0 gives 7, 8, 9 from
  // 0x090807, and i=6 gives 25, 26, 27 from 0x1B1A19.
  for (int i = 0; i < 7; ++i) PutRGB(expected, 292 + 12 * i, 7 + 3 * i, 8 + 3 * i, 9 + 3 * i);
  std::memcpy(expected.data() + 376, "/work/Grad.BMP", 14);

  VelmGraphConf record;
  // Any byte the converter left untouched would stay 0x55 and differ from the zero-filled expected
  // buffer.
  std::memset(&record, 0x55, sizeof record);  // stale bytes must not leak into the strings
  GraphConfToRecord(conf, record);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&record), sizeof record).toHex(), expected.toHex());

  // Round trip: the reserved word and both file names must come back exactly as written.
  const GraphConf back = GraphConfFromRecord(record);
  EXPECT_EQ(back.Reserved, 0xDEADBEEFu);
  EXPECT_EQ(back.CursorColor, conf.CursorColor);
  EXPECT_EQ(back.ImageFile, conf.ImageFile);
  EXPECT_EQ(back.GradFile, conf.GradFile);
}

// A 20-byte line record: an in-use int, a 12-byte colour and a width.
TEST(GraphRecordTest, LineRecordIsByteExact) {
  static_assert(sizeof(VelmGraphLine) == 20);
  VelmGraphLine record{};
  GraphLineToRecord(GraphLine{0x00C08040, 7}, record);
  QByteArray expected(20, '\0');
  PutInt(expected, 0, 1);  // in use
  // 0x00C08040 has red 0x40 in its low byte, then green 0x80 and blue 0xC0.
  PutRGB(expected, 4, 0x40, 0x80, 0xC0);
  PutInt(expected, 16, 7);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&record), sizeof record).toHex(), expected.toHex());
  record.InUse = 0;  // ignored when read
  const GraphLine back = GraphLineFromRecord(record);
  EXPECT_EQ(back.Color, 0x00C08040u);
  EXPECT_EQ(back.Width, 7);
}

// Which background wins when several flags are set: with PlainColor it is Plain even if Picture
// and Gradient are also set, with Picture and Gradient it is Picture, and Gradient alone gives
// Gradient. Tile or Stretch picks the picture mode, otherwise Center. Only the "Not" flags give
// the defaults.
TEST(GraphRecordTest, PanelChoiceFromAndToFlags) {
  using graph::BackKind;
  using chart::PictureMode;
  struct Case {
    std::uint32_t flags;
    graph::PanelChoice shown;
  };
  const Case cases[] = {
      {0, {BackKind::Plain, PictureMode::Center, false, false}},
      {GraphConf::PlainColor | GraphConf::Picture | GraphConf::Gradient,
       {BackKind::Plain, PictureMode::Center, false, false}},
      {GraphConf::Picture | GraphConf::Gradient | GraphConf::PictureTile,
       {BackKind::Picture, PictureMode::Tile, false, false}},
      {GraphConf::Gradient | GraphConf::PictureStretch | GraphConf::View3D | GraphConf::GridShown,
       {BackKind::Gradient, PictureMode::Stretch, true, true}},
      {GraphConf::NotPlainColor | GraphConf::NotPicture | GraphConf::NotGradient | GraphConf::GridHidden,
       {BackKind::Plain, PictureMode::Center, false, false}},
  };
  // The flags are streamed in hex so a failing case names its own input.
  for (const Case& c : cases) EXPECT_EQ(graph::PanelChoiceFromFlags(c.flags), c.shown) << std::hex << c.flags;

  // The reverse direction is compared as raw hex, so the exact bit value of every flag the choice
  // sets stays fixed.
  EXPECT_EQ(graph::FlagsFromPanelChoice({BackKind::Gradient, PictureMode::Stretch, true, false}),
            0x00100000u | 0x02000000u | 0x00000200u | 0x00000020u | 0x00010000u | 0x00001000u);
  EXPECT_EQ(graph::FlagsFromPanelChoice({BackKind::Picture, PictureMode::Center, false, true}),
            0x00200000u | 0x01000000u | 0x00000200u | 0x00000010u | 0x00040000u | 0x00004000u);
  EXPECT_EQ(graph::FlagsFromPanelChoice({BackKind::Plain, PictureMode::Tile, false, false}),
            0x00200000u | 0x02000000u | 0x00000100u | 0x00000010u | 0x00010000u | 0x00002000u);
}

// Module creation must return 0 before the form is built, and the form is destroyed before the
// folders are torn down.
class GraphAppearanceTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    form = std::make_unique<TGraphForm>();
  }
  void TearDown() override {
    form.reset();
    TestFolders::TearDown();
  }
  // The colour swatches show their colour through the window role of their palette.
  static QColor Swatch(QWidget* w) { return w->palette().color(QPalette::Window); }
  // Reads the record the store holds through get_graph_conf, not the module's in-memory copy.
  static GraphConf Stored() {
    VelmGraphConf record{};
    get_graph_conf(&record);
    return GraphConfFromRecord(record);
  }

  test::ScriptedUi ui;
  TVelmDataModule dm;
  std::unique_ptr<TGraphForm> form;
};

TEST_F(GraphAppearanceTest, GradationWithNewColoursRewritesGradBmpAndShowsItStretched) {
  dm.Graph.Flags = GraphConf::PlainColor | GraphConf::GridShown;
  dm.Graph.Reserved = 0x1234;
  const QString grad = dm.WorkFolder + "/Grad.BMP";
  test::WriteAll(grad, "old");
  ui.QueueColor(QColor(255, 0, 0));  // start
  ui.QueueColor(QColor(0, 0, 255));  // end
  ui.OnModal([](QDialog& d) {
    auto& panel = static_cast<TPanelSetForm&>(d);
    QTest::mouseClick(panel.GradRadioButton, Qt::LeftButton);
    EXPECT_FALSE(panel.StrechRadioButton->isEnabled());  // picture modes only with a picture
    panel.StartButton->click();
    panel.FinishButton->click();
    EXPECT_EQ(Swatch(panel.StartClPanel), QColor(255, 0, 0));
    panel.OkButton->click();
    return d.result();
  });
  // The panel button opens the dialog once, and the scripted callback runs inside it.
  form->PanelSpdBtn->click();
  EXPECT_EQ(ui.ModalCount(), 1);

  const GraphConf stored = Stored();
  // Only these four bits are checked, so other flags the dialog writes do not matter here.
  EXPECT_EQ(stored.Flags & (GraphConf::Gradient | GraphConf::NotPlainColor | GraphConf::NotPicture |
                            GraphConf::GridShown),
            GraphConf::Gradient | GraphConf::NotPlainColor | GraphConf::NotPicture | GraphConf::GridShown);
  // Red 255 packs to 0x0000FF and blue to 0xFF0000, because red is the low byte.
  EXPECT_EQ(stored.GradStartColor, 0x0000FFu);
  EXPECT_EQ(stored.GradEndColor, 0xFF0000u);
  // The reserved word survives a save through the dialog.
  EXPECT_EQ(stored.Reserved, 0x1234u);
  // Canonical paths let different spellings of the same file compare equal.
  EXPECT_EQ(QFileInfo(stored.GradFile).canonicalFilePath(), QFileInfo(grad).canonicalFilePath());
  EXPECT_EQ(dm.Graph.Flags, stored.Flags);

  QImage written(grad);
  ASSERT_EQ(written.size(), QSize(640, 400));
  EXPECT_GE(written.pixelColor(320, 399).red(), 250);  // start at the bottom
  EXPECT_GE(written.pixelColor(320, 0).blue(), 250);
  const chart::Chart& c = form->DBChart->model();
  EXPECT_EQ(c.background, chart::Background::Picture);
  EXPECT_EQ(c.pictureMode, chart::PictureMode::Stretch);
  // The chart shows the file that was just written, not the old contents.
  EXPECT_EQ(c.picture.pixelColor(320, 399), written.pixelColor(320, 399));
}

// Cancel leaves both the module and the store as they were, yet the form still applies the current
// settings to the chart. A second OK with no changes still writes the record.
TEST_F(GraphAppearanceTest, CancelStoresNothingAndOkStoresEvenWithoutChanges) {
  dm.Graph.Flags = GraphConf::PlainColor | GraphConf::View3D;
  dm.Graph.BackColor = 0x00FF00;
  ui.QueueColor(QColor(1, 2, 3));
  ui.OnModal([](QDialog& d) {
    auto& panel = static_cast<TPanelSetForm&>(d);
    panel.PanelClButton->click();
    panel.CancelButton->click();
    return d.result();
  });
  const GraphConf before = Stored();
  // Taken before the dialog, so the test can show the cancelled colour pick never reaches the
  // module.
  const WinColor panelBefore = dm.Graph.PanelColor;
  form->PanelSpdBtnClick();
  EXPECT_EQ(dm.Graph.PanelColor, panelBefore);
  EXPECT_EQ(Stored().PanelColor, before.PanelColor);
  EXPECT_EQ(form->DBChart->model().backColor, QColor(0, 255, 0));  // applied either way
  EXPECT_TRUE(form->DBChart->model().view3D);

  ui.OnModal([](QDialog& d) {
    static_cast<TPanelSetForm&>(d).OkButton->click();
    return d.result();
  });
  form->PanelSpdBtnClick();
  const GraphConf stored = Stored();
  // GridHidden appears although only PlainColor and View3D were set, because OK writes the flags
  // rebuilt from the dialog's choice.
  EXPECT_EQ(stored.Flags & (GraphConf::PlainColor | GraphConf::View3D | GraphConf::GridHidden),
            GraphConf::PlainColor | GraphConf::View3D | GraphConf::GridHidden);
  EXPECT_EQ(stored.BackColor, 0x00FF00u);
}

// A picture chosen in the dialog is shown tiled. Once its file is deleted, applying the settings
// falls back to the plain BackColor and clears the form's ImagePath, but the stored name is kept.
TEST_F(GraphAppearanceTest, PictureChosenThenDeletedFallsBackToThePlainColour) {
  const QString picture = InProgram("reef.bmp");
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(0, 128, 255));
  ASSERT_TRUE(image.save(picture, "BMP"));
  dm.Graph.BackColor = 0x0000FF;
  // Answers the file picker. Choosing a file checks the image radio button and enables the picture
  // modes.
  ui.QueueFileName(picture);
  ui.OnModal([](QDialog& d) {
    auto& panel = static_cast<TPanelSetForm&>(d);
    panel.ImageButton->click();
    EXPECT_TRUE(panel.ImageRadioButton->isChecked());
    EXPECT_TRUE(panel.TileRadioButton->isEnabled());
    panel.TileRadioButton->click();
    panel.OkButton->click();
    return d.result();
  });
  form->PanelSpdBtnClick();
  EXPECT_EQ(dm.Graph.ImageFile, picture);
  EXPECT_EQ(form->ImagePath, picture);
  EXPECT_EQ(form->DBChart->model().background, chart::Background::Picture);
  EXPECT_EQ(form->DBChart->model().pictureMode, chart::PictureMode::Tile);

  QFile::remove(picture);
  form->ApplyGraphConf();
  EXPECT_EQ(form->DBChart->model().background, chart::Background::Color);
  // BackColor 0x0000FF has red in its low byte, so it shows as QColor(255, 0, 0).
  EXPECT_EQ(form->DBChart->model().backColor, QColor(255, 0, 0));
  EXPECT_TRUE(form->ImagePath.isEmpty());
  EXPECT_EQ(dm.Graph.ImageFile, picture);  // the stored name stays
}

// Eight lines get colour 0x10 × (i+1) and width i+1. Selecting index 2 shows width "3", and after
// a recolour to green all eight records are stored with only index 2 changed.
TEST_F(GraphAppearanceTest, LineThreeRecolouredStoresAllEightLinesUnderTheirIndexes) {
  for (int i = 0; i < 8; ++i) dm.GraphLines[static_cast<std::size_t>(i)] = GraphLine{0x000010u * (i + 1), i + 1};
  ui.QueueColor(QColor(0, 255, 0));
  ui.OnModal([](QDialog& d) {
    auto& lines = static_cast<TLineSetForm&>(d);
    EXPECT_TRUE(lines.LineCombo->isEnabled());
    EXPECT_EQ(lines.LineCombo->itemText(2), "Legend number3");
    lines.LineCombo->setCurrentIndex(2);
    EXPECT_EQ(lines.LineWidthEdit->text(), "3");
    lines.LineClButton->click();
    lines.OkButton->click();
    return d.result();
  });
  form->LineSpdBtn->click();

  for (int i = 0; i < 8; ++i) {
    VelmGraphLine record{};
    get_graph_line(i, &record);
    // For i=2 the expected colour 0x00FF00 is green either way round, since only the middle byte
    // is set.
    const GraphLine expected = i == 2 ? GraphLine{0x00FF00u, 3} : GraphLine{0x000010u * (i + 1), i + 1};
    EXPECT_EQ(GraphLineFromRecord(record).Color, expected.Color) << i;
    EXPECT_EQ(GraphLineFromRecord(record).Width, expected.Width) << i;
    EXPECT_EQ(dm.GraphLines[static_cast<std::size_t>(i)].Color, expected.Color) << i;
  }
  const chart::Chart& c = form->DBChart->model();
  EXPECT_EQ(c.series[2].color, QColor(0, 255, 0));   // depth line of dive line 3
  // Series 2 and series 10, eight apart, both take the line colour.
  EXPECT_EQ(c.series[10].color, QColor(0, 255, 0));  // its temperature points
  EXPECT_EQ(c.series[2].penWidth, 3);
  EXPECT_EQ(Swatch(form->Lines[2].ClPanel), QColor(0, 255, 0));
  // The neighbouring line keeps its own colour.
  EXPECT_NE(c.series[1].color, QColor(0, 255, 0));
}

// The width edit accepts one character, so typing "12" leaves "1", and only the up-down reaches
// 10. A dialog closed with OK and no change writes nothing.
TEST_F(GraphAppearanceTest, WidthTenOnlyThroughTheUpDownAndUntouchedOkStoresNothing) {
  TLineSetForm lines(form.get());
  EXPECT_EQ(lines.LineWidthEdit->text(), "1");
  lines.LineWidthEdit->selectAll();
  QTest::keyClicks(lines.LineWidthEdit, "12");
  EXPECT_EQ(lines.LineWidthEdit->text(), "1");  // one character, 1-9
  // Twelve clicks from 1 would reach 13, so the text "10" shows that the up-down stops at 10.
  for (int i = 0; i < 12; ++i) lines.UpDownUp->click();
  EXPECT_EQ(lines.LineWidthEdit->text(), "10");
  EXPECT_EQ(lines.Position(), 10);
  lines.OkButtonClick();
  EXPECT_EQ(dm.GraphLines[0].Width, 10);
  VelmGraphLine record{};
  get_graph_line(0, &record);
  EXPECT_EQ(record.Width, 10);

  dm.GraphLines[1].Width = 4;  // held in memory only
  TLineSetForm untouched(form.get());
  untouched.LineCombo->setCurrentIndex(1);
  untouched.OkButtonClick();
  // Nothing was altered, so OK reports no change and the record keeps its earlier width.
  EXPECT_FALSE(untouched.Changed());
  get_graph_line(1, &record);
  EXPECT_NE(record.Width, 4);
}

// Clicking a legend label opens the line dialog on that line with the combo box disabled. The
// callback rejects the dialog, so nothing is stored.
TEST_F(GraphAppearanceTest, LegendClickOpensTheLinesDialogFixedOnThatLine) {
  // The form and panel are shown so that the mouse click reaches the label.
  form->show();
  form->Lines[4].LinePanel->show();
  int shownLine = -1;
  bool comboEnabled = true;
  ui.OnModal([&](QDialog& d) {
    auto& lines = static_cast<TLineSetForm&>(d);
    shownLine = lines.LineCombo->currentIndex();
    comboEnabled = lines.LineCombo->isEnabled();
    return int(QDialog::Rejected);
  });
  QTest::mouseClick(form->Lines[4].WaterLabel, Qt::LeftButton);
  EXPECT_EQ(ui.ModalCount(), 1);
  EXPECT_EQ(shownLine, 4);
  EXPECT_FALSE(comboEnabled);
}

}  // namespace
