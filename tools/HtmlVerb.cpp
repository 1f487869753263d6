// keldoran-tool html: the HTML page of chosen records, as the HTML dialog's
// Save writes it.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <exception>

#include "html/SelectionPage.h"
#include "platform/db/DbError.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tools/ChosenRecords.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

// "none", "#RRGGBB" or a picture file.
bool ParseBackground(const QString& text, html::PageSettings& s) {
  // An empty value, which is what an absent --background gives here, and "none" both mean no
  // background.
  if (text.isEmpty() || text == QStringLiteral("none")) {
    s.background = html::Background::None;
    return true;
  }
  if (text.startsWith(u'#')) {
    // QColor::fromString also accepts other forms, such as "#RGB" or "#AARRGGBB"; the length check
    // below keeps only the seven-character "#RRGGBB" form.
    const QColor color = QColor::fromString(text);
    if (text.size() != 7 || !color.isValid()) return false;
    s.background = html::Background::Color;
    // rgb() carries alpha in its top byte; the mask keeps the 24-bit colour, so "#1A2B3C" is
    // stored as 0x1A2B3C.
    s.color = static_cast<unsigned>(color.rgb()) & 0xFFFFFFu;
    return true;
  }
  // Any other text is taken as a picture path without checking that it exists.
  s.background = html::Background::Picture;
  s.backPicture = QFileInfo(text).absoluteFilePath();
  return true;
}

int Html(const Arguments& a) {
  // ParseIdList gives an empty optional when it refuses the list.
  const auto ids = ParseIdList(a.Value(QStringLiteral("--ids")));
  if (!ids) return Fail(QStringLiteral("--ids takes record numbers from 1 to 9999, as 3,5"), kExitUsage);
  html::PageSettings settings;
  if (!ParseBackground(a.Value(QStringLiteral("--background")), settings)) {
    return Fail(QStringLiteral("--background takes none, #RRGGBB or a picture file"), kExitUsage);
  }
  bool journal = a.Has(QStringLiteral("--journal"));
  bool graph = a.Has(QStringLiteral("--graph"));
  bool album = a.Has(QStringLiteral("--album"));
  // With no part flag, all three parts are written; "--graph" alone writes only the graph.
  if (!journal && !graph && !album) journal = graph = album = true;
  // Paths given on the command line are taken from where the tool started.
  const QString out = QFileInfo(a.Value(QStringLiteral("--out"))).absoluteFilePath();
  // The folder holding the output must already exist; the file itself need not.
  if (!QFileInfo(QFileInfo(out).absolutePath()).isDir()) {
    return Fail(QStringLiteral("the folder of %1 does not exist").arg(out), kExitUsage);
  }

  // OpenedLogBook and CopyChosenRecords set exitCode when they refuse, so returning it passes
  // their own code on.
  int exitCode = kExitDone;
  try {
    OpenedLogBook logBook(ProgramFolderOption(a), exitCode);
    if (!logBook.Ok()) return exitCode;
    TVelmDataModule& dm = logBook.Dm();
    // The page is built from the chosen records copied into TmpLogTable; the first of them is read
    // for the default title of a single record.
    if (!CopyChosenRecords(dm, *ids, exitCode)) return exitCode;
    dm.TmpLogTable.First();
    const JournalRecord first = journal::ReadRecord(dm.TmpLogTable);

    html::SelectionGraphs graphs;
    if (graph) {
      const int unit = html::SelectionUnit(dm.TmpLogTable, dm.DepthUnitMode);
      graphs = html::PrepareSelectionGraphs(dm, dm.TmpLogTable, unit);
      // A selection without profile data drops the graph part with a warning instead of failing.
      // If only the graph was asked for, no layout may be left, and the check below ends the run.
      if (graphs.result == store::kNoProfile) {
        console::Error(QStringLiteral("keldoran-tool: no chosen record has profile data; the page has no graph"));
        graph = false;
      }
    }
    // The layouts offered depend on the parts left and on whether more than one record is chosen;
    // the first one is the default.
    const std::vector<int> offered = html::LayoutsFor(journal, graph, album, ids->size() > 1);
    if (offered.empty()) return Fail(QStringLiteral("nothing is left to write"), kExitFailed);
    settings.templateCode = offered.front();
    if (a.Has(QStringLiteral("--layout"))) {
      // A --layout value is accepted only if it is in the offered list; otherwise the refusal
      // lists the offered codes.
      const int code = a.Value(QStringLiteral("--layout")).toInt();
      if (std::find(offered.begin(), offered.end(), code) == offered.end()) {
        QStringList codes;
        for (int c : offered) codes << QString::number(c);
        return Fail(QStringLiteral("layout %1 is not one of the layouts for these parts and records: %2")
                        .arg(a.Value(QStringLiteral("--layout")), codes.join(QStringLiteral(", "))),
                    kExitUsage);
      }
      settings.templateCode = code;
    }
    settings.title = a.Value(QStringLiteral("--title"), ids->size() == 1
                                                              ? html::MakeRecordTitle(first)
                                                              : QStringLiteral("DIVING LOG"));

    const html::PageResult result = html::WriteSelectionPage(dm, settings, graphs, out);
    // The work folder is removed and the tables closed whatever the page result was, before any
    // failure is reported.
    QDir(html::HtmlWorkFolder(dm)).removeRecursively();
    dm.CloseGraphTables();
    dm.TmpLogTable.Close();
    // Skipped files are only warnings: the page still counts as written.
    for (const QString& skipped : result.skipped) {
      console::Error(QStringLiteral("keldoran-tool: left out, cannot be copied: %1").arg(skipped));
    }
    if (!result.written) return Fail(QStringLiteral("cannot write %1").arg(out), kExitFailed);
  } catch (const db::DbError& e) {
    return Fail(QStringLiteral("the journal cannot be read: %1").arg(e.Message()), kExitFailed);
  } catch (const std::exception& e) {
    return Fail(QString::fromLocal8Bit(e.what()), kExitFailed);
  }
  return kExitDone;
}

}  // namespace

// Builds the verb's description; run points at Html, which reads exactly the options named in
// required, optional and flags.
Verb HtmlVerb() {
  Verb v;
  v.name = QStringLiteral("html");
  v.synopsis = QStringLiteral(
      "html [--logbook DIR] --ids 3,5 [--journal] [--graph] [--album] [--layout CODE] [--title TEXT] "
      "[--background none|#RRGGBB|PICTURE] --out FILE.htm");
  v.help = QStringLiteral(
      "Writes the HTML page of the records --ids (in that order, at most 8) as the\n"
      "HTML dialog's Save does: the page FILE.htm with its graph images and album\n"
      "pictures copied beside it.\n"
      "\n"
      "  --journal --graph --album  the parts to write; none given: all three\n"
      "  --layout CODE   101-109 for one record, 201-212 for several; default the\n"
      "                  first layout offered for the parts\n"
      "  --title TEXT    default: the record's title line, or DIVING LOG\n"
      "  --background    none (default), a colour #RRGGBB or a picture file\n"
      "\n"
      "\n"
      "%1"
      "\n"
      "Exit codes: 0 written, 1 refused or failed, 2 bad arguments or no log book.\n").arg(QLatin1String(kLogbookHelp));
  v.required = {QStringLiteral("--ids"), QStringLiteral("--out")};
  v.optional = {QStringLiteral("--logbook"), QStringLiteral("--layout"), QStringLiteral("--title"), QStringLiteral("--background")};
  v.flags = {QStringLiteral("--journal"), QStringLiteral("--graph"), QStringLiteral("--album")};
  v.run = Html;
  return v;
}

}  // namespace tool
