// keldoran-tool search: the journal search's statement as the search dialog
// builds it, and the records it finds.
#include <set>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "resources/Strings.h"
#include "search/SearchStatement.h"
#include "tools/ConsoleServices.h"
#include "tools/LogBook.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

constexpr int kCannotSearch = 2030;  // "Can't Search this condition"
constexpr int kNotANumber = 5400;    // a year or month that is no number

// Builds the statement from the options before touching the log book, so a bad condition fails
// without opening it.
int Search(const Arguments& a) {
  search::Conditions c;
  c.year = a.Value(QStringLiteral("--year"));
  c.month = a.Value(QStringLiteral("--month"));
  c.day = a.Value(QStringLiteral("--day"));
  c.diver = a.Value(QStringLiteral("--diver"));
  c.buddy = a.Value(QStringLiteral("--buddy"));
  c.site = a.Value(QStringLiteral("--place"));
  c.keyword1 = a.Value(QStringLiteral("--keyword1"));
  c.keyword2 = a.Value(QStringLiteral("--keyword2"));
  const search::Statement statement = search::BuildStatement(c);
  // A bad year or month is checked before the empty statement, so it is reported even when no
  // other condition is given.
  if (statement.badNumber) return Fail(res::LoadStr(kNotANumber), kExitFailed);
  if (statement.text.isEmpty()) return Fail(res::LoadStr(kCannotSearch), kExitFailed);

  int exitCode = kExitDone;
  // Enters the program folder and reads the whole journal; on failure exitCode already holds the
  // usage exit.
  const auto book = OpenForReading(a, exitCode);
  if (!book) return exitCode;
  // The query yields only record numbers; the printed rows come from the journal read above.
  std::set<int> found;
  try {
    db::Query query;
    query.SetDatabaseName(book->folder);
    query.SetSQL(statement.text);
    query.Open();
    // Looks up the field named by string 48, the first of the journal's field names, in the query
    // result.
    const int id = query.FieldIndex(res::LoadStr(48));
    for (query.First(); !query.Eof(); query.Next()) found.insert(query.Fields(id).AsInteger());
  } catch (const db::DbError& e) {
    return Fail(QStringLiteral("the search cannot run: %1").arg(e.Message()), kExitFailed);
  }
  // The statement is printed only after the query has run without error.
  console::Out(QStringLiteral("statement: ") + statement.text);
  console::Out(logbook::DumpLine(logbook::FieldNames()));
  // Rows print in the order of book->records, the journal's "ID" order, whatever the query's
  // order; a found number absent from that list prints nothing.
  for (const JournalRecord& r : book->records) {
    if (found.count(r.ID) != 0) console::Out(logbook::DumpLine(logbook::FieldTexts(r)));
  }
  return kExitDone;
}

}  // namespace

Verb SearchVerb() {
  Verb v;
  v.name = QStringLiteral("search");
  v.synopsis = QStringLiteral(
      "search [--logbook DIR] [--year Y] [--month M] [--day D] [--diver T] [--buddy T] [--place T] "
      "[--keyword1 K] [--keyword2 K]");
  v.help = QStringLiteral(
      "Searches the journal as the search dialog does. The first line is\n"
      "\"statement: \" and the statement built from the conditions; then the\n"
      "records found as dump prints them: a header line of the field names and\n"
      "one line a record in \"ID\" order. Only reads.\n"
      "\n"
      "  --year --month --day   the dive date; a day needs a month\n"
      "  --diver --buddy --place  part of the diver, buddy or dive place\n"
      "  --keyword1 --keyword2  a keyword in any user article; both must occur\n"
      "\n"
      "%1"
      "\n"
      "Exit codes: 0 searched, 1 no condition to search or the search failed,\n"
      "2 bad arguments or no log book.\n")
               .arg(QLatin1String(kLogbookHelp));
  v.optional = {QStringLiteral("--logbook"), QStringLiteral("--year"),   QStringLiteral("--month"),
                QStringLiteral("--day"),     QStringLiteral("--diver"),  QStringLiteral("--buddy"),
                QStringLiteral("--place"),   QStringLiteral("--keyword1"), QStringLiteral("--keyword2")};
  v.run = Search;
  return v;
}

}  // namespace tool
