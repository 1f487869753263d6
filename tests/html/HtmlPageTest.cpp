// The journal's HTML page: the exact text of a journal block, the order of
// the sections in each layout, album tables, backgrounds, picture copies
// and the escaping of record texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include "html/HtmlPage.h"
#include "platform/os/Formats.h"
#include "tests/support/TestFolders.h"

namespace {

// A metric record (Mode 1) with every field filled. Diver, Buddy and the first user content carry
// &, " and < > so that escaping shows in the page. The memo has a CRLF line break.
JournalRecord MetricDive() {
  JournalRecord r;
  r.ID = 3;
  r.Mode = 1;
  r.Date = fmt::StrToDate(QStringLiteral("2001/08/15"));
  r.No = QStringLiteral("3");
  r.Site = QStringLiteral("Reef");
  r.Diver = QStringLiteral("Smith & Sons");
  r.Buddy = QStringLiteral("Ann \"Fin\"");
  r.Weather = QStringLiteral("Fine");
  r.Temp = QStringLiteral("28");
  r.Weight = QStringLiteral("4");
  r.TankCapacity = QStringLiteral("10");
  r.RestTime = fmt::StrToTime(QStringLiteral("01:30:00"));
  r.EntryTime = fmt::StrToTime(QStringLiteral("10:05:00"));
  r.SurfTime = fmt::StrToTime(QStringLiteral("10:50:00"));
  r.DiveTime = fmt::StrToTime(QStringLiteral("00:45:00"));
  r.StartPres = QStringLiteral("200");
  r.EndPres = QStringLiteral("50");
  r.AirConsum = QStringLiteral("12.67");
  r.AveDepth = QStringLiteral("12.3");
  r.MaxDepth = QStringLiteral("18.7");
  r.Clarity = QStringLiteral("15");
  r.AveWater = QStringLiteral("24.5");
  r.MinWater = QStringLiteral("23.1");
  r.UserArticle[0] = QStringLiteral("Fish");
  r.UserContent[0] = QStringLiteral("<many>");
  r.UserArticle[1] = QStringLiteral("Suit");
  r.UserContent[1] = QStringLiteral("5mm");
  r.Memo = QStringLiteral("abc\r\ndef");
  return r;
}

// An imperial record (Mode 2) with only the maximum depth filled; WatchData 2 means renderGraphs
// makes no image for it.
JournalRecord ImperialDive() {
  JournalRecord r;
  r.ID = 7;
  r.Mode = 2;
  r.Date = fmt::StrToDate(QStringLiteral("2001/08/16"));
  r.No = QStringLiteral("4");
  r.Site = QStringLiteral("Wall");
  r.MaxDepth = QStringLiteral("66");
  r.WatchData = 2;
  return r;
}

class HtmlPageTest : public test::TestFolders {
 protected:
  // Pages are written into WORK/HTML under the program folder. The units set here are the ones the
  // page prints after weight, capacity and pressure.
  void SetUp() override {
    test::TestFolders::SetUp();
    work = InProgram(QStringLiteral("WORK/HTML"));
    QDir().mkpath(work);
    input.workFolder = work;
    input.weightUnit = QStringLiteral("kg");
    input.capacityUnit = QStringLiteral("L");
    input.pressureUnit = QStringLiteral("bar");
    // Graph images as the graph renderer leaves them: records with a
    // watch profile only, the overlay when asked for.
    input.renderGraphs = [this](int mode) {
      if (mode == 2) return Picture(work + QStringLiteral("/VELMGR00.JPG"), "JPG");
      for (std::size_t i = 0; i < input.records.size(); ++i) {
        if (input.records[i].WatchData == 1) Picture(work + QString::asprintf("/VELMGR%02d.JPG", int(i) + 1), "JPG");
      }
    };
    // operator[] gives an empty list for an id with no album entry, so such records have no album
    // pictures.
    input.album = [this](int id) { return albums[id]; };
  }

  // An 8×6 image in the given format; the ASSERT stops the test when the file cannot be written.
  static void Picture(const QString& path, const char* format) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
  }

  // Sets the layout and writes the page. With an empty target the page goes into the work folder
  // as LOG.HTM. The result is kept in last so tests can read its page path and its list of skipped
  // pictures.
  QString Write(int code, const QString& target = QString()) {
    settings.templateCode = code;
    last = html::WritePage(settings, input, target);
    EXPECT_TRUE(last.written);
    return QString::fromLatin1(test::ReadAll(last.page));
  }

