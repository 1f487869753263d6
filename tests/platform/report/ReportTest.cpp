// The banded report laid out over small data sets (where each band lands,
// page by page and column by column), painted into images at two
// resolutions, and written as PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>

#include "platform/report/Report.h"

namespace {

using report::Band;
using report::BandKind;
using report::Item;
using report::ItemKind;

// Rows of named values; as a sub-detail source, the rows of the current
// master.
class Rows final : public report::DataSource {
 public:
  // The first constructor gives fixed rows. The second leaves rows_ empty until SetMaster copies
  // in the list for a master index.
  explicit Rows(std::vector<std::map<QString, QString>> rows) : rows_(std::move(rows)) {}
  Rows(std::vector<std::vector<std::map<QString, QString>>> perMaster) : perMaster_(std::move(perMaster)) {}
  int Count() const override { return static_cast<int>(rows_.size()); }
  void SetRow(int row) override { row_ = row; }
  // A missing field gives an empty string. row_ must be in range, or at() throws.
  QString Text(const QString& field) const override {
    const auto it = rows_.at(static_cast<std::size_t>(row_)).find(field);
    return it == rows_.at(static_cast<std::size_t>(row_)).end() ? QString() : it->second;
  }
  void SetMaster(int master) override {
    // With the first constructor perMaster_ is empty, so SetMaster leaves the rows alone.
    if (!perMaster_.empty()) rows_ = perMaster_.at(static_cast<std::size_t>(master));
  }

 private:
  std::vector<std::map<QString, QString>> rows_;
  std::vector<std::vector<std::map<QString, QString>>> perMaster_;
  int row_ = 0;
};

// Builds count rows with "No" set to "1" through the count. A count of 0 gives a source with no
// rows.
Rows Numbered(int count) {
  std::vector<std::map<QString, QString>> rows;
  for (int i = 1; i <= count; ++i) rows.push_back({{QStringLiteral("No"), QString::number(i)}});
  return Rows(std::move(rows));
}

Band MakeBand(const char* name, BandKind kind, double height) {
  Band b;
  b.name = QString::fromLatin1(name);
  b.kind = kind;
  b.height = height;
  return b;
}

Item Text(const char* name, ItemKind kind, const char* textOrField, QRectF rect) {
  Item item;
  item.name = QString::fromLatin1(name);
  item.kind = kind;
  (kind == ItemKind::DataText ? item.field : item.text) = QString::fromLatin1(textOrField);
  item.rect = rect;
  item.font = QFont(QStringLiteral("DejaVu Sans"));
  item.font.setPointSizeF(9);
  return item;
}

// "name@page:column:y" for every placed band, y in px from the top margin.
std::vector<std::string> Flow(const std::vector<report::Page>& pages, const report::PageSetup& setup) {
  std::vector<std::string> flow;
  // Pages are numbered from 1. y is the band's top minus the printable top, rounded to whole
  // pixels.
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const auto& b : pages[p].bands) {
      flow.push_back(QStringLiteral("%1@%2:%3:%4")
                         .arg(b.name)
                         .arg(p + 1)
                         .arg(b.column)
                         .arg(qRound(b.rect.top() - setup.PrintablePx().top()))
                         .toStdString());
    }
  }
  return flow;
}

class ReportTest : public ::testing::Test {
 protected:
  // The paper is 400 × 340 px with 20 px margins, which leaves a printable area of 360 × 300 px.
  ReportTest() {
    // A sheet whose printable height is exactly 300 px.
    r.page.paperMm = QSizeF(report::PxToMm(400), report::PxToMm(340));
    r.page.leftMm = r.page.rightMm = r.page.topMm = r.page.bottomMm = report::PxToMm(20);
  }
  report::Report r;
};

