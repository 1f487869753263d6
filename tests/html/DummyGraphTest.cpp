// The graph images of a selection: which images a selection gives, what
// each one draws, their time axes, and that an image is not drawn twice.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include "html/DummyGraph.h"
#include "html/SelectionGraphs.h"
#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"

namespace {

struct SpanCase {
  const char* name;
  int depthRows;
  int waterRows;
  int span;       // seconds the time axis covers
  int increment;  // seconds between labels
};

class ImageSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(ImageSpanTest, TheTimeAxisCoversTheDiveInRoundSteps) {
  const SpanCase& c = GetParam();
  store::ProfileExtremes e;
  e.maxDepth = 18;
  e.minDepth = 7;  // the images' depth axis still starts at the surface
  e.maxWater = 24.5;
  e.minWater = 22.0;
  const store::AxisPlan plan =
      html::ImageAxes(e, html::ImageTimeSpan(c.depthRows, c.waterRows), store::kMetric);
  EXPECT_EQ(plan.timeSpan, c.span);
  EXPECT_EQ(plan.timeIncrement, c.increment);
  EXPECT_EQ(plan.depth.minimum, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dives, ImageSpanTest,
    ::testing::Values(SpanCase{"min37", 37 * 12, 7, 2400, 600},   // 0:40, labels every 10 minutes
                      SpanCase{"min25", 25 * 12, 5, 1800, 300},   // 0:30, every 5
                      SpanCase{"min75", 75 * 12, 15, 7200, 600},  // 8 tens raised to 12: 2:00
                      SpanCase{"h2m10", 130 * 12, 26, 10800, 1800},
                      // temperatures outlast the depth samples: 4 × 5 minutes
                      SpanCase{"water_longer", 100, 4, 1200, 300}),
    [](const auto& info) { return std::string(info.param.name); });

// A selection prepared as the HTML and print dialogs prepare it: the
// records in the selection table, the dives with profile loaded into the
// graph work tables in order.
class DummyGraphTest : public test::TestFolders {
 protected:
  void SetUp() override {
    test::TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    dm.PrepareTmpLogTable();
    dm.TmpLogTable.Open();
    out = InProgram(QStringLiteral("HTML"));
    QDir().mkpath(out);
  }
  void TearDown() override {
    dm.CloseGraphTables();
    dm.TmpLogTable.Close();
    dm.VelmDataModuleDestroy();
    test::TestFolders::TearDown();
  }

  // A record of the selection; `minutes` > 0 gives it a watch profile of
  // that length at `depth` tenths of a metre, 0 makes it a hand-made one.
  void AddRecord(int id, const char* date, int minutes, int depth = 150) {
    JournalRecord r;
    r.ID = id;
    r.Mode = store::kMetric;
    r.Date = fmt::StrToDate(QString::fromLatin1(date));
    r.No = QString::number(id);
    r.WatchData = minutes > 0 ? 1 : 2;
    journal::AppendRecord(dm.TmpLogTable, r);
    if (minutes == 0) return;
    QByteArray text = "header\r\n\r\n";
    for (int t = 5; t <= minutes * 60; t += 5) text += QString::asprintf("%03d\r\n", depth).toLatin1();
    text += "\r\n";
    for (int t = 300; t <= minutes * 60; t += 300) text += "245\r\n";
    test::WriteAll(dm.ProfilePath(id), text);
  }

  // The graph preparation: every dive with profile into the next slot.
  html::SelectionGraphs Prepare() { return html::PrepareSelectionGraphs(dm, dm.TmpLogTable, store::kMetric); }

