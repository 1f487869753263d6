/*
 * Pins the exact SQL text that search::BuildStatement makes from the search form's conditions, one
 * table row per input. It also checks that a year or month that is not a number sets badNumber and
 * gives no text. Conditions is filled by position: year, month, day, diver, buddy, site, then two
 * keywords.
 */
#include "search/SearchStatement.h"

#include <gtest/gtest.h>

namespace {

const QString kSelect = "SELECT * FROM LOG WHERE ";

// A keyword is searched with LIKE across all eight article and article-content columns, joined by
// OR inside one parenthesis.
QString Keyword(const QString& k) {
  return "((\"Log\".\"User Article1\" LIKE '%" + k + "%') OR (\"Log\".\"User Article2\" LIKE '%" + k +
         "%') OR (\"Log\".\"User Article3\" LIKE '%" + k + "%') OR (\"Log\".\"User Article4\" LIKE '%" + k +
         "%') OR (\"Log\".\"User Article Content1\" LIKE '%" + k + "%') OR (\"Log\".\"User Article Content2\" LIKE '%" +
         k + "%') OR (\"Log\".\"User Article Content3\" LIKE '%" + k + "%') OR (\"Log\".\"User Article Content4\" LIKE '%" +
         k + "%'))";
}

struct Case {
  const char* name;
  search::Conditions in;
  QString expected;
};

TEST(SearchStatement, TextsForATableOfInputs) {
  // Months are copied as typed, so 3 stays 3 and 02 stays 02, and the last day follows leap years:
  // 2000 and 2004 give 29 and 1900 gives 28; a quote in a value is doubled.
  const Case cases[] = {
      {"year only", {"2001"}, kSelect + "(\"Log\".\"Date\" BETWEEN '01.01.2001' AND '31.12.2001')"},
      {"month typed as 3", {"2001", "3"}, kSelect + "(\"Log\".\"Date\" BETWEEN '01.3.2001' AND '31.3.2001')"},
      {"February 2000", {"2000", "2"}, kSelect + "(\"Log\".\"Date\" BETWEEN '01.2.2000' AND '29.2.2000')"},
      {"February 1900", {"1900", "02"}, kSelect + "(\"Log\".\"Date\" BETWEEN '01.02.1900' AND '28.02.1900')"},
      {"February 2004", {"2004", "2"}, kSelect + "(\"Log\".\"Date\" BETWEEN '01.2.2004' AND '29.2.2004')"},
      {"April", {"2001", "4"}, kSelect + "(\"Log\".\"Date\" BETWEEN '01.4.2001' AND '30.4.2001')"},
      {"month 13", {"2001", "13"}, kSelect + "(\"Log\".\"Date\" BETWEEN '01.13.2001' AND '31.13.2001')"},
      {"full date", {"2001", "5", "12"}, kSelect + "(\"Log\".\"Date\"='12.5.2001') "},
      {"year and day without month", {"2001", "", "12", "Ann"}, ""},
      {"month and day without year", {"", "5", "12"}, ""},
      {"diver with a leading blank", {"", "", "", " Ann"}, kSelect + "(\"Log\".\"Diver\" LIKE '% Ann%') "},
      {"blanks only", {"", "", "", "   ", "  ", " ", " ", "  "}, ""},
      {"buddy and site",
       {"", "", "", "", "Bob", "Reef"},
       kSelect + "(\"Log\".\"Buddy\" LIKE '%Bob%')  AND (\"Log\".\"Loc./Site\" LIKE '%Reef%') "},
      {"only keyword 2", {"", "", "", "", "", "", "", "wreck"}, kSelect + Keyword("wreck")},
      {"year, diver and keyword",
       {"2001", "", "", "Ann", "", "", "wreck"},
       kSelect + "(\"Log\".\"Date\" BETWEEN '01.01.2001' AND '31.12.2001') AND (\"Log\".\"Diver\" LIKE '%Ann%')  AND " +
           Keyword("wreck")},
      {"both keywords", {"", "", "", "", "", "", "a", "b"}, kSelect + Keyword("a") + " AND " + Keyword("b")},
      {"O'Brien", {"", "", "", "O'Brien"}, kSelect + "(\"Log\".\"Diver\" LIKE '%O''Brien%') "},
  };
  // Rows that expect empty text are inputs the builder turns down, such as a day without both year
  // and month, or only blanks; they must still not set badNumber.
  for (const Case& c : cases) {
    const search::Statement s = search::BuildStatement(c.in);
    EXPECT_EQ(s.text, c.expected) << c.name;
    EXPECT_FALSE(s.badNumber) << c.name;
  }
}

TEST(SearchStatement, AYearOrMonthThatIsNoNumberIsReportedNotBuilt) {
  // A single letter anywhere in the year or month is enough to make the number bad.
  for (const search::Conditions& c : {search::Conditions{"2001", "x"}, search::Conditions{"20o1", "2"},
                                      search::Conditions{"2001", "2a"}}) {
    const search::Statement s = search::BuildStatement(c);
    EXPECT_TRUE(s.badNumber) << c.year.toStdString() << "/" << c.month.toStdString();
    EXPECT_TRUE(s.text.isEmpty());
  }
}

}  // namespace
