// keldoran-tool print: the report of chosen records as the print dialog
// prints it, into a PDF file.
#include <QFileInfo>
#include <algorithm>
#include <exception>

#include "platform/db/DbError.h"
#include "print/PrintJob.h"
#include "store/Dataunit.h"
#include "tools/ChosenRecords.h"
#include "tools/Verbs.h"

namespace tool {
namespace {

// The parts a layout prints, as the dialog's check boxes offer it.
struct LayoutParts {
  bool journal = false, graph = false, album = false;
};
// Tries the seven non-empty part combinations as a 3-bit key (4 journal, 2 graph, 1 album; key 5
// is journal and album) and returns the first whose layout list for `several` holds `code`, so a
// code offered by more than one combination maps to the lowest key. Returns nullopt when no
// combination offers the code.
std::optional<LayoutParts> PartsOf(int code, bool several) {
  for (int key = 1; key < 8; ++key) {
    const LayoutParts parts{(key & 4) != 0, (key & 2) != 0, (key & 1) != 0};
    const auto codes = print::PrintLayoutsFor(parts.journal, parts.graph, parts.album, several);
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) return parts;
  }
  return std::nullopt;
}

// Checks --ids, --paper, the --layout number and the PDF's folder as usage errors before any
// layout rule is applied and before the log book is opened.
int Print(const Arguments& a) {
  const auto ids = ParseIdList(a.Value(QStringLiteral("--ids")));
  if (!ids) return Fail(QStringLiteral("--ids takes record numbers from 1 to 9999, as 3,5"), kExitUsage);
  const auto paper = print::PaperFromName(a.Value(QStringLiteral("--paper")));
  if (!paper) return Fail(QStringLiteral("--paper takes A4, B5, A5 or Letter"), kExitUsage);
  bool number = false;
  const int code = a.Value(QStringLiteral("--layout")).toInt(&number);
  if (!number) return Fail(QStringLiteral("--layout takes a layout code, 101-109 or 201-212"), kExitUsage);
  const bool landscape = a.Has(QStringLiteral("--landscape"));
  // A relative --pdf is resolved against the current folder now, before the log book is opened.
  const QString out = QFileInfo(a.Value(QStringLiteral("--pdf"))).absoluteFilePath();
  if (!QFileInfo(QFileInfo(out).absolutePath()).isDir()) {
    return Fail(QStringLiteral("the folder of %1 does not exist").arg(out), kExitUsage);
  }

  // What the dialog does not offer.
  const bool several = ids->size() > 1;
  // The layout lists consulted depend on the record count, so the same code can be accepted for
  // "3,5" and refused for "3".
  const auto parts = PartsOf(code, several);
  if (!parts) {
    QStringList codes;
    // Gathers the codes of all seven combinations for the message; sorting them as text orders
    // three-digit codes as numbers.
    for (int key = 7; key >= 1; --key) {
      for (int c : print::PrintLayoutsFor(key & 4, key & 2, key & 1, several)) codes << QString::number(c);
    }
    codes.sort();
    return Fail(QStringLiteral("layout %1 is not one of the layouts for %2: %3")
                    .arg(code)
                    .arg(several ? QStringLiteral("several records") : QStringLiteral("one record"))
                    .arg(codes.join(QStringLiteral(", "))),
                kExitFailed);
  }
  // Landscape is refused for B5 and A5 before any record is read.
  if (landscape && *paper != print::Paper::A4 && *paper != print::Paper::Letter) {
    return Fail(QStringLiteral("%1 prints upright only; landscape is for A4 and Letter")
                    .arg(print::PaperName(*paper)),
                kExitFailed);
  }

  // OpenedLogBook and CopyChosenRecords set exitCode when they fail, and it is returned unchanged.
  int exitCode = kExitDone;
  try {
    OpenedLogBook logBook(ProgramFolderOption(a), exitCode);
    if (!logBook.Ok()) return exitCode;
    TVelmDataModule& dm = logBook.Dm();
    if (!CopyChosenRecords(dm, *ids, exitCode)) return exitCode;

    html::SelectionGraphs graphs;
    // Graph data is prepared only for a layout that prints a graph; otherwise the
    // default-constructed graphs are passed to the job.
    if (parts->graph) {
      const int unit = html::SelectionUnit(dm.TmpLogTable, dm.DepthUnitMode);
      graphs = html::PrepareSelectionGraphs(dm, dm.TmpLogTable, unit);
      // The temporary tables are closed before refusing, as on every other return after the
      // records were copied.
      if (graphs.result == store::kNoProfile) {
        dm.CloseGraphTables();
        dm.TmpLogTable.Close();
        return Fail(QStringLiteral("layout %1 prints a graph, but no chosen record has profile data").arg(code),
                    kExitFailed);
      }
    }
    bool written = false;
    {
      print::PrintJob job(dm, graphs);
      print::PrintChoice choice;
      choice.templateCode = code;
      choice.journal = parts->journal;
      choice.graph = parts->graph;
      choice.album = parts->album;
      choice.paper = *paper;
      choice.landscape = landscape;
      job.PrepareReport(choice);
      // WritePdf's result is kept so the tables are closed before a write failure is reported.
      written = report::WritePdf(job.Pages(), job.Page(), out);
    }
    dm.CloseGraphTables();
    dm.TmpLogTable.Close();
    if (!written) return Fail(QStringLiteral("cannot write %1").arg(out), kExitFailed);
  } catch (const db::DbError& e) {
    return Fail(QStringLiteral("the journal cannot be read: %1").arg(e.Message()), kExitFailed);
  } catch (const std::exception& e) {
    return Fail(QString::fromLocal8Bit(e.what()), kExitFailed);
  }
  return kExitDone;
}

}  // namespace

Verb PrintVerb() {
  Verb v;
  v.name = QStringLiteral("print");
  v.synopsis = QStringLiteral(
      "print [--logbook DIR] --ids 3,5 --layout CODE --paper A4|B5|A5|Letter [--landscape] --pdf FILE.pdf");
  v.help = QStringLiteral(
      "Writes the printed report of the records --ids (in that order, at most 8)\n"
      "as the print dialog prints it, into the PDF file FILE.pdf: pages of the\n"
      "paper's size, texts as text, graphs and album pictures as images.\n"
      "\n"
      "  --layout CODE   what prints and where: 101-109 for one record, 201-212\n"
      "                  for several (202 and 209 are page layouts only)\n"
      "  --paper         A4, B5 (182 x 257 mm), A5 or Letter\n"
      "  --landscape     A4 and Letter only: two columns on the turned sheet\n"
      "\n"
      "%1"
      "\n"
      "Exit codes: 0 written, 1 refused or failed, 2 bad arguments or no log book.\n")
               .arg(QLatin1String(kLogbookHelp));
  v.required = {QStringLiteral("--ids"), QStringLiteral("--layout"), QStringLiteral("--paper"), QStringLiteral("--pdf")};
  v.optional = {QStringLiteral("--logbook")};
  v.flags = {QStringLiteral("--landscape")};
  v.run = Print;
  return v;
}

}  // namespace tool
