// The predecessors' file readers and the conversion of one dive, on files
// made by the fixture generator: every field where the layouts put it,
// the conversion rules, and damaged files that must be survived.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "exchange/BinaryDiveFile.h"
#include "exchange/DosCatalogue.h"
#include "exchange/PredecessorFiles.h"
#include "exchange/PredecessorLog.h"
#include "exchange/TextDiveFile.h"
#include "exchange/WindowsCatalogue.h"
#include "platform/os/Formats.h"
#include "tests/exchange/PredecessorFixtures.h"
#include "tests/support/TestFolders.h"

namespace {

using predecessor::Dive;
using test::orvane::DiveSpec;

// Converts each string of a fixture spec to a QByteArray, keeping order and count, so a whole list
// of samples can be compared with the reader's result in one EXPECT_EQ.
std::vector<QByteArray> Bytes(const std::vector<std::string>& v) {
  std::vector<QByteArray> out;
  for (const std::string& s : v) out.push_back(QByteArray::fromStdString(s));
  return out;
}

// Shorthand for the comparisons below, because the spec holds std::string while the readers return
// QByteArray.
QByteArray B(const std::string& s) { return QByteArray::fromStdString(s); }

// Compares a read header with the spec it was written from. Text fields are compared after
// trimmed() so that blank padding from a fixed-width layout does not count, while dates, times,
// depths and temperatures must match byte for byte. Only two parts of rest and dive are checked,
// because the third dive part is tested on its own. With `articles` false, all four article and
// content pairs must come back empty, which is what the text reader is expected to give.
void ExpectHeader(const DiveSpec& s, const predecessor::DiveHeader& h, bool articles) {
  EXPECT_EQ(h.unit, s.unit);
  EXPECT_EQ(h.year, B(s.year));
  EXPECT_EQ(h.month, B(s.month));
  EXPECT_EQ(h.day, B(s.day));
  EXPECT_EQ(h.number, B(s.number));
  EXPECT_EQ(h.diver.trimmed(), B(s.diver));
  EXPECT_EQ(h.buddy.trimmed(), B(s.buddy));
  EXPECT_EQ(h.place.trimmed(), B(s.place));
  EXPECT_EQ(h.weather.trimmed(), B(s.weather));
  EXPECT_EQ(h.memo.trimmed(), B(s.memo));
  EXPECT_EQ(h.temperature.trimmed(), B(s.temperature));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(h.entry[i], B(s.entry[i]));
    EXPECT_EQ(h.surface[i], B(s.surface[i]));
  }
  EXPECT_EQ(h.rest[0], B(s.rest[0]));
  EXPECT_EQ(h.rest[1], B(s.rest[1]));
  EXPECT_EQ(h.dive[0], B(s.dive[0]));
  EXPECT_EQ(h.dive[1], B(s.dive[1]));
  EXPECT_EQ(h.aveDepth, B(s.aveDepth));
  EXPECT_EQ(h.maxDepth, B(s.maxDepth));
  EXPECT_EQ(h.aveWater, B(s.aveWater));
  EXPECT_EQ(h.minWater, B(s.minWater));
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(h.article[i].trimmed(), articles ? B(s.article[i]) : QByteArray());
    EXPECT_EQ(h.content[i].trimmed(), articles ? B(s.content[i]) : QByteArray());
  }
}

// Fills text fields to exactly the widths the readers keep: the diver and the last content are 20
// characters and the memo is 200. A reader that cuts one character too early therefore fails.
// Every other field keeps its DiveSpec default.
DiveSpec Full() {
  DiveSpec s;
  s.diver = "Twenty characters ok";
  s.memo = std::string(200, 'm');
  s.article = {"Camera", "Lamp", "Suit", "Computer 12c"};
  s.content = {"Nikonos V", "Halogen", "5 mm", "Twenty characters ok"};
  return s;
}