  QString work;
  html::PageSettings settings;
  html::PageInput input;
  std::map<int, std::vector<html::AlbumImage>> albums;
  html::PageResult last;
};

TEST_F(HtmlPageTest, AJournalPageIsWrittenLineByLineWithEscapedTexts) {
  input.records = {MetricDive()};
  settings.title = QStringLiteral("Log & <Book>");

  // Layout 107 is the journal alone, so the page is header, title, one separator and the journal
  // block.
  const QString page = Write(107);

  // Every line ends in CRLF. The memo is split only at \n, so "abc\r\ndef" yields "abc\r<BR>" and
  // then "def<BR>". The empty third and fourth user articles still print as " : <BR>". A Mode 1
  // record shows metres, Centigrade and the pressure unit after consumption.
  const QString expected = QStringLiteral(
      "<HTML>\r\n<HEAD>\r\n"
      "    <META NAME=\"GENERATOR\" CONTENT=\"BRESKIN KELDORAN GRAPH Ver.2.0\">\r\n"
      "    <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n"
      "    <TITLE>Log &amp; &lt;Book&gt;</TITLE>\r\n"
      "</HEAD>\r\n\r\n"
      "<BR>\r\n<CENTER><H2>Log &amp; &lt;Book&gt;</H2></CENTER>\r\n<BR>\r\n\r\n"
      "\r\n<BR><BR><BR>\r\n\r\n"
      "<B>[Journal]</B><BR>\r\n"
      "<TABLE BORDER WIDTH=\"100%\">\r\n"
      "    <TR>\r\n"
      "        <TD>\r\n            Diver : Smith &amp; Sons\r\n        </TD>\r\n"
      "        <TD>\r\n            Buddy : Ann &quot;Fin&quot;\r\n        </TD>\r\n"
      "    </TR>\r\n"
      "    <TR>\r\n"
      "        <TD>\r\n            Weather : Fine<BR>\r\n            Temp. : 28 Centigrade\r\n        </TD>\r\n"
      "        <TD>\r\n            Weight : 4 kg<BR>\r\n            Tank Capacity : 10 L\r\n        </TD>\r\n"
      "    </TR>\r\n"
      "    <TR>\r\n"
      "        <TD>\r\n"
      "            Rest Time : 01:30:00<BR>\r\n"
      "            Entry Time : 10:05:00<BR>\r\n"
      "            Surf. Time : 10:50:00<BR>\r\n"
      "            Dive Time : 00:45:00\r\n"
      "        </TD>\r\n"
      "        <TD>\r\n"
      "            Start Air Pres. : 200 bar<BR>\r\n"
      "            End Air Pres. : 50 bar<BR>\r\n"
      "            Air Consum. : 12.67 bar\r\n"
      "        </TD>\r\n"
      "    </TR>\r\n"
      "    <TR>\r\n"
      "        <TD>\r\n"
      "            Ave.Depth : 12.3 m<BR>\r\n"
      "            Max.Depth : 18.7 m<BR>\r\n"
      "            Clarity : 15 m\r\n"
      "        </TD>\r\n"
      "        <TD>\r\n"
      "            Ave.Water : 24.5 Centigrade<BR>\r\n"
      "            Min.Water : 23.1 Centigrade\r\n"
      "        </TD>\r\n"
      "    </TR>\r\n"
      "    <TR>\r\n"
      "        <TD COLSPAN=2>\r\n"
      "            Fish : &lt;many&gt;<BR>\r\n"
      "            Suit : 5mm<BR>\r\n"
      "             : <BR>\r\n"
      "             : <BR>\r\n"
      "        </TD>\r\n"
      "    </TR>\r\n"
      "</TABLE>\r\n<BR>\r\n"
      "<B>[Memo]</B><BR>\r\n"
      "abc\r<BR>\r\n"
      "def<BR>\r\n"
      "\r\n</BODY>\r\n</HTML>\r\n");
  // Comparing std::string values makes a failure print both whole texts.
  EXPECT_EQ(page.toStdString(), expected.toStdString());
  EXPECT_EQ(last.page, work + QStringLiteral("/LOG.HTM"));
}