TEST_F(ReportTest, DetailBandsBreakToANewPageWhenTheyNoLongerFit) {
  Rows data = Numbered(5);
  r.data = &data;
  r.bands.push_back(MakeBand("header", BandKind::PageHeader, 40));
  r.bands.push_back(MakeBand("detail", BandKind::Detail, 70));
  r.bands.push_back(MakeBand("end", BandKind::Summary, 50));

  // The header repeats on page 2. After two details there, the summary lands at 40 + 70 + 70 =
  // 180.
  const auto pages = r.Run();

  // 40 + 3 × 70 = 250 fits; a fourth row would need 320 of 300.
  EXPECT_EQ(Flow(pages, r.page),
            (std::vector<std::string>{"header@1:0:0", "detail@1:0:40", "detail@1:0:110", "detail@1:0:180",
                                      "header@2:0:0", "detail@2:0:40", "detail@2:0:110", "end@2:0:180"}));
}

TEST_F(ReportTest, ThePageHeaderCanBeLeftOffTheFirstPage) {
  Rows data = Numbered(5);
  r.data = &data;
  // Without a header on page 1, three 100 px details fill the 300 px exactly, and page 2 starts
  // with the header.
  r.pageHeaderOnFirstPage = false;
  r.bands.push_back(MakeBand("header", BandKind::PageHeader, 40));
  r.bands.push_back(MakeBand("detail", BandKind::Detail, 100));

  EXPECT_EQ(Flow(r.Run(), r.page),
            (std::vector<std::string>{"detail@1:0:0", "detail@1:0:100", "detail@1:0:200", "header@2:0:0",
                                      "detail@2:0:40", "detail@2:0:140"}));
}

// Trace: record 0 places title at 0 and card at 20, reaching 80, and afterPrint makes title 25
// high. Record 1's card is hidden, so y moves from 80 to 105. Record 2 sees 105 but starts page 2
// at 0, and its card follows at 25. Record 3's title sits at 85 with a 10 px card at 110.
TEST_F(ReportTest, BandEventsHideBandsChangeHeightsAndStartPages) {
  Rows data = Numbered(4);
  r.data = &data;
  Band title = MakeBand("title", BandKind::Detail, 20);
  std::vector<double> seenY;
  title.beforePrint = [&](Band&, report::BandEvent& e) {
    seenY.push_back(e.currentY - r.page.PrintablePx().top());
    e.newPage = e.masterRow == 2;  // the third record starts a page
  };
  title.afterPrint = [](Band& b) { b.height = 25; };  // taller after the first time
  Band card = MakeBand("card", BandKind::Child, 60);
  card.beforePrint = [](Band& b, report::BandEvent& e) {
    e.print = e.masterRow != 1;          // the second record has no card
    b.height = e.masterRow == 3 ? 10 : 60;  // the fourth a short one
  };
  r.bands.push_back(title);
  r.bands.push_back(card);

  const auto pages = r.Run();

  EXPECT_EQ(Flow(pages, r.page),
            (std::vector<std::string>{"title@1:0:0", "card@1:0:20", "title@1:0:80", "title@2:0:0",
                                      "card@2:0:25", "title@2:0:85", "card@2:0:110"}));
  // beforePrint runs once per record, even for the one that moves to a new page, so the y it saw
  // before the break is recorded.
  EXPECT_EQ(seenY, (std::vector<double>{0, 80, 105, 85}));
}

TEST_F(ReportTest, TwoColumnsFillTheLeftHalfThenTheRight) {
  Rows data = Numbered(3);
  r.data = &data;
  r.page.columns = 2;
  r.page.columnSpaceMm = report::PxToMm(40);
  Band header = MakeBand("header", BandKind::PageHeader, 30);
  Band title = MakeBand("title", BandKind::Detail, 50);
  // In two columns, newPage moves to the next column first. The first record stays at the top of
  // its fresh page, the second takes column 1 without another header, and the third starts page 2.
  title.beforePrint = [](Band&, report::BandEvent& e) { e.newPage = true; };  // every record
  r.bands = {header, title, MakeBand("card", BandKind::Child, 100)};

  const auto pages = r.Run();

  EXPECT_EQ(Flow(pages, r.page),
            (std::vector<std::string>{"header@1:0:0", "title@1:0:30", "card@1:0:80", "title@1:1:30", "card@1:1:80",
                                      "header@2:0:0", "title@2:0:30", "card@2:0:80"}));
  // Columns of (360 − 40) / 2 = 160 px; the header spans the whole width.
  ASSERT_EQ(pages.size(), 2u);
  const QRectF printable = r.page.PrintablePx();
  EXPECT_DOUBLE_EQ(pages[0].bands[0].rect.width(), 360);
  EXPECT_DOUBLE_EQ(pages[0].bands[1].rect.left(), printable.left());
  EXPECT_DOUBLE_EQ(pages[0].bands[1].rect.width(), 160);
  // bands[3] is the title in column 1. Its left edge is 160 + 40 = 200 px from the printable left.
  EXPECT_DOUBLE_EQ(pages[0].bands[3].rect.left(), printable.left() + 200);
}

