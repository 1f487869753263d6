/*
 * Gives the verbs their shared command-line and log-book plumbing. Parse checks a verb's words
 * against its declared options, flags and positional counts, and Fail and UsageError print to
 * standard error and return the exit code to use. The folder helpers pick --logbook or the XDG
 * default, create it and make it the current folder. OpenForReading then finds and reads the
 * journal, while WritingSession and ChangeLogBook take the single-instance lock and the console UI
 * for a change. For a change the order is: enter the folder, lock, create the data module, work,
 * destroy the module.
 */
#include "tools/ToolCommand.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>

#include "platform/db/DbError.h"
#include "store/Dataunit.h"
#include "platform/db/Table.h"
#include "tools/ConsoleServices.h"
#include "tools/LogBook.h"

namespace tool {

// Returns `fallback` only when the option is absent; Parse never stores an empty value.
QString Arguments::Value(const QString& name, const QString& fallback) const {
  const auto it = options.find(name);
  return it == options.end() ? fallback : it->second;
}

QString UsageText(const Verb& verb) {
  return QStringLiteral("usage: keldoran-tool %1\n\n%2").arg(verb.synopsis, verb.help);
}

// Returns `code` unchanged so callers can write `return Fail(...)`.
int Fail(const QString& problem, int code) {
  console::Error(QStringLiteral("keldoran-tool: ") + problem);
  return code;
}

// Prints the problem, then the whole usage text, both on standard error.
int UsageError(const Verb& verb, const QString& problem) {
  console::Error(QStringLiteral("keldoran-tool: ") + problem);
  std::fputs(UsageText(verb).toUtf8().constData(), stderr);
  return kExitUsage;
}

// A word not starting with "--" is positional, including "-x" and "-". A flag takes no value, and
// every other known option takes the next word, even one starting with "--": "--pdf --landscape"
// stores "--landscape" as the file. A repeated option keeps its last value. Checks run in this
// order: unknown option, missing value, positional count, required options.
std::optional<Arguments> Parse(const Verb& verb, const QStringList& words, int& exitCode) {
  Arguments a;
  a.command = verb.name;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString& word = words[i];
    if (!word.startsWith(QStringLiteral("--"))) {
      a.positional << word;
      continue;
    }
    if (verb.flags.contains(word)) {
      a.flags.insert(word);
      continue;
    }
    if (!verb.required.contains(word) && !verb.optional.contains(word)) {
      exitCode = UsageError(verb, QStringLiteral("%1 takes no option %2").arg(verb.name, word));
      return std::nullopt;
    }
    if (i + 1 >= words.size() || words[i + 1].isEmpty()) {
      exitCode = UsageError(verb, QStringLiteral("%1 needs a value").arg(word));
      return std::nullopt;
    }
    a.options[word] = words[++i];
  }
  const int count = static_cast<int>(a.positional.size());
  if (count < verb.minPositional || count > verb.maxPositional) {
    // Writes "1" when the counts are equal and "1 to 2" otherwise.
    const QString wanted = verb.minPositional == verb.maxPositional
                               ? QString::number(verb.minPositional)
                               : QStringLiteral("%1 to %2").arg(verb.minPositional).arg(verb.maxPositional);
    exitCode = UsageError(
        verb, QStringLiteral("%1 takes %2 argument(s), not %3").arg(verb.name, wanted).arg(count));
    return std::nullopt;
  }
  for (const QString& name : verb.required) {
    if (!a.options.count(name)) {
      exitCode = UsageError(verb, QStringLiteral("%1 needs %2").arg(verb.name, name));
      return std::nullopt;
    }
  }
  return a;
}

