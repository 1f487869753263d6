// keldoran-tool html: the page of chosen records written as the HTML
// dialog's Save writes it, and its refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/ToolLogBook.h"
#include "tests/tools/ToolProcess.h"

namespace {

class HtmlVerbTest : public test::TestFolders {
 protected:
  // Record 1 from the watch with its profile, record 2 entered by hand.
  void SetUp() override {
    test::TestFolders::SetUp();
    JournalRecord watch;
    watch.ID = 1;
    watch.Date = *fmt::TryEncodeDate(2001, 5, 12);
    watch.No = "2";
    watch.Site = "Blue <Hole>";
    watch.MaxDepth = "12.5";
    JournalRecord byHand;
    byHand.ID = 2;
    byHand.Mode = 2;
    byHand.Date = *fmt::TryEncodeDate(2002, 8, 1);
    byHand.Site = "Reef";
    byHand.WatchData = 2;
    test::WriteLogBook({watch, byHand});
    QDir().mkpath(InProgram("out"));
  }

  test::ToolRun Html(const QStringList& more) {
    return test::RunTool(QStringList{"html", "--logbook", ProgramFolder()} + more, WindowsFolder());
  }
};

TEST_F(HtmlVerbTest, WritesThePageWithTheGraphsOfTheRecordsThatHaveThem) {
  const test::ToolRun r = Html({"--ids", "2,1", "--out", InProgram("out/log.htm")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  const QString page = QString::fromLatin1(test::ReadAll(InProgram("out/log.htm")));
  // No layout given: the first for all three parts of several records.
  EXPECT_TRUE(page.contains("<TITLE>DIVING LOG</TITLE>"));
  const int reef = page.indexOf("<U><B>2002/08/01(Thu) No. - Reef</B></U>");
  const int hole = page.indexOf("<U><B>2001/05/12(Sat) No.2 - Blue &lt;Hole&gt;</B></U>");
  EXPECT_GT(reef, 0);
  EXPECT_GT(hole, reef);  // in the order given
  // Only record 1 has a graph; the copy beside the page is a real image.
  EXPECT_EQ(page.count("<IMG SRC=\"VELMGR"), 1);
  EXPECT_GT(page.indexOf("<IMG SRC=\"VELMGR01.JPG\""), hole);
  EXPECT_EQ(QImage(InProgram("out/VELMGR01.JPG")).size(), QSize(600, 300));
  EXPECT_TRUE(page.contains("Max.Depth : 12.5 m<BR>"));
  // Nothing is left in the work folder.
  EXPECT_FALSE(QFileInfo::exists(InProgram("WORK/HTML")));
}

TEST_F(HtmlVerbTest, TheChosenPartsLayoutTitleAndBackgroundAreWritten) {
  const test::ToolRun r = Html({"--ids", "1", "--graph", "--layout", "108", "--title", "A & B", "--background",
                               "#123456", "--out", InProgram("out/one.htm")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString page = QString::fromLatin1(test::ReadAll(InProgram("out/one.htm")));
  EXPECT_TRUE(page.contains("<TITLE>A &amp; B</TITLE>"));
  EXPECT_TRUE(page.contains("<BODY BGCOLOR=\"#123456\">"));
  EXPECT_FALSE(page.contains("[Journal]"));
  EXPECT_TRUE(page.contains("    <IMG SRC=\"VELMGR01.JPG\" ALT=\"Graph\">"));
}

TEST_F(HtmlVerbTest, RefusalsSayWhyAndWriteNoPage) {
  struct Case {
    QStringList args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{"--ids", "1,9"}, 1, "keldoran-tool: No journal record found: 9"},
      {{"--ids", "1,2,3,4,5,6,7,8,9"}, 1, "keldoran-tool: Exceed executable diving records"},
      {{"--ids", "1", "--layout", "201"}, 2, "keldoran-tool: layout 201 is not one of the layouts"},
      {{"--ids", "x"}, 2, "keldoran-tool: --ids takes record numbers"},
      {{"--ids", "1", "--background", "#12345"}, 2, "keldoran-tool: --background takes none"},
  };
  for (const Case& c : cases) {
    const test::ToolRun r = Html(c.args + QStringList{"--out", InProgram("out/x.htm")});
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.startsWith(c.message)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(InProgram("out/x.htm")));
  }
  // A hand-made record alone has no graph: the page is written without one.
  const test::ToolRun r = Html({"--ids", "2", "--graph", "--journal", "--out", InProgram("out/x.htm")});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.err.contains("no chosen record has profile data")) << r.err.toStdString();
  EXPECT_TRUE(QString::fromLatin1(test::ReadAll(InProgram("out/x.htm"))).contains("[Journal]"));
}

}  // namespace
