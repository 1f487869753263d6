// keldoran-tool print: the report of chosen records as a PDF of the
// paper's size with real text and images, and the dialog's refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/ToolLogBook.h"
#include "tests/tools/ToolProcess.h"

namespace {

// A poppler tool's output for the file.
QString Poppler(const char* tool, const QStringList& args) {
  // findExecutable looks the tool up on PATH. When it is missing, the helper returns an empty
  // string, so the caller's contains checks fail with the empty output instead of the run erroring
  // out.
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
  if (program.isEmpty()) return {};
  QProcess p;
  p.start(program, args);
  // Standard output is read whether or not the tool ended within the 30 seconds.
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test runs the tool against the program and Windows folders the base fixture makes for it.
// InProgram builds paths inside the program folder.
class PrintVerbTest : public test::TestFolders {
 protected:
  // Record 1 from the watch with its profile, record 2 entered by hand in
  // imperial units.
  void SetUp() override {
    // The base fixture's folders have to exist before WriteLogBook writes the log book into the
    // current test's program folder.
    test::TestFolders::SetUp();
    JournalRecord watch;
    watch.ID = 1;
    watch.Date = *fmt::TryEncodeDate(2001, 5, 12);
    watch.No = "2";
    watch.Site = "Blue Hole";
    watch.MaxDepth = "12.5";
    JournalRecord byHand;
    byHand.ID = 2;
    byHand.Mode = 2;
    byHand.Date = *fmt::TryEncodeDate(2002, 8, 1);
    byHand.Site = "Reef";
    byHand.MaxDepth = "60";
    // Any WatchData other than 1 makes WriteLogBook write the placeholder profile. That is why
    // record 2 contributes no graph to the report.
    byHand.WatchData = 2;
    test::WriteLogBook({watch, byHand});
    // Every case writes its PDF under out/, so the folder is made once here for all runs.
    QDir().mkpath(InProgram("out"));
  }

  // Puts the verb and --logbook in front of the caller's options, and runs the tool with the
  // fixture's Windows folder.
  test::ToolRun Print(const QStringList& more) {
    return test::RunTool(QStringList{"print", "--logbook", ProgramFolder()} + more, WindowsFolder());
  }
};

TEST_F(PrintVerbTest, ThePdfHasThePapersPagesRealTextAndTheGraphAsImage) {
  struct Case {
    QStringList args;
    const char* pageSize;  // as pdfinfo gives it, in whole points (B5: 182 x 257 mm)
  };
  const Case cases[] = {
      {{"--paper", "A4"}, "595 x 842 pts"},
      {{"--paper", "B5"}, "516 x 729 pts"},
      {{"--paper", "A5"}, "420 x 595 pts"},
      {{"--paper", "Letter"}, "612 x 792 pts"},
      {{"--paper", "A4", "--landscape"}, "842 x 595 pts"},
  };
  // Only pdfinfo is checked. pdftotext and pdfimages are expected to come with it in
  // poppler-utils.
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils are needed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const QString pdf = InProgram("out/report.pdf");
    // Removing the last case's report means a run that writes nothing cannot pass on an old file.
    QFile::remove(pdf);
    // Two ids are needed here: the refusal test shows that layout 201 is refused for a single
    // record.
    const test::ToolRun r = Print(QStringList{"--ids", "1,2", "--layout", "201", "--pdf", pdf} + c.args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A successful run also writes nothing to standard error.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QString info = Poppler("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QString::fromLatin1(c.pageSize))) << info.toStdString();
    const QString text = Poppler("pdftotext", {pdf, "-"});
    EXPECT_TRUE(text.contains("2001/05/12(Sat) No.2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Blue Hole"));
    EXPECT_TRUE(text.contains("Max.Depth"));
    EXPECT_TRUE(text.contains("Fahrenheit"));  // record 2 is imperial
    // One graph: record 2 has no profile.
    const QStringList images = Poppler("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    // pdfimages -list prints two header lines and then one line per image. Seven lines would mean
    // five images, not one.
    EXPECT_EQ(images.size() - 2, 1) << images.join('\n').toStdString();  // two header lines
  }
  // Checked once, after all five runs: no WORK/PRINT folder is left in the program folder.
  EXPECT_FALSE(QFileInfo::exists(InProgram("WORK/PRINT")));
}

TEST_F(PrintVerbTest, RefusalsSayWhyAndWriteNothing) {
  struct Case {
    QStringList args;
    int code;
    const char* message;
  };
  // Exit code 1 marks requests that parse but are refused (wrong layout, paper orientation,
  // missing graph or record). Exit code 2 marks option values that do not parse (A3, layout x).
  const Case cases[] = {
      {{"--ids", "1", "--layout", "201", "--paper", "A4"}, 1, "keldoran-tool: layout 201 is not one of the layouts for one record"},
      {{"--ids", "1,2", "--layout", "202", "--paper", "A4"}, 1, "keldoran-tool: layout 202 is not one of the layouts"},
      {{"--ids", "1", "--layout", "101", "--paper", "B5", "--landscape"}, 1, "keldoran-tool: B5 prints upright only"},
      {{"--ids", "2", "--layout", "108", "--paper", "A4"}, 1, "keldoran-tool: layout 108 prints a graph, but no"},
      {{"--ids", "1,9", "--layout", "201", "--paper", "A4"}, 1, "keldoran-tool: No journal record found: 9"},
      {{"--ids", "1", "--layout", "101", "--paper", "A3"}, 2, "keldoran-tool: --paper takes A4, B5, A5 or Letter"},
      {{"--ids", "1", "--layout", "x", "--paper", "A4"}, 2, "keldoran-tool: --layout takes a layout code"},
  };
  for (const Case& c : cases) {
    // Every case asks for the same out/x.pdf. The check below proves that a refused run leaves no
    // file, not even a partial one.
    const test::ToolRun r = Print(c.args + QStringList{"--pdf", InProgram("out/x.pdf")});
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    // Only the start of each message is fixed, so the tool may add more after it.
    EXPECT_TRUE(r.err.startsWith(c.message)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(InProgram("out/x.pdf")));
  }
  // Help needs no --logbook. It answers on standard output with exit code 0.
  const test::ToolRun help = test::RunTool({"print", "--help"}, WindowsFolder());
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.startsWith("usage: keldoran-tool print")) << help.out.toStdString();
}

}  // namespace