// The same dive is written with three different separator and padding bytes. Each version must
// read back identically, so the reader cannot depend on the value of either byte.
TEST(BinaryDiveFile, EveryFieldIsReadWhereTheLayoutPutsIt) {
  struct Case {
    const char* name;
    char separator, pad;
  };
  for (const Case c : {Case{"zero bytes", '\0', '\0'}, Case{"blanks", ' ', ' '}, Case{"commas", ',', '\0'}}) {
    DiveSpec s = Full();
    s.separator = c.separator;
    s.pad = c.pad;
    const std::optional<Dive> d = predecessor::ReadBinaryDive(test::orvane::BinaryDive(s));
    ASSERT_TRUE(d) << c.name;
    ExpectHeader(s, d->header, true);
    EXPECT_EQ(d->depth, Bytes(s.depth)) << c.name;
    EXPECT_EQ(d->water, Bytes(s.water)) << c.name;
  }
}

// Each case states whether a dive is expected and how many depth and water samples it has, traced
// from the default spec's four depth and one water sample. A 492-byte header is refused, while 493
// bytes is a dive without samples. An A of 9999 takes every sample left, so the water sample
// becomes a fifth depth. A B beyond the file keeps the one water sample there is, and a cut last
// sample is dropped. An A that is letters or negative counts as 0, yet the water sample is still
// read.
TEST(BinaryDiveFile, DamagedFilesAreSurvived) {
  struct Case {
    const char* name;
    std::function<QByteArray()> bytes;
    bool dive;
    std::size_t depth, water;
  };
  const QByteArray good = test::orvane::BinaryDive(DiveSpec{});
  // Builds a file from the default spec with one edit applied, so each case differs from the good
  // file in one field only.
  const auto with = [](const std::function<void(DiveSpec&)>& edit) {
    DiveSpec s;
    edit(s);
    return test::orvane::BinaryDive(s);
  };
  // Files are held as functions so each is made only when its case runs. The [&] captures reach
  // `good` and `with`, which outlive the loop. The unit letter X and a lower-case m are both
  // refused.
  const Case cases[] = {
      {"empty file", [] { return QByteArray(); }, false, 0, 0},
      {"header cut short", [&] { return good.left(492); }, false, 0, 0},
      {"unit letter X", [&] { return with([](DiveSpec& s) { s.unit = 'X'; }); }, false, 0, 0},
      {"lower-case m", [&] { return with([](DiveSpec& s) { s.unit = 'm'; }); }, false, 0, 0},
      {"header only", [&] { return good.left(493); }, true, 0, 0},
      {"A larger than the file", [&] { return with([](DiveSpec& s) { s.a = "9999"; s.b = "99"; }); }, true, 5, 0},
      {"B larger than the file", [&] { return with([](DiveSpec& s) { s.b = "99"; }); }, true, 4, 1},
      {"last sample cut", [&] { return good.left(good.size() - 2); }, true, 4, 0},
      {"A not a number", [&] { return with([](DiveSpec& s) { s.a = "ab"; }); }, true, 0, 1},
      {"A negative", [&] { return with([](DiveSpec& s) { s.a = "-3"; }); }, true, 0, 1},
      {"A and B zero", [&] { return with([](DiveSpec& s) { s.a = "0"; s.b = "0"; }); }, true, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<Dive> d = predecessor::ReadBinaryDive(c.bytes());
    EXPECT_EQ(d.has_value(), c.dive) << c.name;
    // A refused file has no samples to count.
    if (!d) continue;
    EXPECT_EQ(d->depth.size(), c.depth) << c.name;
    EXPECT_EQ(d->water.size(), c.water) << c.name;
  }
}

// Each sample comes back as three characters. A leading number is kept and zero-padded: "7\r\n"
// gives 007 and "1,2" gives 001. A minus sign takes one of the three places, so -5 gives -05.
// Blanks or letters give 000, so every profile value has the same width.
TEST(BinaryDiveFile, SamplesThatAreNotThreeDigitsCannotBreakTheProfile) {
  DiveSpec s;
  s.depth = {"012", "   ", "7\r\n", "-5", "x"};
  s.water = {"1,2"};
  const std::optional<Dive> d = predecessor::ReadBinaryDive(test::orvane::BinaryDive(s));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->depth, (std::vector<QByteArray>{"012", "000", "007", "-05", "000"}));
  EXPECT_EQ(d->water, (std::vector<QByteArray>{"001"}));
}

