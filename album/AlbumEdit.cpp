/*
 * Implements the editor's album model on parallel fixed arrays, writes capture JPEGs, and runs
 * one-step scripted edits of a record's album. The scripted edits read the album file, change the
 * entry list, prepare the work folder from the capture folder and commit it. The album file is
 * written only after the folder swap succeeds; a failed swap discards the work folder.
 */
#include "album/AlbumEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "album/MovieFrames.h"

namespace album {

// Does not compare position with Count and always increments Count, so callers keep the lists
// contiguous by adding at Count.
int AlbumEditModel::AddEntry(int position, int kind, const QString& comment, const QString& path,
                             const QString& capture) {
  if (position < 0 || position >= kMaxEntries) return kOutOfRange;
  Kinds[position] = kind;
  Comments[position] = comment;
  Paths[position] = path;
  Captures[position] = capture;
  ++Count;
  return kOk;
}

std::vector<int> AlbumEditModel::AppendFiles(const QStringList& files) {
  std::vector<int> added;
  for (const QString& file : files) {
    const int kind = MediaKindOfFile(file);
    // Once the album is full, any remaining files are skipped as well.
    if (kind == kUnknownKind || Count >= kMaxEntries) continue;
    const int position = Count;
    AddEntry(position, kind, QString(), file, QString());
    added.push_back(position);
  }
  return added;
}

void AlbumEditModel::EmptyPosition(int position) {
  Paths[position].clear();
  Comments[position].clear();
  Captures[position].clear();
  Kinds[position] = kEmpty;
}

// Example: with Count 3 and Current 1, entry 2 moves to slot 1, slot 2 is emptied, and Count
// becomes 2 with Current still 1. With Current 2, slot 2 is emptied and Current becomes 1.
bool AlbumEditModel::DeleteCurrent() {
  if (Count <= 0) return false;
  if (Current >= Count - 1) {
    EmptyPosition(Count - 1);
    if (Current > 0) --Current;
  } else {
    for (int p = Current; p < Count - 1; ++p) {
      Paths[p] = Paths[p + 1];
      Kinds[p] = Kinds[p + 1];
      Comments[p] = Comments[p + 1];
      Captures[p] = Captures[p + 1];
    }
    EmptyPosition(Count - 1);
  }
  --Count;
  return true;
}

std::vector<AlbumEntry> AlbumEditModel::Entries() const {
  std::vector<AlbumEntry> entries;
  for (int p = 0; p < Count; ++p) entries.push_back({Kinds[p], Comments[p], Paths[p], Captures[p]});
  return entries;
}

QImage CaptureImage(const QImage& frame) {
  if (frame.isNull()) return {};
  // The frame is scaled to fit inside the box while keeping its proportions.
  return frame.scaled(kThumbBox.width, kThumbBox.height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool WriteCapture(const QImage& image, const QString& workDir, const QString& name) {
  const QString path = QDir(workDir).filePath(name);
  // The old file is removed first, so a null image or a failed save leaves no stale capture and
  // returns false.
  QFile::remove(path);
  return !image.isNull() && image.save(path, "JPG");
}

QString SaveNewCapture(const QImage& frame, const QString& workDir) {
  const QString name = NextFreeCaptureName(workDir);
  if (name.isEmpty()) return {};
  WriteCapture(CaptureImage(frame), workDir, name);
  return name;
}

namespace {

// Commits the edited entries: work folder into place, then the album file.
int Commit(const QString& logDir, int id, const std::vector<AlbumEntry>& entries) {
  const int rc = CommitWorkFolder(logDir, id);
  if (rc != kCommitted) {
    DiscardWorkFolder(logDir, id);
    return rc;
  }
  return WriteAlbum(id, entries, AlbumFilePath(logDir, id)) ? kOk : kAlbumNotSaved;
}

}  // namespace

int AppendToAlbum(const QString& logDir, int id, const QString& file, const QString& comment) {
  const int kind = MediaKindOfFile(file);
  if (kind == kUnknownKind) return kUnknownKind;
  std::vector<AlbumEntry> entries = ReadAlbum(id, AlbumFilePath(logDir, id));
  if (static_cast<int>(entries.size()) >= kMaxEntries) return kAlbumFull;
  // The comment is cut to the field length, and the path is stored absolute.
  AlbumEntry entry{kind, comment.left(kCommentChars), QFileInfo(file).absoluteFilePath(), QString()};
  QImage frame;
  if (kind == kMovie) {
    frame = FirstMovieFrame(file);
    // An unreadable movie is rejected before any folder is created.
    if (frame.isNull()) return kMovieUnreadable;
  }
  const QString work = PrepareWorkFolder(logDir, id);
  if (kind == kMovie) entry.capture = SaveNewCapture(frame, work);
  entries.push_back(entry);
  return Commit(logDir, id, entries);
}

int RemoveFromAlbum(const QString& logDir, int id, int number) {
  std::vector<AlbumEntry> entries = ReadAlbum(id, AlbumFilePath(logDir, id));
  if (number < 1 || number > static_cast<int>(entries.size())) return kNoEntry;
  entries.erase(entries.begin() + (number - 1));
  // Even a removal copies the existing captures into the work folder so the commit replaces the
  // capture folder with a full set.
  PrepareWorkFolder(logDir, id);
  return Commit(logDir, id, entries);
}

}  // namespace album
