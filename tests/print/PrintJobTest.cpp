// A print of the selection as the print dialog runs it: the layouts on
// offer, which bands print in which order for a layout, graph images drawn
// from the records' profiles, page breaks and the two-column landscape.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <set>

#include "html/DummyGraph.h"
#include "platform/os/Formats.h"
#include "print/PrintJob.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"

namespace {

TEST(PrintLayoutsTest, NineteenLayoutsWithTheFirstOfEachCombinationPreselected) {
  std::set<int> all;
  for (int several = 0; several < 2; ++several) {
    for (int key = 1; key < 8; ++key) {
      const auto codes = print::PrintLayoutsFor(key & 4, key & 2, key & 1, several);
      ASSERT_FALSE(codes.empty());
      all.insert(codes.begin(), codes.end());
    }
  }
  EXPECT_EQ(all.size(), 19u);
  EXPECT_FALSE(all.count(202));
  EXPECT_FALSE(all.count(209));
  EXPECT_EQ(print::PrintLayoutsFor(true, true, true, false), (std::vector<int>{101, 102}));
  EXPECT_EQ(print::PrintLayoutsFor(false, true, true, true), (std::vector<int>{208, 210}));
  EXPECT_TRUE(print::PrintLayoutsFor(false, false, false, true).empty());
}

class PrintJobTest : public test::TestFolders {
 protected:
  void SetUp() override {
    test::TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    dm.PrepareTmpLogTable();
    dm.TmpLogTable.Open();
  }
  void TearDown() override {
    job.reset();
    dm.CloseGraphTables();
    dm.TmpLogTable.Close();
    dm.VelmDataModuleDestroy();
    test::TestFolders::TearDown();
  }

  // A selection record; `minutes` > 0 gives it a watch profile.
  void AddRecord(int id, int minutes, int albumEntries = 0) {
    JournalRecord r;
    r.ID = id;
    r.Mode = store::kMetric;
    r.Date = fmt::StrToDate(QStringLiteral("2001/08/15"));
    r.No = QString::number(id);
    r.WatchData = minutes > 0 ? 1 : 2;
    journal::AppendRecord(dm.TmpLogTable, r);
    for (int i = 0; i < albumEntries; ++i) albums[id].push_back({QStringLiteral("/none/%1.jpg").arg(i), QString()});
    if (minutes == 0) return;
    QByteArray text = "header\r\n\r\n";
    for (int t = 5; t <= minutes * 60; t += 5) text += "150\r\n";
    text += "\r\n";
    for (int t = 300; t <= minutes * 60; t += 300) text += "245\r\n";
    test::WriteAll(dm.ProfilePath(id), text);
  }

  // The job as the dialog opens it, after the main window's graph preparation.
  void Open() {
    const html::SelectionGraphs graphs = html::PrepareSelectionGraphs(dm, dm.TmpLogTable, store::kMetric);
    job = std::make_unique<print::PrintJob>(dm, graphs, [this](int id) { return albums[id]; });
  }

  print::PrintChoice Choice(int code, print::Paper paper = print::Paper::A4, bool landscape = false) {
    print::PrintChoice c;
    c.templateCode = code;
    c.journal = code != 105 && code != 106 && code != 108 && code != 109 && code < 208;
    c.paper = paper;
    c.landscape = landscape;
    return c;
  }

  // "page:column:band" of every band placed, the page header left out.
  static std::vector<std::string> Flow(const std::vector<report::Page>& pages) {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      for (const auto& band : pages[p].bands) {
        if (band.name == QStringLiteral("BandPageHeader")) continue;
        const std::string name = band.name.mid(4).toStdString();  // "Title", "Log", ...
        out.push_back(std::to_string(p + 1) + ":" + std::to_string(band.column) + ":" + name +
                      (band.rect.height() == 0 ? "(0)" : ""));
      }
    }
    return out;
  }