// The unit comes from the first character of the file name after any backslash-separated folder.
// Only an upper-case M gives 'M'; anything else, lower-case m and a bare X included, gives 'F'. CR
// LF and LF line ends are both read. Unlike the binary reader, depth samples keep their written
// digits with no padding.
TEST(TextDiveFile, LinesFillTheHeaderAndTheUnitComesFromTheName) {
  const DiveSpec s = Full();
  struct Case {
    const char* name;
    const char* eol;
    char unit;
  };
  for (const Case c : {Case{"M0001.HDV", "\r\n", 'M'}, Case{"m0001.hdv", "\n", 'F'}, Case{"F0001.HDV", "\r\n", 'F'},
                       Case{"DATA\\M0002.HDV", "\n", 'M'}, Case{"X", "\r\n", 'F'}}) {
    const std::optional<Dive> d = predecessor::ReadTextDive(test::orvane::TextDive(s, c.eol), c.name);
    ASSERT_TRUE(d) << c.name;
    // The spec's own unit plays no part for a text file, so the expectation takes its unit from
    // the case.
    DiveSpec expected = s;
    expected.unit = c.unit;
    ExpectHeader(expected, d->header, false);
    EXPECT_EQ(d->header.dive[2], "00") << c.name;  // the seconds are not kept
    EXPECT_EQ(d->depth, (std::vector<QByteArray>{"12", "45", "235", "80"})) << c.name;
    EXPECT_EQ(d->water, (std::vector<QByteArray>{"205"})) << c.name;
  }
}

TEST(TextDiveFile, ValuesAreTrimmedAndCutToTheirFieldsAndDamageIsSurvived) {
  struct Case {
    const char* name;
    std::function<void(DiveSpec&)> edit;
    std::function<QByteArray(QByteArray)> damage;
    bool dive;
    std::function<void(const Dive&)> check;
  };
  // Leaves the written bytes untouched, for cases that only edit the spec.
  const auto none = [](QByteArray b) { return b; };
  // A year of 0, a year of letters, or an empty file gives no dive. Every other damage below still
  // gives one.
  const Case cases[] = {
      {"year 0", [](DiveSpec& s) { s.year = "0"; }, none, false, {}},
      {"year not a number", [](DiveSpec& s) { s.year = "abcd"; }, none, false, {}},
      {"empty file", {}, [](QByteArray) { return QByteArray(); }, false, {}},
      {"blanks around values, long texts cut",
       [](DiveSpec& s) {
         s.diver = "   A diver with a very long name   ";
         s.month = " 5 ";
         s.a = " 2 ";
       },
       none, true,
       [](const Dive& d) {
         // Trimmed first, then cut: once the leading blanks are gone, the name keeps its first 20
         // characters, the last being a blank.
         EXPECT_EQ(d.header.diver, "A diver with a very ");
         EXPECT_EQ(d.header.month, "5");
         // An A of 2 ends the depth list after 12 and 45. The water list starts on the next line,
         // so the third written depth, 235, is read as the one water sample.
         EXPECT_EQ(d.depth.size(), 2u);
         EXPECT_EQ(d.water, (std::vector<QByteArray>{"235"}));
       }},
      {"a memo longer than the line buffer does not shift the lines after it",
       [](DiveSpec& s) { s.memo = std::string(3000, 'x'); }, none, true,
       [](const Dive& d) {
         // The memo is cut to 200, and the rest of its 3000-character line is discarded. The
         // temperature line after it still reads 28, and all four samples are found.
         EXPECT_EQ(d.header.memo, QByteArray(200, 'x'));
         EXPECT_EQ(d.header.temperature, "28");
         EXPECT_EQ(d.depth.size(), 4u);
       }},
      {"the file ends inside the header", {}, [](QByteArray b) { return b.left(b.indexOf("Blue")); }, true,
       [](const Dive& d) {
         // Cutting just before the place text leaves a dive whose header is filled up to the buddy
         // and empty from there on.
         EXPECT_EQ(d.header.buddy, "Bob Roe");
         EXPECT_TRUE(d.header.place.isEmpty());
         EXPECT_TRUE(d.depth.empty());
       }},
      {"A of 9999 with four samples", [](DiveSpec& s) { s.a = "99999"; }, none, true,
       [](const Dive& d) {
         EXPECT_EQ(d.depth.size(), 5u);  // "9999": every line that follows
         EXPECT_TRUE(d.water.empty());
       }},
      {"samples that are not numbers", [](DiveSpec& s) { s.depth = {"", "abc", "-7", "12.5"}; }, none, true,
       [](const Dive& d) { EXPECT_EQ(d.depth, (std::vector<QByteArray>{"0", "0", "-7", "12"})); }},
      {"zero byte inside a line", {}, [](QByteArray b) { return b.replace("Ann Lee", QByteArray("Ann\0Lee", 7)); },
       true, [](const Dive& d) { EXPECT_EQ(d.header.diver, "Ann"); }},
  };
  for (const Case& c : cases) {
    DiveSpec s;
    if (c.edit) c.edit(s);
    // Every case is read under the name M1.HDV, so the unit is 'M' throughout. ASSERT_EQ ends the
    // test at the first case whose outcome is wrong.
    const std::optional<Dive> d = predecessor::ReadTextDive(c.damage(test::orvane::TextDive(s)), "M1.HDV");
    ASSERT_EQ(d.has_value(), c.dive) << c.name;
    if (d && c.check) {
      // Failures raised inside the check lambdas are reported with the case name.
      SCOPED_TRACE(c.name);
      c.check(*d);
    }
  }
}

