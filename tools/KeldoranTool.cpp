// keldoran-tool: a log book without a display, through the program's own
// code. Each verb lives in a file of its own (tools/<Name>Verb.cpp) and is
// listed once in Verbs() below; `keldoran-tool VERB --help` prints its usage.
//
// DIR, where a verb takes --logbook, is the program folder Keldoran runs in
// (without the option, the one the launcher keldoran uses);
// KELDORAN.INI is read from the Windows folder ($KELDORAN_WINDIR, else the
// per-user configuration folder) and names the log-book folder, as for the
// program.
//
// Exit codes: 0 done (check: consistent), 1 the work failed (check:
// mismatches found), 2 bad arguments or nothing to work on.
#include <QGuiApplication>
#include <cstdio>

#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"

namespace {

using tool::Verb;

const std::vector<Verb>& Verbs() {
  static const std::vector<Verb> verbs{
      tool::DecodeVerb(),
      tool::ReceiveVerb(),
      tool::DumpVerb(),
      tool::CheckVerb(),
      tool::HtmlVerb(),
      tool::DeleteVerb(),
      tool::ImportPackageVerb(),
      tool::SearchVerb(),
      tool::PrintVerb(),
      tool::AlbumListVerb(), tool::AlbumAddVerb(), tool::AlbumRemoveVerb(),
      tool::PortVerb(),
      tool::UddfVerb(),
      tool::ImportUddfVerb(),
      tool::ExportVerb(),
      tool::ImportPredecessorVerb(),
  };
  return verbs;
}

// The group of "album list" is "album"; a plain verb is its own group.
QString GroupOf(const Verb& verb) { return verb.name.section(u' ', 0, 0); }

// "usage: keldoran-tool ..." for every verb whose group is `group` (all
// verbs for an empty group), then, for a single verb, its help.
QString UsageOf(const QString& group) {
  QString lines;
  std::vector<const Verb*> chosen;
  for (const Verb& v : Verbs()) {
    if (group.isEmpty() || GroupOf(v) == group) chosen.push_back(&v);
  }
  if (chosen.size() == 1 && !group.isEmpty()) return tool::UsageText(*chosen.front());
  for (const Verb* v : chosen) {
    lines += (lines.isEmpty() ? QStringLiteral("usage: keldoran-tool ") : QStringLiteral("       keldoran-tool ")) +
             v->synopsis + u'\n';
  }
  lines += QStringLiteral(
      "\n"
      "keldoran-tool VERB --help tells what a verb does and what its arguments mean.\n"
      "DIR, where a verb takes --logbook, is the program folder Keldoran runs in;\n"
      "without --logbook, the one the launcher keldoran uses, ~/.local/share/keldoran.\n"
      "\n"
      "Exit codes: 0 done (check: consistent), 1 failed (check: mismatches),\n"
      "2 bad arguments or no log book.\n");
  return lines;
}

int UsageFailure(const QString& problem, const QString& group = QString()) {
  console::Error(QStringLiteral("keldoran-tool: ") + problem);
  std::fputs(UsageOf(group).toUtf8().constData(), stderr);
  return tool::kExitUsage;
}

bool IsHelp(const QString& word) {
  return word == QStringLiteral("--help") || word == QStringLiteral("-h") || word == QStringLiteral("help");
}

// Qt's own diagnostics are not for the user of a console tool.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) console::Error(message);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietQt);
  // Graph images and pages are drawn without a window: no display is used.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  const QString first = args.value(1);
  if (IsHelp(first)) {
    std::fputs(UsageOf(QString()).toUtf8().constData(), stdout);
    return tool::kExitDone;
  }
  if (first.isEmpty()) return UsageFailure(QStringLiteral("no command given"));

  // A verb of a group is named by two words ("album list").
  const Verb* verb = nullptr;
  bool isGroup = false;
  for (const Verb& v : Verbs()) {
    if (GroupOf(v) != first) continue;
    if (v.name == first) verb = &v;
    else if (v.name == first + u' ' + args.value(2)) verb = &v;
    else isGroup = true;
  }
  if (!verb) {
    if (!isGroup) return UsageFailure(QStringLiteral("unknown command %1").arg(first));
    if (IsHelp(args.value(2))) {
      std::fputs(UsageOf(first).toUtf8().constData(), stdout);
      return tool::kExitDone;
    }
    return UsageFailure(args.value(2).isEmpty()
                            ? QStringLiteral("%1 needs one of its verbs").arg(first)
                            : QStringLiteral("unknown command %1 %2").arg(first, args.value(2)),
                        first);
  }
  const QStringList words = args.mid(1 + static_cast<qsizetype>(verb->name.count(u' ')) + 1);
  if (words.contains(QStringLiteral("--help")) || words.contains(QStringLiteral("-h"))) {
    std::fputs(tool::UsageText(*verb).toUtf8().constData(), stdout);
    return tool::kExitDone;
  }
  int exitCode = tool::kExitUsage;
  const auto parsed = tool::Parse(*verb, words, exitCode);
  if (!parsed) return exitCode;
  return verb->run(*parsed);
}