  TVelmDataModule dm;
  std::map<int, std::vector<print::AlbumEntry>> albums;
  std::unique_ptr<print::PrintJob> job;
};

TEST_F(PrintJobTest, Layout106PrintsTheAlbumUnderTheTitleAndTheGraphAtTheEnd) {
  AddRecord(3, 30, 4);
  Open();
  print::PrintChoice c = Choice(106);
  c.journal = false;
  job->PrepareReport(c);

  const auto pages = job->Pages();
  EXPECT_EQ(Flow(pages), (std::vector<std::string>{"1:0:Title", "1:0:Album", "1:0:Album", "1:0:GraphPiling"}));
  // The record's own graph, from the first image.
  EXPECT_TRUE(QFileInfo::exists(html::GraphImagePath(job->PrintWorkFolder(), 1)));
  EXPECT_FALSE(QFileInfo::exists(html::GraphImagePath(job->PrintWorkFolder(), 0)));
}

TEST_F(PrintJobTest, Layout203PrintsEachRecordsGroupThenOneOverlay) {
  AddRecord(1, 30, 1);
  AddRecord(2, 40, 0);
  AddRecord(3, 20, 2);
  Open();
  job->PrepareReport(Choice(203));

  // A record goes on under the previous one while its title and card end
  // above the usable length (247 mm on A4), else it starts a new page.
  EXPECT_EQ(Flow(job->Pages()),
            (std::vector<std::string>{"1:0:Title", "1:0:Log", "1:0:Album", "1:0:Title", "1:0:Log", "2:0:Title",
                                      "2:0:Log", "2:0:Album", "2:0:GraphPiling"}));
  EXPECT_TRUE(QFileInfo::exists(html::GraphImagePath(job->PrintWorkFolder(), 0)));
}

TEST_F(PrintJobTest, ARecordWithoutProfileGetsNoGraphSpace) {
  AddRecord(1, 30);
  AddRecord(2, 0);
  Open();
  job->PrepareReport(Choice(204));

  EXPECT_EQ(Flow(job->Pages()), (std::vector<std::string>{"1:0:Title", "1:0:Log", "1:0:GraphSingle", "2:0:Title",
                                                           "2:0:Log", "2:0:GraphSingle(0)"}));
}

TEST_F(PrintJobTest, A4LandscapeStartsEachRecordOnANewPageAndFillsLeftThenRight) {
  AddRecord(1, 30, 3);
  AddRecord(2, 30);
  Open();
  job->PrepareReport(Choice(201, print::Paper::A4, true));

  const auto pages = job->Pages();
  EXPECT_EQ(Flow(pages), (std::vector<std::string>{"1:0:Title", "1:0:Log", "1:0:GraphSingle", "1:1:Album",
                                                   "2:0:Title", "2:0:Log", "2:0:GraphSingle"}));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_GT(job->Page().SheetPx().width(), job->Page().SheetPx().height());
  // The right column lies one column width and the 45 mm column space
  // right of the left one.
  const auto& first = pages[0].bands;
  const double left = job->Page().PrintablePx().left();
  EXPECT_DOUBLE_EQ(first[1].rect.left(), left);
  EXPECT_DOUBLE_EQ(first[4].rect.left(), left + job->Page().ColumnWidthPx() + report::MmToPx(45));
}

TEST_F(PrintJobTest, WithoutProfilesTheGraphBandsStayOff) {
  AddRecord(1, 0, 1);
  Open();
  EXPECT_FALSE(job->HasGraphs());
  job->PrepareReport(Choice(101));
  EXPECT_EQ(Flow(job->Pages()), (std::vector<std::string>{"1:0:Title", "1:0:Log", "1:0:Album"}));
  const QString folder = job->PrintWorkFolder();
  EXPECT_TRUE(QFileInfo(folder).isDir());
  job.reset();
  EXPECT_FALSE(QFileInfo::exists(folder));  // the print work folder goes with the job
}

}  // namespace
