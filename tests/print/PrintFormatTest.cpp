// The printed report's own rules: album pictures fitted into their slots,
// "ALBUM3.DB" rows of three, the album band's slots, the title line, the
// units of metric and imperial records and the paper set-ups.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "platform/os/Formats.h"
#include "print/AlbumTable.h"
#include "print/Printformat.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tests/support/TestFolders.h"

namespace {

using print::Fit;

// One fitting case: picture size pw × ph, slot size sw × sh, and the expected Fit of width, height
// and left offset inside the slot, as the worked cases show.
struct FitCase {
  const char* name;
  int pw, ph, sw, sh;
  Fit expected;
};

class FitAlbumPictureTest : public ::testing::TestWithParam<FitCase> {};

// FitAlbumPicture alone, with no report or files involved.
TEST_P(FitAlbumPictureTest, KeepsTheAspectInsideTheSlot) {
  const FitCase& c = GetParam();
  EXPECT_EQ(print::FitAlbumPicture(c.pw, c.ph, c.sw, c.sh), c.expected);
}

// For the A5 portrait case the height fills at 90, the width is 300 / (400 / 90) = 67.5 and is cut
// to 67, and the offset is (120 − 67) / 2 = 26.5, cut to 26. A zero-sized picture gets the whole
// slot. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Slots, FitAlbumPictureTest,
    ::testing::Values(FitCase{"four_by_three_fills_a4", 640, 480, 197, 147, {197, 147, 0}},
                      // 147 high, 480 / (640 / 147) = 110.25 wide, centred: (197 - 110) / 2
                      FitCase{"portrait_centred_a4", 480, 640, 197, 147, {110, 147, 43}},
                      FitCase{"portrait_centred_a5", 300, 400, 120, 90, {67, 90, 26}},
                      // wider than 4:3: full width, 400 / (800 / 197) = 98.5 high, at the left
                      FitCase{"wide_keeps_left_edge", 800, 400, 197, 147, {197, 98, 0}},
                      FitCase{"exact_ratio_of_another_size", 1600, 1200, 160, 120, {160, 120, 0}},
                      FitCase{"no_size_fills_the_slot", 0, 0, 120, 90, {120, 90, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each paper and orientation gets a fresh form, so no setup carries over from the previous case.
TEST(PaperSetupTest, SheetsColumnsAndBandWidthsFollowThePaper) {
  struct Case {
    print::Paper paper;
    bool landscape;
    double sheetWidthMm;  // as the sheet lies
    int columns;
    double columnSpaceMm;
    double bandWidth, headerWidth, journalHeight;
  };
  const Case cases[] = {
      {print::Paper::A4, false, 210.0, 1, 0.0, 605, 605, 272},
      {print::Paper::B5, false, 182.0, 1, 0.0, 499, 499, 363},
      {print::Paper::A5, false, 148.0, 1, 0.0, 370, 370, 395},
      {print::Paper::Letter, false, 215.9, 1, 0.0, 627, 627, 272},
      {print::Paper::A4, true, 297.0, 2, 45.0, 370, 934, 395},
      {print::Paper::Letter, true, 279.4, 2, 30.0, 370, 867, 395},
      {print::Paper::B5, true, 182.0, 1, 0.0, 499, 499, 363},  // no landscape B5
  };
  // An empty table is enough, because paper setup needs no records.
  db::Table none;
  for (const Case& c : cases) {
    SCOPED_TRACE(print::PaperName(c.paper).toStdString() + (c.landscape ? " landscape" : ""));
    print::TPrintFormatForm form(none);
    form.SetupPaper(c.paper, c.landscape);
    const report::PageSetup& page = form.QuickRep.page;
    // The sheet is measured in pixels and converted back to millimetres, within 0.01 mm.
    EXPECT_NEAR(report::PxToMm(page.SheetPx().width()), c.sheetWidthMm, 0.01);
    EXPECT_EQ(page.columns, c.columns);
    EXPECT_DOUBLE_EQ(page.columnSpaceMm, c.columnSpaceMm);
    EXPECT_DOUBLE_EQ(form.QuickRep.Find("BandLog")->width, c.bandWidth);
    EXPECT_DOUBLE_EQ(form.QuickRep.Find("BandPageHeader")->width, c.headerWidth);
    EXPECT_DOUBLE_EQ(form.QuickRep.Find("BandLog")->height, c.journalHeight);
    // The band fits its column.
    EXPECT_LE(c.bandWidth, page.ColumnWidthPx() + 1.0);
  }
}

// A selection table with records and "ALBUM3.DB" beside it, as the print
// dialog has them when it opens.
class PrintFormatTest : public test::TestFolders {
 protected:
  // The module must be created (0 is checked) before the selection table is prepared and opened.
  // PRINT under the program folder holds the test pictures and serves as the forms' print work
  // folder.
  void SetUp() override {
    test::TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    dm.PrepareTmpLogTable();
    dm.TmpLogTable.Open();
    folder = InProgram(QStringLiteral("PRINT"));
    QDir().mkpath(folder);
  }
  // Teardown runs in reverse order; the album table is closed only if a test opened it.
  void TearDown() override {
    if (album.Active()) album.Close();
    dm.TmpLogTable.Close();
    dm.VelmDataModuleDestroy();
    test::TestFolders::TearDown();
  }

  // Mode defaults to 1. A mode 2 record gets 75 as its water value, which the units test expects
  // to print in Fahrenheit.
  JournalRecord Record(int id, const char* date, int mode = 1) {
    JournalRecord r;
    r.ID = id;
    r.Mode = mode;
    r.Date = fmt::StrToDate(QString::fromLatin1(date));
    r.No = QString::number(id);
    r.Site = QStringLiteral("Reef");
    r.Clarity = QStringLiteral("15");
    r.AveWater = mode == 2 ? QStringLiteral("75") : QStringLiteral("24.5");
    r.Memo = QStringLiteral("Turtle at the drop-off");
    return r;
  }
  void Add(const JournalRecord& r) { journal::AppendRecord(dm.TmpLogTable, r); }

  // Builds the album table in the work folder beside the selection. A record with no map entry
  // gets an empty list. The serial starts at 1 and is passed by reference, so it keeps counting
  // across records.
  void MakeAlbum(const std::map<int, std::vector<print::AlbumEntry>>& albums) {
    print::CreateAlbumTable(album, dm.WorkFolder, dm.TmpLogTable);
    int serial = 1;
    print::FillAlbumTableForSelection(
        album, dm.TmpLogTable, [&](int id) { return albums.count(id) ? albums.at(id) : std::vector<print::AlbumEntry>{}; },
        serial);
  }

  // Writes a solid-colour JPG of the given size into the PRINT folder and returns its path.
  QString Picture(const char* name, int w, int h) {
    const QString path = folder + u'/' + QString::fromLatin1(name);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path, "JPG");
    return path;
  }

  // The album table is handed over only while it is open, otherwise null. The journal band is laid
  // out after SetupPaper has set the band widths for this paper.
  std::unique_ptr<print::TPrintFormatForm> Form(print::Paper paper = print::Paper::A4, bool landscape = false) {
    auto form = std::make_unique<print::TPrintFormatForm>(dm.TmpLogTable);
    form->PrintWorkFolder = folder;
    form->SelectionCount = dm.TmpLogTable.RecordCount();
    form->SetAlbumTable(album.Active() ? &album : nullptr);
    form->SetMeasureUnits(QStringLiteral("bar"), QStringLiteral("l"), QStringLiteral("kg"));
    form->SetupPaper(paper, landscape);
    form->LayoutJournalBand();
    return form;
  }

  // The placed item `name` of the `n`-th placing of its band on a page.
  static std::vector<report::PlacedItem> Placed(const std::vector<report::Page>& pages, const QString& name) {
    // Every placing of the item on every page, in page order, so index n is the n-th time it was
    // placed.
    std::vector<report::PlacedItem> found;
    for (const report::Page& page : pages) {
      for (const report::PlacedItem& placed : page.items) {
        if (placed.item.name == name) found.push_back(placed);
      }
    }
    return found;
  }

  TVelmDataModule dm;
  db::Table album;
  QString folder;
};

// Record 3's seven entries fill rows of three (3 + 3 + 1), and record 5's single entry adds a
// fourth row: four rows with serials 1 to 4.
TEST_F(PrintFormatTest, AlbumRowsHoldThreeEntriesAndSerialRunsOnOverRecords) {
  Add(Record(3, "2001/08/15"));
  Add(Record(5, "2001/08/16"));
  std::vector<print::AlbumEntry> seven;
  for (int i = 1; i <= 7; ++i) seven.push_back({QStringLiteral("/p/%1.jpg").arg(i), QStringLiteral("c%1").arg(i)});
  MakeAlbum({{3, seven}, {5, {{QStringLiteral("/p/eel.jpg"), QStringLiteral("a comment longer than 21")}}}});

  album.SetMasterSource(nullptr, QString(), QString());
  album.SetIndexName(QString());
  struct Row {
    int serial, id;
    QString p1, p2, p3, c1, c3;
  };
  std::vector<Row> rows;
  for (album.First(); !album.Eof(); album.Next()) {
    auto text = [&](const char* f) { return album.FieldByName(QString::fromLatin1(f)).AsString(); };
    rows.push_back({album.FieldByName("Serial").AsInteger(), album.FieldByName("ID").AsInteger(), text("Picture1"),
                    text("Picture2"), text("Picture3"), text("Comment1"), text("Comment3")});
  }
  // Three rows for record 3 (7 / 3 rounded up), plus one for record 5.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ((std::vector<int>{rows[0].serial, rows[1].serial, rows[2].serial, rows[3].serial}),
            (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ((std::vector<int>{rows[0].id, rows[1].id, rows[2].id, rows[3].id}), (std::vector<int>{3, 3, 3, 5}));
  EXPECT_EQ(rows[1].p1, "/p/4.jpg");
  EXPECT_EQ(rows[1].p3, "/p/6.jpg");
  EXPECT_EQ(rows[1].c3, "c6");
  EXPECT_EQ(rows[2].p1, "/p/7.jpg");  // the seventh alone in the third row
  EXPECT_EQ(rows[2].p2, "");
  EXPECT_EQ(rows[2].p3, "");
  EXPECT_EQ(rows[3].c1, "a comment longer than");  // cut to the field's 21
}

// One record with four entries makes two album rows: tall, empty and wide in slots 1–3, then the
// missing file alone in slot 1 of row two.
TEST_F(PrintFormatTest, AlbumPicturesFitTheirSlotsAndEmptyOrMissingOnesDoNotPrint) {
  Add(Record(3, "2001/08/15"));
  const QString tall = Picture("tall.jpg", 480, 640);
  const QString wide = Picture("wide.jpg", 640, 480);
  MakeAlbum({{3,
              {{tall, QStringLiteral("tall")},
               {QString(), QStringLiteral("")},
               {wide, QStringLiteral("wide")},
               {folder + QStringLiteral("/gone.jpg"), QStringLiteral("gone")}}}});
  auto form = Form();
  // Only the third of the four bands is switched on. Running values are reset before Run.
  form->SetBands(false, false, true, false);
  form->ResetRunningValues();

  const auto pages = form->Run();
  const auto row1 = Placed(pages, "ImageAlbum1");
  const auto row2 = Placed(pages, "ImageAlbum2");
  const auto row3 = Placed(pages, "ImageAlbum3");
  const auto frames = Placed(pages, "FrameAlbum1");
  ASSERT_EQ(row1.size(), 1u);  // the second row's only picture is missing
  EXPECT_TRUE(row2.empty());   // an empty entry prints nothing
  ASSERT_EQ(row3.size(), 1u);
  ASSERT_EQ(frames.size(), 1u);  // the missing one: an empty frame of the slot
  const double left = form->QuickRep.page.PrintablePx().left();
  // The tall picture's 43 is the centring offset from the portrait A4 fit case. With offset 0, the
  // wide picture shows that the third slot begins 408 px from the printable left edge.
  EXPECT_DOUBLE_EQ(row1[0].rect.left() - left, 43);
  EXPECT_EQ(row1[0].rect.size(), QSizeF(110, 147));
  EXPECT_DOUBLE_EQ(row3[0].rect.left() - left, 408);
  EXPECT_EQ(row3[0].rect.size(), QSizeF(197, 147));
  EXPECT_EQ(frames[0].rect.size(), QSizeF(197, 147));
  // Scaled once to the printed size, not kept at the file's.
  EXPECT_EQ(row3[0].item.picture.width(), qRound(197 * print::TPrintFormatForm::kPictureDpi / 96.0));
  // The tall picture is stored at less than its file's 480 px width.
  EXPECT_LT(row1[0].item.picture.width(), 480);
  const auto comments = Placed(pages, "DBTextAlbComm1");
  // Slot 1's comment prints for both rows, including the row whose picture is missing.
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0].item.text, "tall");
  EXPECT_EQ(comments[1].item.text, "gone");
}

// The two records differ only in id, date and mode, so the unit texts can only come from the mode.
TEST_F(PrintFormatTest, TitleLineAndUnitsFollowEachRecord) {
  JournalRecord metric = Record(3, "2001/08/15");
  JournalRecord imperial = Record(4, "2001/08/18", 2);
  Add(metric);
  Add(imperial);
  auto form = Form();
  form->SetBands(true, false, false, false);
  form->ResetRunningValues();

  const auto pages = form->Run();
  const auto titles = Placed(pages, "LabeDate");
  ASSERT_EQ(titles.size(), 2u);
  // Dates print with the weekday in brackets, followed by "No." and the record number.
  EXPECT_EQ(titles[0].item.text, "2001/08/15(Wed) No.3");
  EXPECT_EQ(titles[1].item.text, "2001/08/18(Sat) No.4");
  for (const char* name : {"UVis", "UAveD", "UMaxD", "UTemp", "UAveW", "UMinW"}) {
    SCOPED_TRACE(name);
    const auto units = Placed(pages, QString::fromLatin1(name));
    ASSERT_EQ(units.size(), 2u);
    // The first three names hold lengths (m or ft); the others hold temperatures.
    const bool length = QStringList{"UVis", "UAveD", "UMaxD"}.contains(QString::fromLatin1(name));
    EXPECT_EQ(units[0].item.text, length ? "m" : "Centigrade");
    EXPECT_EQ(units[1].item.text, length ? "ft" : "Fahrenheit");
  }
  EXPECT_EQ(Placed(pages, "DBTextAveWater")[1].item.text, "75");
  // The capacity and pressure units come from SetMeasureUnits in Form(), not from the record.
  EXPECT_EQ(Placed(pages, "UCapa")[0].item.text, "l");
  EXPECT_EQ(Placed(pages, "USPre")[0].item.text, "bar");
  const auto memo = Placed(pages, "DBTextMemo");
  EXPECT_EQ(memo[0].item.text, "Turtle at the drop-off");
  EXPECT_TRUE(memo[0].item.wordWrap);
}

// Each paper gets its own form, and every item in the journal band is checked against the card's
// rectangle.
TEST_F(PrintFormatTest, JournalCardItemsStayInsideTheCardOnEveryPaper) {
  Add(Record(3, "2001/08/15"));
  for (const auto& [paper, landscape] : {std::pair{print::Paper::A4, false}, std::pair{print::Paper::B5, false},
                                         std::pair{print::Paper::A5, false}, std::pair{print::Paper::Letter, false},
                                         std::pair{print::Paper::A4, true}}) {
    SCOPED_TRACE(print::PaperName(paper).toStdString() + (landscape ? " landscape" : ""));
    auto form = Form(paper, landscape);
    const report::Band& log = *form->QuickRep.Find("BandLog");
    // The card starts at the band origin, is as wide as the band and as high as the layout's frame
    // height.
    const QRectF card(0, 0, log.width, form->Layout().frameHeight);
    for (const report::Item& item : log.items) {
      SCOPED_TRACE(item.name.toStdString());
      // Every item must begin inside the card. Only shapes must also end inside it, with a 0.5 px
      // allowance.
      EXPECT_TRUE(card.contains(item.rect.topLeft())) << item.rect.x() << "," << item.rect.y();
      if (item.kind == report::ItemKind::Shape) {
        EXPECT_LE(item.rect.right(), card.right() + 0.5);
      }
    }
  }
}

}  // namespace