// The count is read as written (12) whatever the number of entries, and names come only from whole
// entries. The last case below gives two entries for 2 x 226 bytes after a 16-byte start, so the
// 225 bytes added here are one byte short of an entry and give no fifth name. An empty name still
// counts as an entry.
TEST(WindowsCatalogue, EntriesNameTheDiveFiles) {
  QByteArray bytes = test::orvane::WindowsCatalogue({"DIVE01.DAT", "M0002.HDV", "ABCDEFGH.DAT", ""}, "12");
  bytes += QByteArray(225, 'x');  // a last entry cut short
  const predecessor::WindowsCatalogue c = predecessor::ReadWindowsCatalogue(bytes);
  EXPECT_EQ(c.count, 12);
  EXPECT_EQ(c.names, (std::vector<QByteArray>{"DIVE01.DAT", "M0002.HDV", "ABCDEFGH.DAT", ""}));

  struct Case {
    QByteArray bytes;
    int count;
    std::size_t entries;
  };
  // An empty file gives a count of 0. Leading blanks are skipped and trailing letters ignored, so
  // "  7abc" gives 7. Letters alone give 0, a minus sign is kept, and seven digits are read in
  // full. Every name must be at most 12 bytes, even when an entry is filled with 0x7f.
  for (const Case& k : {Case{"", 0, 0}, Case{"3", 3, 0}, Case{"  7abc", 7, 0}, Case{"xyz", 0, 0},
                        Case{test::orvane::WindowsCatalogue({"A.DAT"}, "-2"), -2, 1},
                        Case{QByteArray("9999999") + QByteArray(9 + 226 * 2, '\x7f'), 9999999, 2}}) {
    const predecessor::WindowsCatalogue r = predecessor::ReadWindowsCatalogue(k.bytes);
    EXPECT_EQ(r.count, k.count) << k.bytes.left(10).toStdString();
    EXPECT_EQ(r.names.size(), k.entries);
    for (const QByteArray& n : r.names) EXPECT_LE(n.size(), 12);
  }
}

