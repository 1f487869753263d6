/*
 * Reads and writes plain-text list files through the ANSI codec, and replaces a list so that its
 * name always holds a complete file. WriteLines writes new content through QSaveFile.
 * ReplaceThroughMoveFile swaps a finished temporary in while the old list waits under its move
 * file. RecoverMoveFiles puts such copies back or drops them.
 */
#include "store/ListFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

#include "platform/os/Codec.h"
#include "platform/os/SaveFile.h"

namespace lists {

QStringList ReadLines(const QString& path) { return TryReadLines(path).value_or(QStringList()); }

std::optional<QStringList> TryReadLines(const QString& path) {
  QStringList lines;
  QFile file(path);
  // A missing file gives an empty list, while a file that cannot be opened or read gives nullopt.
  if (!file.exists()) return lines;
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray all = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  qsizetype start = 0;
  // Splits at each line feed and strips trailing CR and LF characters. A final line feed ends the
  // loop without adding an empty line, so "a\r\n\nb\n" gives "a", "", "b".
  while (start < all.size()) {
    qsizetype end = all.indexOf('\n', start);
    const bool last = end < 0;
    if (last) end = all.size();
    qsizetype stop = end;
    while (stop > start && (all[stop - 1] == '\r' || all[stop - 1] == '\n')) --stop;
    lines << os::FromAnsi(all.constData() + start, stop - start);
    start = end + 1;
  }
  return lines;
}

QStringList ReadPlainList(const QString& path) {
  QStringList entries = ReadLines(path);
  for (QString& e : entries) e = os::CutToWidth(e, kEntryWidth);
  return entries;
}

void ReadUserDefList(const QString& path, QStringList& names, QStringList& files) {
  for (const QString& line : ReadLines(path)) {
    // Splits at the first comma only, so "Name,a,b" gives the name "Name" and the file "a,b".
    const qsizetype comma = line.indexOf(u',');
    names << (comma < 0 ? line : line.left(comma));
    files << (comma < 0 ? QString() : line.mid(comma + 1));
  }
}

bool WriteLines(const QString& path, const QStringList& lines) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !os::FileStep(os::FileOp::Write)) return false;
  for (const QString& line : lines) {
    const QByteArray bytes = os::ToAnsi(line) + '\n';
    if (file.write(bytes) != bytes.size()) {
      // Discarding the unfinished save leaves the existing file at path as it was.
      file.cancelWriting();
      return false;
    }
  }
  return os::CommitComplete(file);
}

bool ReplaceThroughMoveFile(const QString& current, const QString& temp, const QString& move,
                            const ReplaceFault& fault) {
  const auto step = [&fault](ReplaceStep s) { return !fault || fault(s); };
  // QFile::copy does not overwrite, so a stale move file would make the keep step fail.
  QFile::remove(move);
  if (QFileInfo::exists(current) &&
      (!step(ReplaceStep::KeepOld) || !os::FileStep(os::FileOp::Write) ||
       !QFile::copy(current, move))) {
    return false;
  }
  // rename() puts the new file in place in one step: the current name is
  // never without a complete list.
  if (!step(ReplaceStep::PutInPlace) || !os::ReplaceFile(temp, current)) {
    // The current list is still in place, so its spare copy goes.
    QFile::remove(move);
    return false;
  }
  // A move file left behind is only a spare copy of the old list.
  if (step(ReplaceStep::DropOld)) QFile::remove(move);
  return true;
}

QString MoveFileOf(const QString& list) {
  const QFileInfo info(list);
  // "DIVER.LST" becomes "DIVER.MOV" in the same folder.
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".MOV"));
}

namespace {

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void RecoverMoveFiles(const QStringList& currents, const QString& shared) {
  for (const QString& current : currents) {
    const QString move = MoveFileOf(current);
    if (!QFileInfo::exists(move)) continue;
    // A list still under its own name makes the copy spare, and a missing list gets the copy back.
    if (QFileInfo::exists(current)) QFile::remove(move);
    else QFile::rename(move, current);
  }
  if (!QFileInfo::exists(shared)) return;
  const QByteArray moved = Contents(shared);
  QStringList missing;
  for (const QString& c : currents) {
    if (!QFileInfo::exists(c)) {
      missing << c;
    } else if (Contents(c) == moved) {
      QFile::remove(shared);  // a copy of a list that is still there
      return;
    }
  }
  // With several lists missing, there is no telling whose copy it is, so it stays as it is.
  if (missing.isEmpty()) QFile::remove(shared);
  else if (missing.size() == 1) QFile::rename(shared, missing.first());
}

}  // namespace lists
