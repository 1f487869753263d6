/*
 * Turns the search dialog's conditions into one Local SQL statement over the "Log" table. A date
 * condition comes from year, month and day, and diver, buddy and site become substring matches.
 * Each keyword becomes an OR over the eight article fields, and all parts are joined with AND.
 * Field names come from resource strings by id, and every typed text passes through Literal before
 * it enters the statement.
 */
#include "search/SearchStatement.h"

#include <QStringList>

#include "resources/Strings.h"

namespace search {
namespace {

QString Field(int id) { return QStringLiteral("\"Log\".\"%1\"").arg(res::LoadStr(id)); }

QString Like(int id, const QString& text) {
  // The value sits between two % wildcards, so it matches anywhere in the field; the outer
  // parentheses keep the condition whole when parts are joined with AND.
  return QStringLiteral("(%1 LIKE '%%2%')").arg(Field(id), Literal(text));
}

// The eight user article fields, in the order a keyword is searched in.
constexpr int kArticleFields[] = {72, 74, 76, 78, 73, 75, 77, 79};

// The whole OR chain is parenthesized, so a match in any one field satisfies the keyword while the
// other AND conditions still apply.
QString KeywordCondition(const QString& keyword) {
  QString s = u'(' + Like(kArticleFields[0], keyword) + u' ';
  for (int i = 1; i < 7; ++i) s += QStringLiteral("OR ") + Like(kArticleFields[i], keyword) + u' ';
  s += QStringLiteral("OR ") + Like(kArticleFields[7], keyword) + u')';
  return s;
}

}  // namespace

QString Literal(const QString& text) {
  QString out = text;
  return out.replace(u'\'', QStringLiteral("''"));
}

int LastDay(int month, int year) {
  switch (month) {
    case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
  }
}

Statement BuildStatement(const Conditions& c) {
  Statement result;
  QStringList parts;
  const QString date = Field(50);
  // Month and day count only together with a year; without a year they add no condition.
  if (!c.year.isEmpty()) {
    const QString y = Literal(c.year), m = Literal(c.month), d = Literal(c.day);
    if (c.month.isEmpty() && c.day.isEmpty()) {
      parts << QStringLiteral("(%1 BETWEEN '01.01.%2' AND '31.12.%2')").arg(date, y);
    } else if (c.day.isEmpty()) {
      bool monthOk = false, yearOk = false;
      const int month = c.month.toInt(&monthOk);
      const int year = c.year.toInt(&yearOk);
      if (!monthOk || !yearOk) {
        result.badNumber = true;
        return result;
      }
      // Example: month "2" and year "2024" give LastDay 29 and "BETWEEN '01.2.2024' AND
      // '29.2.2024'"; the month goes in as typed, unpadded.
      parts << QStringLiteral("(%1 BETWEEN '01.%2.%3' AND '%4.%2.%3')").arg(date, m, y).arg(LastDay(month, year));
    } else if (!c.month.isEmpty()) {
      parts << QStringLiteral("(%1='%2.%3.%4') ").arg(date, d, m, y);
    } else {
      return result;  // a year and a day without a month: no search
    }
  }
  const auto text = [&](int field, const QString& value) {
    // Blank texts add nothing, but a non-blank value is used untrimmed, so its spaces become part
    // of the pattern.
    if (!value.trimmed().isEmpty()) parts << Like(field, value) + u' ';
  };
  text(54, c.diver);
  text(56, c.buddy);
  text(55, c.site);
  if (!c.keyword1.trimmed().isEmpty()) parts << KeywordCondition(c.keyword1);
  if (!c.keyword2.trimmed().isEmpty()) parts << KeywordCondition(c.keyword2);
  if (!parts.isEmpty()) result.text = QStringLiteral("SELECT * FROM LOG WHERE ") + parts.join(QStringLiteral(" AND "));
  return result;
}

}  // namespace search
