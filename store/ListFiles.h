#pragma once
// Reading the article list files of the user configuration folder.
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace lists {

inline constexpr int kEntryWidth = 20;  // width of the diver, buddy and place fields

// "DIVER.LST" / "LOCA.LST": one entry per line, empty lines included, each
// cut to 20 characters. A missing or unreadable file is an empty list.
QStringList ReadPlainList(const QString& path);

// "USERDEF.LST": each line "name,file", split at its first comma; a line
// without a comma is all name with an empty file.
void ReadUserDefList(const QString& path, QStringList& names, QStringList& files);

// The text lines of a file with their line ends removed; the last line
// counts only when it is not empty.
QStringList ReadLines(const QString& path);
// The same, telling a missing file (an empty list) from one that exists
// but cannot be read (nothing).
std::optional<QStringList> TryReadLines(const QString& path);

// Writes `lines` to `path`, each followed by a line feed. False when the
// file could not be written completely.
bool WriteLines(const QString& path, const QStringList& lines);

// Puts the completely written `temp` in the place of `current` through the
// move file `move`: the current file is kept under the move file's name
// until the new one has taken its place, and the current name never stands
// empty. Without a current file, `temp` simply takes its name. False when
// `temp` could not take its place (the current file is then unchanged).
// `fault`, when given, is asked before each step and fails it by answering
// false (tests use it to interrupt a replacement anywhere).
enum class ReplaceStep { KeepOld, PutInPlace, DropOld };
using ReplaceFault = std::function<bool(ReplaceStep)>;
bool ReplaceThroughMoveFile(const QString& current, const QString& temp, const QString& move,
                            const ReplaceFault& fault = {});

// The move file of one list file: its name with the extension ".MOV" in
// the same folder ("DIVER.LST" -> "DIVER.MOV"). Each list has its own, so a
// move file left behind always tells which list it belongs to.
QString MoveFileOf(const QString& list);

// After an interrupted replacement of the list files `currents`: a list
// found only under its own move file's name gets its name back; a move file
// beside its complete list is removed. A shared move file `shared` left by
// an older program ("REGIST.MOV") is removed when it is a copy of one of
// the lists or when no list is missing, and restored only when exactly one
// list is missing and it is a copy of none of the others.
void RecoverMoveFiles(const QStringList& currents, const QString& shared);

}  // namespace lists