TEST_F(HtmlPageTest, ImperialRecordsSayFeetAndFahrenheit) {
  input.records = {ImperialDive()};
  const QString page = Write(107);
  // Mode 2 switches depth to ft and temperatures to Fahrenheit.
  EXPECT_TRUE(page.contains(QStringLiteral("Max.Depth : 66 ft<BR>"))) << page.toStdString();
  // An empty value still prints its unit, which leaves two spaces after the colon.
  EXPECT_TRUE(page.contains(QStringLiteral("Min.Water :  Fahrenheit\r\n")));
  EXPECT_FALSE(page.contains(QStringLiteral("[Memo]</B><BR>\r\n<BR>")));  // an empty memo adds nothing
}

// The page as a sequence of its sections: SEP, T(title), J(journal),
// A(album), G(graph image).
QString Sections(const QString& page) {
  // Reduces a page to tokens in page order, so each layout's arrangement can be compared as one
  // short string.
  QStringList out;
  // Record titles are underlined and bold; only their first ten characters, the date, are kept.
  const QRegularExpression title(QStringLiteral("^<U><B>(.*)</B></U><BR>$"));
  // Only graph images start a line with four spaces and a VELMGR name. Album images sit in
  // indented TD cells under LOG names, so they are not matched.
  const QRegularExpression image(QStringLiteral("^    <IMG SRC=\"(VELMGR\\d\\d).JPG\""));
  for (const QString& line : page.split(QStringLiteral("\r\n"))) {
    if (line == QStringLiteral("<BR><BR><BR>")) out << QStringLiteral("SEP");
    else if (line == QStringLiteral("<B>[Journal]</B><BR>")) out << QStringLiteral("J");
    else if (line == QStringLiteral("<B>[Album]</B><BR>")) out << QStringLiteral("A");
    else if (const auto m = title.match(line); m.hasMatch()) out << QStringLiteral("T:") + m.captured(1).left(10);
    else if (const auto g = image.match(line); g.hasMatch()) out << g.captured(1);
  }
  return out.join(u' ');
}

struct LayoutCase {
  int code;
  const char* sections;
};

class HtmlLayoutTest : public HtmlPageTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HtmlLayoutTest, SectionsComeInTheLayoutsOrder) {
  const LayoutCase& c = GetParam();
  JournalRecord first = MetricDive();
  // The path goes up from WORK/HTML, so it names WORK/a.jpg, which the next line creates. Only the
  // record with ID 3 has an album.
  albums[first.ID] = {{work + QStringLiteral("/../a.jpg"), QStringLiteral("ray")}};
  Picture(InProgram(QStringLiteral("WORK/a.jpg")), "JPG");
  // Codes below 200 are single-record layouts; the 200s take several records.
  if (c.code < 200) {
    input.records = {first};
  } else {
    JournalRecord second = ImperialDive();  // no profile data, no album
    JournalRecord third = MetricDive();
    // A new ID keeps the third record out of the album map, and the later date gives it its own
    // title.
    third.ID = 9;
    third.Date = fmt::StrToDate(QStringLiteral("2001/08/17"));
    input.records = {first, second, third};
  }
  EXPECT_EQ(Sections(Write(c.code)).toStdString(), c.sections) << c.code;
}

// In 203 and 205 the graph is one VELMGR00 after all the records, which is the image renderGraphs
// makes for mode 2. In 209, 211 and 212 a record's empty part still leaves its separator. The last
// argument names each case after its code.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HtmlLayoutTest,
    ::testing::Values(
        LayoutCase{101, "SEP J SEP VELMGR01 SEP A"}, LayoutCase{102, "SEP J SEP A SEP VELMGR01"},
        LayoutCase{103, "SEP J SEP VELMGR01"}, LayoutCase{104, "SEP J SEP A"},
        LayoutCase{105, "SEP VELMGR01 SEP A"}, LayoutCase{106, "SEP A SEP VELMGR01"}, LayoutCase{107, "SEP J"},
        LayoutCase{108, "SEP VELMGR01"}, LayoutCase{109, "SEP A"},
        // The second record has no profile data: its graph section is a
        // separator alone; the third record's image is number 3.
        LayoutCase{201, "SEP T:2001/08/15 SEP J SEP VELMGR01 SEP A "
                        "SEP T:2001/08/16 SEP J SEP SEP "
                        "SEP T:2001/08/17 SEP J SEP VELMGR03 SEP"},
        LayoutCase{203, "SEP T:2001/08/15 SEP J SEP A SEP T:2001/08/16 SEP J SEP SEP T:2001/08/17 SEP J SEP "
                        "SEP VELMGR00"},
        LayoutCase{205, "SEP T:2001/08/15 SEP J SEP T:2001/08/16 SEP J SEP T:2001/08/17 SEP J SEP VELMGR00"},
        LayoutCase{209, "SEP T:2001/08/15 SEP A SEP VELMGR01 SEP T:2001/08/16 SEP SEP SEP T:2001/08/17 SEP SEP VELMGR03"},
        LayoutCase{211, "SEP T:2001/08/15 SEP VELMGR01 SEP T:2001/08/16 SEP SEP T:2001/08/17 SEP VELMGR03"},
        LayoutCase{212, "SEP T:2001/08/15 SEP A SEP T:2001/08/16 SEP SEP T:2001/08/17 SEP"}),
    [](const auto& info) { return std::to_string(info.param.code); });

