#pragma once
// Albums without a display: the media kinds, the names of a record's album
// file and folders, reading and writing an album through the profile
// library, the thumbnail geometry, and the folder steps of committing an
// edit. Used by the main window's strip, the album editor, keldoran-tool and
// every module that reads or rewrites albums (record delete, packages, HTML,
// printing).
//
// An album belongs to the journal record whose ID is `id`; in the log-book
// folder it has
//   VELM%04d.ALB   the album file (through the profile library only)
//   VELM%04d.VID   the capture folder, one "VIDE%04d.JPG" per movie entry
//   VELM%04d.WOK   the work folder, only while the album is being edited
//   TMPDIR         only for the moment of committing an edit
#include <functional>
#include <vector>

#include <QRect>
#include <QString>

namespace album {

inline constexpr int kMaxEntries = 50;
inline constexpr int kCommentChars = 20;
inline constexpr int kPathChars = 259;
inline constexpr int kMaxCaptureNumber = 50;

// Media kinds as stored in the album record.
inline constexpr int kEmpty = 0;
inline constexpr int kPicture = 1;
inline constexpr int kMovie = 2;
// MediaKindOf's answer for an extension an album does not take.
inline constexpr int kUnknownKind = -35;

// Result codes of the album operations.
inline constexpr int kOk = 0;
inline constexpr int kMissingFile = -11;      // picture or movie file missing
inline constexpr int kOutOfRange = -52;       // position outside 0-49
inline constexpr int kMissingCapture = -70;   // movie capture missing

// 1 for ".bmp", ".jpg", ".jpeg"; 2 for ".avi", ".mpg", ".mpeg"; -35 for
// anything else. `extension` includes the dot; case does not matter.
int MediaKindOf(const QString& extension);
// The same for a file name or path (its last suffix).
int MediaKindOfFile(const QString& path);

// One album entry as the album file holds it.
struct AlbumEntry {
  int kind = kEmpty;
  QString comment;  // at most 20 characters
  QString path;     // full path of the media file
  QString capture;  // "VIDE%04d.JPG" for a movie, empty for a picture
  bool operator==(const AlbumEntry&) const = default;
};

// File and folder names of record `id` in `logDir`.
QString AlbumFilePath(const QString& logDir, int id);
QString CaptureFolder(const QString& logDir, int id);
QString WorkFolder(const QString& logDir, int id);
QString TmpFolder(const QString& logDir);
// "VIDE%04d.JPG" of n.
QString CaptureName(int number);
// The capture file of a movie entry inside the record's capture folder.
QString CapturePath(const QString& logDir, int id, const QString& capture);

// Reads the album of record `id`. `albumFile` empty: the library's album
// file of `id` in the current log-book folder; otherwise that file. Entries
// whose record is missing are skipped; at most 50 entries come back.
std::vector<AlbumEntry> ReadAlbum(int id, const QString& albumFile = {});
// Writes the count, then each entry's path and record, in one write of
// the file. Entries that an earlier, longer album left beyond the count
// stay in the file unread. False when the file could not be written (it
// then stays as it was).
bool WriteAlbum(int id, const std::vector<AlbumEntry>& entries, const QString& albumFile = {});

// The box a loaded picture of picW x picH is shown in: the thumbnail box
// 117 x 88 at left 6, or the editor's preview 115 x 86 at left 0. The
// picture keeps its proportions; a narrower one is centred. `top` is the
// image's current top: a wider picture keeps it.
struct FitBox {
  int width;
  int height;
  int left;  // the left edge before centring
};
inline constexpr FitBox kThumbBox{117, 88, 6};
inline constexpr FitBox kPreviewBox{115, 86, 0};
QRect FitPicture(int picW, int picH, int top, const FitBox& box = kThumbBox);

// The strip always leaves room for one more entry: rows of three for
// count + 1 entries.
int StripRows(int count);
// Height of the shown strip area: thumbnails (mode 2) or buttons (else).
int StripHeight(int mode, int count);
// A stored display mode: 1 stays 1, anything else gives thumbnails (2).
inline int DisplayModeFromStore(int stored) { return stored == 1 ? 1 : 2; }

// Moves item `from` to position `to`; the items between shift by one
// toward the gap. Positions outside the list leave it unchanged.
template <class T>
void MoveItem(std::vector<T>& items, int from, int to);

// The copies of the capture folder's "VIDE*.JPG" files in the work folder,
// overwriting older ones; returns the number copied.
int CopyCaptures(const QString& workDir, const QString& captureDir);
// Creates the work folder of record `id` when missing and copies the
// record's captures into it; returns the work folder.
QString PrepareWorkFolder(const QString& logDir, int id);
// The lowest "VIDE%04d.JPG" (1 to 50) that does not exist in `workDir`;
// empty when all 50 exist.
QString NextFreeCaptureName(const QString& workDir);

// The folder operations of a commit, replaceable so tests can make one fail.
struct FolderOps {
  std::function<bool(const QString& from, const QString& to)> rename;
  std::function<bool(const QString& folder)> removeTree;
  static FolderOps Default();
};

// Results of CommitWorkFolder.
inline constexpr int kCommitted = 0;
// The work folder could not take the capture folder's place (or a TMPDIR of
// an interrupted commit is in the way); the captures are back in their
// folder (or were never moved), the work folder is kept.
inline constexpr int kCommitRefused = -1;
// As above, but the captures could not be moved back: they are in TMPDIR.
inline constexpr int kCaptureInTmp = -2;

// Puts the work folder of record `id` in the place of its capture folder.
// The old captures are moved aside to TMPDIR first and removed only once
// the work folder is in place; if that fails they are moved back.
int CommitWorkFolder(const QString& logDir, int id, const FolderOps& ops = FolderOps::Default());
// Removes the work folder of record `id` (an edit cancelled).
void DiscardWorkFolder(const QString& logDir, int id);

// --- template definitions

template <class T>
void MoveItem(std::vector<T>& items, int from, int to) {
  const int n = static_cast<int>(items.size());
  if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
  T kept = std::move(items[from]);
  if (from > to) {
    for (int p = from; p > to; --p) items[p] = std::move(items[p - 1]);
  } else {
    for (int p = from; p < to; ++p) items[p] = std::move(items[p + 1]);
  }
  items[to] = std::move(kept);
}

}  // namespace album
