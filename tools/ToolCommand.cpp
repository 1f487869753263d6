#include "tools/ToolCommand.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "platform/db/DbError.h"
#include "tools/ConsoleServices.h"
#include "tools/LogBook.h"

namespace tool {

QString Arguments::Value(const QString& name, const QString& fallback) const {
  const auto it = options.find(name);
  return it == options.end() ? fallback : it->second;
}

QString UsageText(const Verb& verb) {
  return QStringLiteral("usage: keldoran-tool %1\n\n%2").arg(verb.synopsis, verb.help);
}

int Fail(const QString& problem, int code) {
  console::Error(QStringLiteral("keldoran-tool: ") + problem);
  return code;
}

int UsageError(const Verb& verb, const QString& problem) {
  console::Error(QStringLiteral("keldoran-tool: ") + problem);
  std::fputs(UsageText(verb).toUtf8().constData(), stderr);
  return kExitUsage;
}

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

bool EnterProgramFolder(const QString& dir, int& exitCode) {
  if (!QFileInfo(dir).isDir()) {
    exitCode = Fail(QStringLiteral("no log book: the folder %1 does not exist").arg(dir), kExitUsage);
    return false;
  }
  if (!QDir::setCurrent(dir)) {
    exitCode = Fail(QStringLiteral("cannot work in %1").arg(dir), kExitUsage);
    return false;
  }
  return true;
}

std::optional<ReadLogBook> OpenForReading(const Arguments& a, int& exitCode) {
  if (!EnterProgramFolder(a.Value(QStringLiteral("--logbook")), exitCode)) return std::nullopt;
  ReadLogBook book;
  book.folder = logbook::LogBookFolderOf(QDir::currentPath());
  if (!QFileInfo::exists(QDir(book.folder).filePath(QStringLiteral("LOG.DB")))) {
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

}  // namespace tool