TEST_F(ReportTest, ANewSheetSkipsTheFreeColumn) {
  Rows data = Numbered(2);
  r.data = &data;
  r.page.columns = 2;
  Band header = MakeBand("header", BandKind::PageHeader, 30);
  Band title = MakeBand("title", BandKind::Detail, 50);
  // newSheet goes straight to a new page, leaving column 1 of page 1 empty. columnSpaceMm is not
  // set in this test.
  title.beforePrint = [](Band&, report::BandEvent& e) { e.newSheet = true; };
  r.bands = {header, title, MakeBand("card", BandKind::Child, 100)};

  EXPECT_EQ(Flow(r.Run(), r.page), (std::vector<std::string>{"header@1:0:0", "title@1:0:30", "card@1:0:80",
                                                              "header@2:0:0", "title@2:0:30", "card@2:0:80"}));
}

TEST_F(ReportTest, SubDetailRowsFollowTheirMasterAndTakeTheirOwnTexts) {
  Rows master = Numbered(3);
  // Master 0 has two pictures, master 1 none and master 2 one.
  Rows pictures(std::vector<std::vector<std::map<QString, QString>>>{
      {{{QStringLiteral("Comment"), QStringLiteral("ray")}}, {{QStringLiteral("Comment"), QStringLiteral("eel")}}},
      {},
      {{{QStringLiteral("Comment"), QStringLiteral("wreck")}}}});
  r.data = &master;
  Band detail = MakeBand("detail", BandKind::Detail, 20);
  detail.items.push_back(Text("no", ItemKind::DataText, "No", QRectF(0, 0, 50, 15)));
  Band album = MakeBand("album", BandKind::SubDetail, 20);
  album.data = &pictures;
  album.items.push_back(Text("comment", ItemKind::DataText, "Comment", QRectF(10, 2, 100, 15)));
  r.bands = {detail, album, MakeBand("end", BandKind::Summary, 10)};

  const auto pages = r.Run();

  ASSERT_EQ(pages.size(), 1u);
  QStringList texts;
  for (const auto& placed : pages[0].items) texts << placed.item.text;
  EXPECT_EQ(texts, (QStringList{"1", "ray", "eel", "2", "3", "wreck"}));
  // Three details and three picture rows of 20 px each put the summary at 120.
  EXPECT_EQ(Flow(pages, r.page).back(), "end@1:0:120");
  // A data text sits where its band was placed.
  EXPECT_DOUBLE_EQ(pages[0].items[2].rect.top(), r.page.PrintablePx().top() + 40 + 2);
  EXPECT_DOUBLE_EQ(pages[0].items[2].rect.left(), r.page.PrintablePx().left() + 10);
}

TEST_F(ReportTest, AnEmptyDataSetPrintsNothingUnlessAsked) {
  Rows none = Numbered(0);
  r.data = &none;
  r.bands = {MakeBand("header", BandKind::PageHeader, 40), MakeBand("detail", BandKind::Detail, 20),
             MakeBand("end", BandKind::Summary, 10)};
  // With no rows there are no pages at all. printIfEmpty gives the header and the summary but no
  // detail.
  EXPECT_TRUE(r.Run().empty());

  r.printIfEmpty = true;
  EXPECT_EQ(Flow(r.Run(), r.page), (std::vector<std::string>{"header@1:0:0", "end@1:0:40"}));
}

