#pragma once
// The search dialog's conditions turned into the one Local SQL statement the
// journal search runs. No display is needed here.
#include <QString>

namespace search {

// The dialog's texts as typed.
struct Conditions {
  QString year, month, day;
  QString diver, buddy, site;
  QString keyword1, keyword2;
};

struct Statement {
  // "SELECT * FROM LOG WHERE ..."; empty when no condition remains (or a
  // year and a day were given without a month).
  QString text;
  // A year or month that must be read as a number (for the last day of
  // the month) and is none; the text is then empty.
  bool badNumber = false;
};

Statement BuildStatement(const Conditions& conditions);

// The last day of `month` in `year`: 29 or 28 for February by the leap
// year rule, 30 for April, June, September and November, else 31 (also for
// a month outside 1-12).
int LastDay(int month, int year);

// A text inside a statement literal: every apostrophe doubled.
QString Literal(const QString& text);

}  // namespace search