  TVelmDataModule dm;
  QString out;
};

// The rightmost column that holds the line colour (line 1: pure red).
int RightmostRed(const QImage& image) {
  for (int x = image.width() - 1; x >= 0; --x) {
    for (int y = 0; y < image.height(); ++y) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return x;
    }
  }
  return -1;
}

TEST_F(DummyGraphTest, EachRecordWithProfileGetsAnImageOfItsOwnDive) {
  AddRecord(1, "2001/08/15", 30);
  AddRecord(2, "2001/08/16", 0);
  AddRecord(3, "2001/08/17", 25);
  test::WriteAll(html::GraphImagePath(out, 2), "an image from an earlier selection");
  Prepare();

  html::TDummyGraph graph(dm);
  graph.RenderRecordGraphs(out);

  const QImage first(html::GraphImagePath(out, 1));
  const QImage third(html::GraphImagePath(out, 3));
  ASSERT_EQ(first.size(), QSize(600, 300));
  ASSERT_EQ(third.size(), QSize(600, 300));
  EXPECT_FALSE(QFileInfo::exists(html::GraphImagePath(out, 2)));  // no profile: no image
  // Image 3 draws the second work table: 25 minutes on a 30-minute axis end
  // short of the right edge, where the 30-minute dive reaches it.
  const int full = RightmostRed(first);
  const int part = RightmostRed(third);
  ASSERT_GT(full, 0);
  ASSERT_GT(part, 0);
  EXPECT_LT(part, full - 40);
  EXPECT_EQ(dm.TmpLogTable.RecNo(), 1);  // back at the first record
}

TEST_F(DummyGraphTest, TheOverlayDrawsEveryDiveOnceWithItsLegend) {
  AddRecord(1, "2001/08/15", 30, 120);
  AddRecord(2, "2001/08/16", 0);
  AddRecord(3, "2001/08/17", 50, 300);
  Prepare();
  dm.GraphLines[1].Color = 0xFF0000;  // line 2 blue

  html::TDummyGraph graph(dm);
  graph.RenderOverlayGraph(out);

  const QImage overlay(html::GraphImagePath(out, 0));
  ASSERT_EQ(overlay.size(), QSize(700, 350));
  // Legend rows: date of dive 1, "No.1", a blank, date of dive 3, "No.3".
  QStringList titles;
  for (const chart::Series& s : graph.DummyChart.series) {
    if (s.active) titles << s.title;
  }
  EXPECT_EQ(titles, (QStringList{"2001/08/15", "No.1", " ", "2001/08/17", "No.3"}));
  // The longer dive sets the span, whichever comes first.
  EXPECT_DOUBLE_EQ(graph.DummyChart.bottom.maximum * 86400.0, 3000.0);
  bool blue = false;
  for (int x = 0; x < overlay.width() && !blue; ++x) {
    for (int y = 0; y < overlay.height() && !blue; ++y) {
      const QColor c = overlay.pixelColor(x, y);
      blue = c.blue() > 200 && c.red() < 80 && c.green() < 80;
    }
  }
  EXPECT_TRUE(blue) << "the second dive is drawn in line 2's colour";

  // An image that exists is left as it is.
  test::WriteAll(html::GraphImagePath(out, 0), "kept");
  graph.RenderOverlayGraph(out);
  EXPECT_EQ(test::ReadAll(html::GraphImagePath(out, 0)), "kept");
}

}  // namespace

namespace {

// A record that claims a watch profile whose file is gone takes no slot;
// the records after it keep their own dives.
TEST_F(DummyGraphTest, ARecordWhoseProfileFileIsMissingTakesNoImageAndNoOtherDive) {
  AddRecord(1, "2001/08/15", 30);
  AddRecord(2, "2001/08/16", 10);
  AddRecord(3, "2001/08/17", 25);
  QFile::remove(dm.ProfilePath(2));
  const html::SelectionGraphs prepared = Prepare();
  EXPECT_EQ(prepared.result, store::kMetric);
  EXPECT_EQ(prepared.recordSlots, (std::vector<int>{1, 0, 2}));

  html::TDummyGraph graph(dm);
  graph.RecordSlots = prepared.recordSlots;
  graph.RenderRecordGraphs(out);

  EXPECT_FALSE(QFileInfo::exists(html::GraphImagePath(out, 2)));
  const QImage third(html::GraphImagePath(out, 3));
  ASSERT_EQ(third.size(), QSize(600, 300));
  EXPECT_LT(RightmostRed(third), RightmostRed(QImage(html::GraphImagePath(out, 1))) - 40);
}

TEST_F(DummyGraphTest, ASelectionWithoutProfilesHasNothingToDrawAndMixedUnitsTakeTheChosenOne) {
  AddRecord(1, "2001/08/15", 0);
  EXPECT_EQ(Prepare().result, store::kNoProfile);
  JournalRecord feet;
  feet.ID = 2;
  feet.Mode = store::kImperial;
  journal::AppendRecord(dm.TmpLogTable, feet);
  EXPECT_EQ(html::SelectionUnit(dm.TmpLogTable, store::kImperial), store::kImperial);
  EXPECT_EQ(html::SelectionUnit(dm.TmpLogTable, store::kMetric), store::kMetric);
  EXPECT_EQ(dm.TmpLogTable.RecNo(), 1);
}

}  // namespace
