#pragma once
// What every keldoran-tool verb shares: its description (name, usage text,
// options), the parsed arguments, the exit codes, and the steps most verbs
// begin with (entering the program folder, reading the log book).
//
// A verb lives in a file of its own (tools/<Name>Verb.cpp) and hands its
// description to the table in KeldoranTool.cpp through a function declared
// in tools/Verbs.h.
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/os/SingleInstance.h"
#include "store/JournalRecord.h"
#include "tools/ConsoleServices.h"

namespace tool {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Arguments {
  QString command;                      // "dump", or "album list" for a verb in a group
  QStringList positional;               // in the order given
  std::map<QString, QString> options;   // "--logbook" -> DIR
  std::set<QString> flags;              // "--all" when given

  bool Has(const QString& name) const { return options.count(name) != 0 || flags.count(name) != 0; }
  // The option's value, or `fallback` when it was not given.
  QString Value(const QString& name, const QString& fallback = QString()) const;
};

struct Verb {
  QString name;              // "dump"; "album list" for a verb of the group "album"
  QString synopsis;          // "dump --logbook DIR": the usage line without "keldoran-tool "
  QString help;              // what the verb does and what its arguments mean
  QStringList required;      // options that take a value and must be given
  QStringList optional;      // options that take a value and may be given
  QStringList flags;         // options without a value
  int minPositional = 0;
  int maxPositional = 0;
  int (*run)(const Arguments&) = nullptr;
};

// The verb's usage: "usage: keldoran-tool SYNOPSIS", a blank line and its help.
QString UsageText(const Verb& verb);

// Reads the words after the verb's name. Options take the next word as
// value; a flag takes none. nullopt after a usage message on standard
// error; exitCode is then kExitUsage.
std::optional<Arguments> Parse(const Verb& verb, const QStringList& words, int& exitCode);

// "keldoran-tool: problem" on standard error, and `code`.
int Fail(const QString& problem, int code);
// The same, followed by the verb's usage, and kExitUsage.
int UsageError(const Verb& verb, const QString& problem);

// The program folder the installed launcher `keldoran` starts Keldoran in:
// $XDG_DATA_HOME/keldoran when XDG_DATA_HOME is an absolute path, else
// ~/.local/share/keldoran. Verbs use it when --logbook is left out.
QString DefaultProgramFolder();
// --logbook's folder, else the default one.
QString ProgramFolderOption(const Arguments& a);
// Creates the default program folder when it is missing, as the launcher
// does (a new data folder private to the user). False after a message (exit
// code kExitUsage) when it cannot be made.
bool MakeDefaultProgramFolder(int& exitCode);
// The text verbs put beside DIR in their help.
extern const char* const kLogbookHelp;

// The program folder made current, as the program runs in it. False after
// a message (exit code kExitUsage) when `dir` is no folder.
bool EnterProgramFolder(const QString& dir, int& exitCode);

// The log book of the program folder given in --logbook and its journal,
// read only. nullopt after a message when there is no readable journal.
struct ReadLogBook {
  QString folder;
  std::vector<JournalRecord> records;
};
std::optional<ReadLogBook> OpenForReading(const Arguments& a, int& exitCode);

// What a verb that changes the log book holds while it runs: the lock
// Keldoran holds (the program and the tool must not write one log book at
// the same time), and message boxes answered on the console.
class WritingSession {
 public:
  WritingSession();
  ~WritingSession();
  WritingSession(const WritingSession&) = delete;
  WritingSession& operator=(const WritingSession&) = delete;
  // False after a message (exit code kExitUsage) while Keldoran runs.
  bool Lock(int& exitCode);
  console::ConsoleUi& Ui() { return ui_; }

 private:
  os::SingleInstance guard_;
  console::ConsoleUi ui_;
};

// "3,5,12" as record numbers in the order given; nullopt when a part is no
// number from 1 to 9999 or the list is empty.
std::optional<std::vector<int>> ParseIdList(const QString& text);

}  // namespace tool