TEST_F(HtmlPageTest, AlbumsAreTablesOfThreeWithTheirCaptionRows) {
  QDir().mkpath(InProgram(QStringLiteral("pics")));
  std::vector<html::AlbumImage> four;
  for (const char* name : {"ray", "eel", "wreck", "turtle"}) {
    // Album pictures sit outside the work folder, so the page must copy them.
    const QString path = InProgram(QStringLiteral("pics/%1.jpg").arg(QLatin1String(name)));
    Picture(path, "JPG");
    four.push_back({path, QString::fromLatin1(name)});
  }
  JournalRecord r = MetricDive();
  albums[r.ID] = four;
  input.records = {r};
  // With a target, the page and its copies LOG00001 to LOG00004 go next to page.htm in the program
  // folder.
  const QString page = Write(109, InProgram(QStringLiteral("page.htm")));

  // The table is checked from its heading to the end of the page.
  const QString table = page.mid(page.indexOf(QStringLiteral("<B>[Album]")));
  EXPECT_EQ(table.toStdString(),
            "<B>[Album]</B><BR>\r\n<TABLE>\r\n"
            "    <TR>\r\n"
            "        <TD><IMG SRC=\"LOG00001.JPG\" WIDTH=\"190\" ALT=\"ray\"></TD>\r\n"
            "        <TD><IMG SRC=\"LOG00002.JPG\" WIDTH=\"190\" ALT=\"eel\"></TD>\r\n"
            "        <TD><IMG SRC=\"LOG00003.JPG\" WIDTH=\"190\" ALT=\"wreck\"></TD>\r\n"
            "    </TR>\r\n"
            "    <TR ALIGN=\"center\">\r\n"
            "        <TD>ray</TD>\r\n        <TD>eel</TD>\r\n        <TD>wreck</TD>\r\n"
            "    </TR>\r\n"
            "    <TR>\r\n"
            "        <TD><IMG SRC=\"LOG00004.JPG\" WIDTH=\"190\" ALT=\"turtle\"></TD>\r\n"
            "    </TR>\r\n"
            "    <TR ALIGN=\"center\">\r\n"
            "        <TD>turtle</TD>\r\n"
            "    </TR>\r\n"
            "</TABLE>\r\n\r\n"
            "\r\n</BODY>\r\n</HTML>\r\n");
  // Copies are numbered with five digits, in album order.
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(QFileInfo::exists(InProgram(QString::asprintf("LOG%05d.JPG", n))));

  // Three pictures: one picture row and one caption row of three.
  four.pop_back();
  albums[r.ID] = four;
  const QString three = Write(109);
  EXPECT_EQ(three.count(QStringLiteral("    <TR>\r\n")), 1);
  EXPECT_TRUE(three.contains(QStringLiteral("<TD>ray</TD>\r\n        <TD>eel</TD>\r\n        <TD>wreck</TD>\r\n    </TR>\r\n</TABLE>")));
}

