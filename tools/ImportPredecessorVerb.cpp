// keldoran-tool import-predecessor: the data of Orvane for Windows or for
// DOS taken over, through the same conversions as the main window's two
// "Data exchange from Orvane" commands.
#include <QFileInfo>

#include "exchange/Predecessor.h"
#include "exchange/PredecessorPreferences.h"
#include "settings/UserArticles.h"
#include "store/Dataunit.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

using predecessor::Kind;

int ImportPredecessor(const Arguments& a) {
  const bool windows = a.Has(QStringLiteral("--windows"));
  if (windows == a.Has(QStringLiteral("--dos"))) {
    return UsageError(ImportPredecessorVerb(), QStringLiteral("give either --windows or --dos"));
  }
  const Kind kind = windows ? Kind::Windows : Kind::Dos;
  // Without either part named, both run, as the two conversions of the
  // window would one after the other.
  bool log = a.Has(QStringLiteral("--log"));
  bool preferences = a.Has(QStringLiteral("--preferences"));
  if (!log && !preferences) log = preferences = true;
  // The folder is taken from where the tool started.
  const QString from = QFileInfo(a.Value(QStringLiteral("--from"))).absoluteFilePath();
  if (!QFileInfo(from).isDir()) return Fail(QStringLiteral("%1 is no folder").arg(from), kExitUsage);

  return ChangeLogBook(a, [&](TVelmDataModule& dm) {
    if (log) {
      const int before = dm.LogTable.RecordCount();
      // A refusal or failure has put its message on standard error.
      if (predecessor::ImportLog(dm, from, kind) != predecessor::LogResult::Done) return kExitFailed;
      console::Out(QStringLiteral("log data: %1 record(s) imported").arg(dm.LogTable.RecordCount() - before));
    }
    if (preferences) {
      // The data module's article list holds "[Common]" once there is a list.
      const auto articleCount = [&dm] { return dm.ArticleNames.size() - dm.ArticleNames.count(userdef::CommonName()); };
      const qsizetype articles = articleCount();
      const qsizetype divers = dm.DiverList.size();
      const qsizetype places = dm.PlaceList.size();
      const bool done = predecessor::ImportPreferences(dm, from, kind, nullptr, predecessor::PreferenceCaption(kind));
      console::Out(QStringLiteral("user preference: %1 article(s), %2 diver(s), %3 place(s) added")
                       .arg(articleCount() - articles)
                       .arg(dm.DiverList.size() - divers)
                       .arg(dm.PlaceList.size() - places));
      if (!done) return kExitFailed;
    }
    return kExitDone;
  });
}

}  // namespace

Verb ImportPredecessorVerb() {
  Verb v;
  v.name = QStringLiteral("import-predecessor");
  v.synopsis = QStringLiteral(
      "import-predecessor [--logbook DIR] --from FOLDER (--windows | --dos) [--log] [--preferences]");
  v.help = QStringLiteral(
      "Takes over the data of Orvane for Windows (--windows) or Orvane for DOS\n"
      "(--dos) from FOLDER, as the main window's \"Data exchange from Orvane\"\n"
      "commands do:\n"
      "  --log          the log data: every dive the catalogue (BSKWGM.CCC or\n"
      "                 BSKHGM.CCC) lists becomes a journal record with its\n"
      "                 profile file; logtable.csv is written at the end.\n"
      "  --preferences  the user preference: divers and dive places (DIVER.LST\n"
      "                 and LOCA.LST, or ZEPGRPH.COF) are appended to the lists;\n"
      "                 from Orvane for Windows also the user articles, common\n"
      "                 contents and default articles (USERSET.LST, USERSEL.LST,\n"
      "                 USERDRF.LST). FOLDER must hold USERSET.LST or ZEPGRPH.COF.\n"
      "With neither, both run: the log data first, then the user preference,\n"
      "which is skipped when the log data failed. File names are found in any\n"
      "letter case. Importing the same lists twice adds their entries twice.\n"
      "\n"
      "%1"
      "\n"
      "Exit codes: 0 imported, 1 refused or failed (the reason on standard\n"
      "error), 2 bad arguments or no log book.\n")
               .arg(QLatin1String(kLogbookHelp));
  v.required = {QStringLiteral("--from")};
  v.optional = {QStringLiteral("--logbook")};
  v.flags = {QStringLiteral("--windows"), QStringLiteral("--dos"), QStringLiteral("--log"),
             QStringLiteral("--preferences")};
  v.run = ImportPredecessor;
  return v;
}

}  // namespace tool