// Only the extension decides, without regard to case. By these cases, a three-character extension
// that begins with H counts as text, while .DAT, a bare .H and a name without a dot do not.
TEST(WindowsCatalogue, TheExtensionSelectsTheFormat) {
  struct Case {
    const char* name;
    bool text;
  };
  for (const Case c : {Case{"DIVE01.HDV", true}, Case{"dive01.hdv", true}, Case{"DIVE01.DAT", false},
                       Case{"DIVE01.H", false}, Case{"HD", false}, Case{"", false}, Case{"X.HXX", true}}) {
    EXPECT_EQ(predecessor::IsTextDiveName(c.name), c.text) << c.name;
  }
}

// The first line holds the count and the second is skipped. Each line after that gives a name from
// its 68th character on, the first 67 characters being passed over.
TEST(DosCatalogue, NamesStandFromThe68thCharacter) {
  const predecessor::DosCatalogue c = predecessor::ReadDosCatalogue(test::orvane::DosCatalogue({"M0001.HDV", "F0002.HDV"}));
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(c.names, (std::vector<QByteArray>{"M0001.HDV", "F0002.HDV"}));

  struct Case {
    QByteArray bytes;
    int count;
    std::vector<QByteArray> names;
  };
  // A count of 3 with a title line, and a single name line after it that has no line end.
  const QByteArray head = "3\r\ntitle\r\n";
  // The count is trimmed and read even when negative. Names are read from at most `count` lines,
  // and only from lines that exist. A line shorter than 68 characters gives an empty name, and a
  // negative count gives no names. LF and CR LF line ends both work.
  for (const Case& k : {
           Case{"", 0, {}},
           Case{" 2 \nx\n" + QByteArray(67, '.') + "A.HDV\nshort line\n", 2, {"A.HDV", ""}},  // short line: no name
           Case{head + QByteArray(67, '.') + "B.HDV", 3, {"B.HDV"}},                    // fewer lines than N
           Case{"-4\r\nx\r\n" + QByteArray(67, '.') + "C.HDV\r\n", -4, {}},
           Case{"1\n\n" + QByteArray(67, '.') + "D.HDV\n" + QByteArray(67, '.') + "E.HDV\n", 1, {"D.HDV"}},
       }) {
    const predecessor::DosCatalogue r = predecessor::ReadDosCatalogue(k.bytes);
    EXPECT_EQ(r.count, k.count) << k.bytes.left(12).toStdString();
    EXPECT_EQ(r.names, k.names) << k.bytes.left(12).toStdString();
  }
}

// MetricText reads the number as tenths, with a leading blank allowed, and writes it with one
// decimal: 235 gives 23.5, 005 gives 0.5, -05 gives -0.5 and " 12" gives 1.2. Text that is not a
// number gives an empty string, not 0.0.
TEST(PredecessorRecord, ValuesAreConvertedByTheRules) {
  struct Case {
    const char* text;
    const char* metric;
  };
  for (const Case c : {Case{"235", "23.5"}, Case{"005", "0.5"}, Case{"007", "0.7"}, Case{"100", "10.0"},
                       Case{"0", "0.0"}, Case{"-05", "-0.5"}, Case{"", ""}, Case{"abc", ""}, Case{" 12", "1.2"}}) {
    EXPECT_EQ(predecessor::MetricText(c.text), QString::fromLatin1(c.metric)) << c.text;
  }

  // For a header in feet, depths and temperatures pass into the record as written, and Mode is 2
  // where a metric dive gives 1.
  predecessor::DiveHeader h;
  h.unit = 'F';
  h.maxDepth = "077";
  h.minWater = "065";
  EXPECT_EQ(predecessor::RecordOf(h, 1).MaxDepth, "077");  // feet stand as they are
  EXPECT_EQ(predecessor::RecordOf(h, 1).MinWater, "065");
  EXPECT_EQ(predecessor::RecordOf(h, 1).Mode, 2);

  struct Number {
    const char* number;
    const char* no;
  };
  // The dive number stands only when it is a positive number; 0, blanks, empty text and letters
  // all give "-". The same header `h` is reused, with only its number changing.
  for (const Number n : {Number{"1", "1"}, Number{"9", "9"}, Number{"0", "-"}, Number{" ", "-"}, Number{"", "-"},
                         Number{"a", "-"}}) {
    h.number = n.number;
    EXPECT_EQ(predecessor::RecordOf(h, 1).No, QString::fromLatin1(n.no)) << '"' << n.number << '"';
  }
}