TEST_F(ReportTest, ABandTallerThanAPageIsPlacedOnceAndCutNotRepeated) {
  Rows data = Numbered(2);
  r.data = &data;
  r.bands = {MakeBand("huge", BandKind::Detail, 500)};
  // Each 500 px row exceeds the 300 px page, so it gets its own page at y 0 and never spills onto
  // a further page.
  EXPECT_EQ(Flow(r.Run(), r.page), (std::vector<std::string>{"huge@1:0:0", "huge@2:0:0"}));
}

// ---- painting ----------------------------------------------------------

// The box around the dark pixels of an image.
QRect Ink(const QImage& image) {
  // Every pixel with a gray level under 128 is added to the box. An image with no dark pixel gives
  // an empty QRect.
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

report::Page OnePage(report::Report& r, Band band) {
  // r keeps only a pointer to the source. The static object outlives every call, and at(0) throws
  // if Run made no page.
  static Rows one = Numbered(1);
  r.data = &one;
  r.bands = {std::move(band)};
  auto pages = r.Run();
  return pages.at(0);
}

TEST_F(ReportTest, PagesPaintAlikeAtEveryResolution) {
  Band band = MakeBand("band", BandKind::Detail, 200);
  Item frame;
  frame.kind = ItemKind::Shape;
  frame.shape = report::ShapeKind::Rectangle;
  frame.penWidth = 3;
  frame.rect = QRectF(10, 10, 100, 50);
  band.items.push_back(frame);
  const report::Page page = OnePage(r, band);

  const QRect at96 = Ink(report::RenderPage(page, r.page, 96));
  const QRect at192 = Ink(report::RenderPage(page, r.page, 192));
  // The frame's outer edge: margin 20 + 10, 100 × 50, and twice that at 192 dpi.
  EXPECT_EQ(at96, QRect(30, 30, 100, 50));
  EXPECT_EQ(at192, QRect(60, 60, 200, 100));
  EXPECT_EQ(report::RenderPage(page, r.page, 96).size(), QSize(400, 340));
}

TEST_F(ReportTest, TextsKeepTheirPointSizeAndSitInTheirRectangles) {
  Band band = MakeBand("band", BandKind::Detail, 100);
  Item label = Text("label", ItemKind::Label, "MAX DEPTH", QRectF(0, 0, 10, 20));
  label.font.setPointSizeF(18);
  band.items.push_back(label);
  const report::Page page = OnePage(r, band);

  // Auto-sized: the rectangle is as wide as the text.
  const QRectF placed = page.items.at(0).rect;
  // The rectangle was given a width of 10, so a width over 60 can only come from the text itself.
  EXPECT_GT(placed.width(), 60);

  const QRect at96 = Ink(report::RenderPage(page, r.page, 96));
  const QRect at288 = Ink(report::RenderPage(page, r.page, 288));
  ASSERT_FALSE(at96.isEmpty());
  // 20 is the left margin, so no ink falls left of the printable area.
  EXPECT_GE(at96.left(), 20);
  EXPECT_LE(at96.right(), qCeil(placed.right()) + 1);
  // 18 points are 24 px: capitals stand roughly 17 px high at 96 dpi, and
  // three times that at 288 dpi.
  EXPECT_NEAR(at96.height(), 17, 4);
  EXPECT_NEAR(at288.height(), 3.0 * at96.height(), 6);
  EXPECT_NEAR(at288.width(), 3.0 * at96.width(), 9);
}

TEST_F(ReportTest, WordWrappedTextStaysInsideItsBox) {
  Band band = MakeBand("band", BandKind::Detail, 200);
  Item memo = Text("memo", ItemKind::Label, "", QRectF(10, 10, 120, 45));
  memo.text = QStringLiteral("Strong current at the north wall; saw two turtles and a school of barracuda "
                             "near the anchor line, then drifted back along the reef.");
  memo.wordWrap = true;
  memo.autoSize = false;
  band.items.push_back(memo);
  const QRect ink = Ink(report::RenderPage(OnePage(r, band), r.page, 96));
  ASSERT_FALSE(ink.isEmpty());
  // The memo's box, offset by the 20 px margin, is (30, 30, 120, 45).
  EXPECT_TRUE(QRect(30, 30, 120, 45).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                                    << ink.height();
  EXPECT_GT(ink.height(), 30);  // more than one line
}

TEST_F(ReportTest, ImagesStretchIntoTheirRectangleOrKeepTheirSize) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::black);
  Band band = MakeBand("band", BandKind::Detail, 200);
  Item stretched;
  stretched.kind = ItemKind::Image;
  stretched.picture = picture;
  stretched.stretch = true;
  stretched.rect = QRectF(0, 0, 80, 60);
  band.items.push_back(stretched);
  // The item sits at the band's origin, so its ink starts at the margin, (20, 20). Stretched, the
  // 40 × 30 picture fills 80 × 60.
  EXPECT_EQ(Ink(report::RenderPage(OnePage(r, band), r.page, 96)), QRect(20, 20, 80, 60));

  band.items[0].stretch = false;
  // Without stretch, the picture keeps its own 40 × 30 pixels.
  EXPECT_EQ(Ink(report::RenderPage(OnePage(r, band), r.page, 96)), QRect(20, 20, 40, 30));

  band.items[0].picture = QImage();  // no picture: nothing printed
  EXPECT_TRUE(Ink(report::RenderPage(OnePage(r, band), r.page, 96)).isEmpty());
}