QString DefaultProgramFolder() {
  // An empty XDG_DATA_HOME is not an absolute path either, so it also falls back to
  // ~/.local/share.
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and ignored, as by the launcher.
  if (!QDir::isAbsolutePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
  // cleanPath drops a doubled separator, so XDG_DATA_HOME=/data/ gives /data/keldoran.
  return QDir::cleanPath(data + QStringLiteral("/keldoran"));
}

QString ProgramFolderOption(const Arguments& a) {
  return a.Value(QStringLiteral("--logbook"), DefaultProgramFolder());
}

const char* const kLogbookHelp =
    "  DIR      the program folder Keldoran runs in; without --logbook the one\n"
    "           the launcher keldoran uses, $XDG_DATA_HOME/keldoran, by default\n"
    "           ~/.local/share/keldoran\n";

// Sets owner-only permissions on the data folder only when this call created it; an existing data
// folder keeps its permissions. mkpath succeeds for a folder that already exists.
bool MakeDefaultProgramFolder(int& exitCode) {
  const QString folder = DefaultProgramFolder();
  const QString data = QFileInfo(folder).path();
  if (!QFileInfo(data).isDir() && QDir().mkpath(data)) {
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  if (!QDir().mkpath(folder)) {
    exitCode = Fail(QStringLiteral("cannot create the folder %1").arg(folder), kExitUsage);
    return false;
  }
  return true;
}

bool EnterProgramFolder(const QString& dir, int& exitCode) {
  if (!QFileInfo(dir).isDir()) {
    exitCode = Fail(QStringLiteral("no log book: the folder %1 does not exist").arg(dir), kExitUsage);
    return false;
  }
  // Changes the process's current folder, so later relative paths, and
  // LogBookFolderOf(QDir::currentPath()), resolve against the program folder.
  if (!QDir::setCurrent(dir)) {
    exitCode = Fail(QStringLiteral("cannot work in %1").arg(dir), kExitUsage);
    return false;
  }
  return true;
}

// A missing LOG.DB and a journal that cannot be read are both usage exits, so a verb that only
// reads returns exit code 2 for either.
std::optional<ReadLogBook> OpenForReading(const Arguments& a, int& exitCode) {
  if (!EnterProgramFolder(ProgramFolderOption(a), exitCode)) return std::nullopt;
  ReadLogBook book;
  book.folder = logbook::LogBookFolderOf(QDir::currentPath());
  // The journal is found as the program finds it, whatever its letter case.
  db::Table journal;
  journal.SetDatabaseName(book.folder);
  journal.SetTableName(QStringLiteral("LOG.DB"));
  if (!journal.Exists()) {
    exitCode = Fail(QStringLiteral("no log book: %1 holds no journal LOG.DB")
                        .arg(QDir::toNativeSeparators(book.folder)),
                    kExitUsage);
    return std::nullopt;
  }
  try {
    book.records = logbook::ReadJournal(book.folder);
  } catch (const db::DbError& e) {
    exitCode = Fail(QStringLiteral("the journal cannot be read: %1").arg(e.Message()), kExitUsage);
    return std::nullopt;
  }
  return book;
}

// Parts may carry spaces (" 3, 5" gives {3,5}), and order and repeats are kept. An empty text, an
// empty part as in "3,,5", or a number outside 1 to 9999 gives nullopt.
std::optional<std::vector<int>> ParseIdList(const QString& text) {
  std::vector<int> ids;
  for (const QString& part : text.split(u',')) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (!ok || id < 1 || id > 9999) return std::nullopt;
    ids.push_back(id);
  }
  if (ids.empty()) return std::nullopt;
  return ids;
}

// The console UI is installed for exactly the session's lifetime and removed by the destructor.
WritingSession::WritingSession() : guard_(QStringLiteral("KELDORANGRAPH")) { os::SetUi(&ui_); }

WritingSession::~WritingSession() { os::SetUi(nullptr); }

// A lock held by another process is a usage exit (2), while a lock file that cannot be created is
// exit code 1.
bool WritingSession::Lock(int& exitCode) {
  switch (guard_.Lock()) {
    case os::LockState::Held:
      return true;
    case os::LockState::InUse:
      exitCode = Fail(QStringLiteral("Keldoran is running with the Windows folder %1; close it first")
                          .arg(os::WindowsFolder()),
                      kExitUsage);
      return false;
    case os::LockState::Failed:
      // No running Keldoran: a folder the lock file cannot be made in.
      exitCode = Fail(QStringLiteral("the lock file %1 cannot be created: %2")
                          .arg(QDir::toNativeSeparators(guard_.LockFilePath()), guard_.FailureText()),
                      kExitFailed);
      return false;
  }
  // Reached only for a LockState outside the three cases, which is treated as not locked.
  return false;
}

// Does the same as RecordVerbs' WithLogBook, but locks through WritingSession, with its three lock
// states, and gives `work` only the module.
int ChangeLogBook(const Arguments& a, const std::function<int(TVelmDataModule&)>& work) {
  int exitCode = kExitDone;
  if (!EnterProgramFolder(ProgramFolderOption(a), exitCode)) return exitCode;
  WritingSession session;
  if (!session.Lock(exitCode)) return exitCode;
  try {
    TVelmDataModule dm;
    if (dm.VelmDataModuleCreate() != 0 || session.Ui().Failed()) {
      return Fail(QStringLiteral("the log book could not be opened (see above)"), kExitFailed);
    }
    if (!dm.EnsureProgramFolderSpace()) return kExitFailed;
    exitCode = work(dm);
    // Skipped when `work` throws; the exception is then reported and the module is not closed
    // here.
    dm.VelmDataModuleDestroy();
  } catch (const db::DbError& e) {
    return Fail(QStringLiteral("the journal cannot be changed: %1").arg(e.Message()), kExitFailed);
  } catch (const std::exception& e) {
    return Fail(QString::fromLocal8Bit(e.what()), kExitFailed);
  }
  return exitCode;
}

}  // namespace tool