// RecordOf keeps the ID passed in and turns tenths into decimals: 235 gives 23.5 and 198 gives
// 19.8. Times keep their seconds, and the temperature is cut to its first four characters, so
// 28.5C gives 28.5.
TEST(PredecessorRecord, ABinaryDiveBecomesARecordAndAProfileFile) {
  DiveSpec s = Full();
  s.dive = {"01", "25", "10"};
  s.diver = "Ann Lee";
  s.weather = "Sunny";
  s.temperature = "28.5C";  // wider than the journal's 4
  const std::optional<Dive> d = predecessor::ReadBinaryDive(test::orvane::BinaryDive(s));
  ASSERT_TRUE(d);
  const JournalRecord r = predecessor::RecordOf(d->header, 17);
  EXPECT_EQ(r.ID, 17);
  EXPECT_EQ(r.Mode, 1);
  EXPECT_EQ(r.WatchData, 1);
  EXPECT_EQ(fmt::DateToStr(*r.Date), "2001/05/13");
  EXPECT_EQ(r.No, "1");
  EXPECT_EQ(fmt::TimeToStr(*r.EntryTime), "10:02:00");
  EXPECT_EQ(fmt::TimeToStr(*r.SurfTime), "10:45:30");
  EXPECT_EQ(fmt::TimeToStr(*r.RestTime), "01:20:00");
  EXPECT_EQ(fmt::TimeToStr(*r.DiveTime), "01:25:10");
  EXPECT_EQ(r.MaxDepth, "23.5");
  EXPECT_EQ(r.AveDepth, "12.0");
  EXPECT_EQ(r.AveWater, "20.5");
  EXPECT_EQ(r.MinWater, "19.8");
  EXPECT_EQ(r.Diver, "Ann Lee");
  EXPECT_EQ(r.Buddy, "Bob Roe");
  EXPECT_EQ(r.Site, "Blue Hole");
  EXPECT_EQ(r.Weather, "Sunny");
  EXPECT_EQ(r.Temp, "28.5");
  EXPECT_EQ(r.Memo, QString(200, u'm'));
  EXPECT_EQ(r.UserArticle[3], "Computer 12c");
  EXPECT_EQ(r.UserContent[3], "Twenty characters ok");

  // With dive time 00:43:30 and two samples of each kind, the profile is one header line of 17
  // values, a blank line, the depth samples, a blank line and the water samples, every line ending
  // in CR LF. After unit, date, number, entry, surface and rest times come max depth 235, min
  // water 198 and average depth 120. The line ends with the dive time in whole minutes, 43,
  // dropping the 30 seconds.
  s.dive = {"00", "43", "30"};
  s.depth = {"012", "045"};
  s.water = {"205", "204"};
  const std::optional<Dive> e = predecessor::ReadBinaryDive(test::orvane::BinaryDive(s));
  ASSERT_TRUE(e);
  EXPECT_EQ(predecessor::ProfileText(*e),
            "M,2001,05,13,1,10,02,00,10,45,30,01,20,235,198,120,43\r\n\r\n012\r\n045\r\n\r\n205\r\n204\r\n");
}

// The binary layout keeps the seconds of the dive time and the text layout does not, so 01:25:10
// reads as 01:25:10 and 01:25:00 respectively. The profile line gives both as 85 minutes (1 x 60 +
// 25), so the two kinds of file agree there.
TEST(PredecessorRecord, DiveTimeFromBothKindsOfFile) {
  DiveSpec s;
  s.dive = {"01", "25", "10"};
  const std::optional<Dive> binary = predecessor::ReadBinaryDive(test::orvane::BinaryDive(s));
  const std::optional<Dive> text = predecessor::ReadTextDive(test::orvane::TextDive(s), "M1.HDV");
  ASSERT_TRUE(binary && text);
  EXPECT_EQ(fmt::TimeToStr(*predecessor::RecordOf(binary->header, 1).DiveTime), "01:25:10");
  EXPECT_EQ(fmt::TimeToStr(*predecessor::RecordOf(text->header, 1).DiveTime), "01:25:00");
  for (const Dive* d : {&*binary, &*text}) {
    const QByteArray profile = predecessor::ProfileText(*d);
    EXPECT_TRUE(profile.startsWith("M,2001,05,13,1,10,02,00,10,45,30,01,20,235,198,120,85\r\n")) << profile.left(60).toStdString();
  }
}