// ---- PDF ---------------------------------------------------------------

struct PaperCase {
  const char* name;
  QSizeF mm;
  bool landscape;
  // points = mm × 72 / 25.4. For example, A4's 210 mm gives 595.3.
  QSizeF points;  // the sheet as the PDF's MediaBox gives it
};

class ReportPdfTest : public ::testing::TestWithParam<PaperCase> {};

TEST_P(ReportPdfTest, TheSheetHasThePapersSizeAndTextsAreText) {
  const PaperCase& c = GetParam();
  report::Report r;
  r.page.paperMm = c.mm;
  r.page.landscape = c.landscape;
  Rows data = Numbered(2);
  r.data = &data;
  Band title = MakeBand("title", BandKind::Detail, 40);
  // Each record starts a page, so two records give two pages, each with one label.
  title.items.push_back(Text("site", ItemKind::Label, "Blue Corner", QRectF(0, 0, 0, 20)));
  title.beforePrint = [](Band&, report::BandEvent& e) { e.newPage = true; };
  r.bands = {title};
  const auto pages = r.Run();
  ASSERT_EQ(pages.size(), 2u);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.pdf"));
  ASSERT_TRUE(report::WritePdf(pages, r.page, path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
  // Only the first MediaBox in the file is matched and compared.
  const auto m = box.match(QString::fromLatin1(pdf));
  ASSERT_TRUE(m.hasMatch());
  EXPECT_NEAR(m.captured(1).toDouble(), c.points.width(), 1.0);
  EXPECT_NEAR(m.captured(2).toDouble(), c.points.height(), 1.0);
  // Each of the three counts needs a delimiter right after "/Type /Page", so "/Type /Pages" is
  // never counted.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);

  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed to read the PDF back";
  QProcess p;
  // Text that pdftotext can extract shows the labels were written as text rather than drawn. "-"
  // sends the output to stdout.
  p.start(pdftotext, {path, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).count(QStringLiteral("Blue Corner")), 2);
}

// The name-generator lambda turns each case's name into the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Papers, ReportPdfTest,
                         ::testing::Values(PaperCase{"A4", {210, 297}, false, {595.3, 841.9}},
                                           PaperCase{"A4_landscape", {210, 297}, true, {841.9, 595.3}},
                                           PaperCase{"B5", {182, 257}, false, {515.9, 728.5}},
                                           PaperCase{"Letter", {215.9, 279.4}, false, {612, 792}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
