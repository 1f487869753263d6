#pragma once
// An album being edited, without a display: the album editor's four
// parallel lists with their count and current position and the rules of
// Add and Delete; the captures of movie entries; and whole edits of a
// record's album (append one file, remove one entry) as keldoran-tool
// scripts them, through the same work folder and commit as the editor.
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "album/AlbumFiles.h"

namespace album {

class AlbumEditModel {
 public:
  std::array<QString, kMaxEntries> Comments;
  std::array<QString, kMaxEntries> Paths;
  std::array<QString, kMaxEntries> Captures;
  std::array<int, kMaxEntries> Kinds{};
  int Count = 0;
  int Current = 0;

  // Stores the entry at `position` (0-49) and counts it: 0, or -52 with
  // nothing changed.
  int AddEntry(int position, int kind, const QString& comment, const QString& path, const QString& capture);
  // Whether `files` more entries fit into the album.
  bool HasRoomFor(int files) const { return Count + files <= kMaxEntries; }
  // Appends each file of a media kind at the next position (comment and
  // capture empty); files of other kinds are skipped. Returns the positions
  // taken. The caller checked the room first.
  std::vector<int> AppendFiles(const QStringList& files);
  // Deletes the entry at Current: the last one is emptied and Current
  // steps back; otherwise the following entries move down one and Current
  // shows the next. False on an empty album.
  bool DeleteCurrent();
  void EmptyPosition(int position);
  std::vector<AlbumEntry> Entries() const;
};

// The image a movie capture holds: the frame fitted into the 117 x 88
// thumbnail box.
QImage CaptureImage(const QImage& frame);
// Writes `image` as JPEG to `workDir`/`name`, replacing an older file.
bool WriteCapture(const QImage& image, const QString& workDir, const QString& name);
// A new capture: the lowest free "VIDE%04d.JPG" of `workDir`, written from
// `frame`. Empty when all 50 names are taken (nothing is written then).
QString SaveNewCapture(const QImage& frame, const QString& workDir);

// Results of the scripted edits beside those of AlbumFiles.h.
inline constexpr int kAlbumFull = -60;     // 50 entries already (message 1992)
inline constexpr int kNoEntry = -61;       // no entry with that number
inline constexpr int kMovieUnreadable = -62;
inline constexpr int kAlbumNotSaved = -63;  // the captures are in place, the album file could not be written

// Appends `file` to the album of record `id` in `logDir` as the editor's
// Add does: a movie gets its capture from its first frame. The edit is
// committed through the work folder; the album file is written only when
// the commit succeeded. Returns 0, -35 (not a media file), kAlbumFull,
// kMovieUnreadable, or a commit failure (kCommitRefused, kCaptureInTmp,
// kAlbumNotSaved).
int AppendToAlbum(const QString& logDir, int id, const QString& file, const QString& comment);
// Removes entry `number` (from 1) of the album of record `id`; its capture
// file stays, as in the editor. 0, kNoEntry or a commit failure.
int RemoveFromAlbum(const QString& logDir, int id, int number);

}  // namespace album