// Five album entries: a missing file, a bitmap, a PNG, a file named .bmp that is not a bitmap, and
// a JPEG.
TEST_F(HtmlPageTest, PicturesThatCannotBeCopiedAreLeftOutAndNamed) {
  QDir().mkpath(InProgram(QStringLiteral("pics")));
  const QString bmp = InProgram(QStringLiteral("pics/shark.BMP"));
  Picture(bmp, "BMP");
  const QString png = InProgram(QStringLiteral("pics/fish.png"));
  Picture(png, "PNG");
  const QString missing = InProgram(QStringLiteral("pics/gone.jpg"));
  const QString broken = InProgram(QStringLiteral("pics/broken.bmp"));
  test::WriteAll(broken, "not a bitmap");
  const QString jpg = InProgram(QStringLiteral("pics/ok.jpg"));
  Picture(jpg, "JPG");
  JournalRecord r = MetricDive();
  albums[r.ID] = {{missing, QStringLiteral("a")}, {bmp, QStringLiteral("b")}, {png, QStringLiteral("c")},
                  {broken, QStringLiteral("d")}, {jpg, QStringLiteral("e")}};
  input.records = {r};

  const QString page = Write(109);

  // The bitmap is converted; the rest keep their numbers in order, and no
  // name is given to a file that was never written.
  EXPECT_EQ(page.count(QStringLiteral("<TD></TD>")), 3);
  EXPECT_TRUE(page.contains(QStringLiteral("<IMG SRC=\"LOG00001.JPG\" WIDTH=\"190\" ALT=\"b\">")));
  EXPECT_TRUE(page.contains(QStringLiteral("<IMG SRC=\"LOG00002.JPG\" WIDTH=\"190\" ALT=\"e\">")));
  // The bitmap becomes the first copy in JPEG form, at its original size.
  EXPECT_EQ(QImage(work + QStringLiteral("/LOG00001.JPG")).size(), QSize(8, 6));
  // Skipped pictures are listed by their source paths, in album order.
  EXPECT_EQ(last.skipped, (QStringList{missing, png, broken}));
}

TEST_F(HtmlPageTest, BackgroundsAreAColourAPictureOrNothing) {
  input.records = {MetricDive()};
  settings.background = html::Background::Color;
  settings.color = 0x123456;
  // The colour is written as six hex digits after #, in the BODY tag right after the head.
  EXPECT_TRUE(Write(107).contains(QStringLiteral("</HEAD>\r\n\r\n<BODY BGCOLOR=\"#123456\">\r\n\r\n<BR>\r\n")));

  settings.background = html::Background::None;
  const QString none = Write(107);
  // With no background there is no BODY opening tag, but the closing tag stays.
  EXPECT_FALSE(none.contains(QStringLiteral("<BODY")));
  EXPECT_TRUE(none.endsWith(QStringLiteral("\r\n</BODY>\r\n</HTML>\r\n")));

  const QString back = InProgram(QStringLiteral("sand.bmp"));
  Picture(back, "BMP");
  settings.background = html::Background::Picture;
  settings.backPicture = back;
  // A bitmap background is copied as the page's first LOG picture.
  EXPECT_TRUE(Write(107).contains(QStringLiteral("<BODY BACKGROUND=\"LOG00001.JPG\">\r\n\r\n")));
}

TEST_F(HtmlPageTest, ASavedPageTakesGraphCopiesAndNeverOverwritesEarlierOnes) {
  input.records = {MetricDive()};
  const QString saved = InProgram(QStringLiteral("page.htm"));
  // Layout 108 is the graph alone; a saved page takes its own copy of the graph next to it.
  EXPECT_TRUE(Write(108, saved).contains(QStringLiteral("    <IMG SRC=\"VELMGR01.JPG\" ALT=\"Graph\">\r\n\r\n")));
  // Saved again into the same folder: the next free number.
  EXPECT_TRUE(Write(108, saved).contains(QStringLiteral("    <IMG SRC=\"VELMGR02.JPG\" ALT=\"Graph\">")));
  EXPECT_TRUE(QFileInfo::exists(InProgram(QStringLiteral("VELMGR01.JPG"))));
  EXPECT_TRUE(QFileInfo::exists(InProgram(QStringLiteral("VELMGR02.JPG"))));
}

TEST(HtmlLayouts, TheTickedPartsOfferTheirLayoutsFirstOneFirst) {
  struct Case {
    bool j, g, a, several;
    std::vector<int> codes;
  };
  // Fields are journal, graph, album and several-records; the first code in each list is the one
  // offered first. No part ticked gives no layout.
  const Case cases[] = {
      {true, true, true, false, {101, 102}}, {true, true, false, false, {103}}, {false, true, true, false, {105, 106}},
      {false, false, true, false, {109}},    {false, false, false, false, {}}, {true, true, true, true, {201, 202, 203}},
      {true, true, false, true, {204, 205}}, {false, true, true, true, {208, 209, 210}},
      {false, false, true, true, {212}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(html::LayoutsFor(c.j, c.g, c.a, c.several), c.codes) << c.j << c.g << c.a << c.several;
  }
}

TEST(HtmlTitles, ARecordsTitleNamesItsDayNumberAndSite) {
  // Date with weekday, then the number, then the site.
  EXPECT_EQ(html::MakeRecordTitle(MetricDive()), QStringLiteral("2001/08/15(Wed) No.3 - Reef"));
}

}  // namespace