// Month 13, letters in the entry hour and in the dive time, and a comma in the max depth each
// leave only their own record field empty. The surface time is written normally and is still set.
TEST(PredecessorRecord, ValuesThatAreNotDatesOrTimesLeaveTheirFieldsEmpty) {
  DiveSpec s;
  s.month = "13";
  s.entry = {"ab", "02", "00"};
  s.dive = {"x1", "y", "00"};
  s.maxDepth = "a,b";
  const std::optional<Dive> d = predecessor::ReadBinaryDive(test::orvane::BinaryDive(s));
  ASSERT_TRUE(d);
  const JournalRecord r = predecessor::RecordOf(d->header, 1);
  EXPECT_FALSE(r.Date);
  EXPECT_FALSE(r.EntryTime);
  EXPECT_FALSE(r.DiveTime);
  EXPECT_TRUE(r.SurfTime);
  EXPECT_EQ(r.MaxDepth, "");
  // The header line keeps its 17 values: a comma in a value is left out,
  // a dive time that is not a number counts 0 minutes.
  const QByteArray line = predecessor::ProfileText(*d).split('\r').first();
  // Month 13 and the hour "ab" are copied into the line as written, and "a,b" becomes "ab".
  EXPECT_EQ(line, "M,2001,13,13,1,ab,02,00,10,45,30,01,20,ab,198,120,0");
}

class FolderFilesTest : public test::TestFolders {};

// Find matches names without regard to case, but prefers an exact match when two files differ only
// in case. It accepts backslashes as folder separators. It returns an empty string for anything
// outside the folder, for a folder, for a missing file, and for an empty or blank name.
TEST_F(FolderFilesTest, NamesAreFoundWithoutRegardToCaseAndStayInTheFolder) {
  const QString folder = InProgram("ORVANE");
  test::orvane::Put(folder, "bskwgm.ccc", "x");
  test::orvane::Put(folder, "Dive01.dat", "x");
  test::orvane::Put(folder, "EXACT.DAT", "x");
  test::orvane::Put(folder, "exact.dat", "y");
  test::orvane::Put(folder + "/Sub", "M1.hdv", "x");
  test::orvane::Put(InProgram("."), "OUTSIDE.DAT", "x");
  // A folder with a file-like name, which Find must not return.
  QDir().mkpath(folder + "/FOLDER.DAT");
  predecessor::FolderFiles files(folder);
  struct Case {
    const char* name;
    QString found;  // relative to the folder; empty: nothing
  };
  for (const Case& c : {Case{"BSKWGM.CCC", "bskwgm.ccc"}, Case{"DIVE01.DAT", "Dive01.dat"},
                        Case{"dive01.DAT", "Dive01.dat"}, Case{"EXACT.DAT", "EXACT.DAT"},
                        Case{"exact.dat", "exact.dat"}, Case{"SUB\\M1.HDV", "Sub/M1.hdv"},
                        Case{"sub/m1.hdv", "Sub/M1.hdv"}, Case{"..\\OUTSIDE.DAT", ""}, Case{"/etc/passwd", ""},
                        Case{"C:\\DIVE01.DAT", ""}, Case{"FOLDER.DAT", ""}, Case{"MISSING.DAT", ""},
                        Case{"", ""}, Case{"  ", ""}}) {
    // An expected path is the folder, a slash, and the file's name as it stands on disk.
    const QString expected = c.found.isEmpty() ? QString() : folder + u'/' + c.found;
    EXPECT_EQ(files.Find(c.name), expected) << c.name;
  }
}

}  // namespace
