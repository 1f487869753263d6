#pragma once
// The album of the journal record the main window shows, bound to the
// controls of the album strip: position n of the album is shown by the
// panel, thumbnail, comment label, paint box and button numbered n. The
// strip owns the controls; the clips only point at them.
//
// Reading and writing the album file, the media kinds and the thumbnail
// geometry are album/AlbumFiles.h's; this class applies them to controls.
#include <QPixmap>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "album/AlbumFiles.h"

namespace album {
class ThumbnailQueue;
}

class QLabel;
class QObject;
class QPushButton;
class QWidget;

struct CAlbumClip {
  int Kind = album::kEmpty;
  QWidget* Panel = nullptr;     // AlbPanel<n>
  QLabel* Image = nullptr;      // AlbImage<n>
  QLabel* ComLabel = nullptr;   // AlbComLabel<n>
  QWidget* PaintBox = nullptr;  // AlbPaintBox<n>
  QPushButton* Button = nullptr;  // AlbButton<n>
  QString Path;
  QString Capture;
  QString Pending;  // the file whose thumbnail is being made for this position
};

class CAlbumIndex {
 public:
  CAlbumIndex();
  ~CAlbumIndex();
  CAlbumIndex(const CAlbumIndex&) = delete;
  CAlbumIndex& operator=(const CAlbumIndex&) = delete;

  int Count = 0;
  int Mode = 2;  // 1 list of buttons, 2 thumbnails
  int Id = 0;
  QString LogDir;
  std::array<CAlbumClip, album::kMaxEntries> Clips;
  QWidget* FramePanel = nullptr;  // Panel2
  QWidget* ThumbPanel = nullptr;  // AlbThubPanel
  QWidget* ListPanel = nullptr;   // AlbComPanel

  // 0, or -52 when the position is outside 0-49.
  int AttachControls(int position, QWidget* panel, QLabel* image, QLabel* label, QWidget* paintBox,
                     QPushButton* button);
  // Empties every position and hides its controls; Id and LogDir stay.
  void Clear();
  // Shows `entry` at `position` and counts it. 0; -52 position outside
  // 0-49 (nothing changes); -11 picture or movie file missing; -70 movie
  // capture missing. A missing file or capture keeps its entry and shows
  // UNFIND_BITMAP. A thumbnail that must be decoded is placed at once by
  // the picture's proportions and filled in when it is ready (UNFIND_BITMAP
  // if the picture turns out unreadable).
  int SetClip(int position, const album::AlbumEntry& entry);
  // Blocks until every thumbnail being made is shown.
  void WaitForThumbnails();
  // Places `image` for a picture of `picture` size inside the 117 x 88 box.
  static void FitThumbnail(QLabel* image, QSize picture);
  // The position whose controls include `sender`; -11 for none.
  int IndexOfControl(const QObject* sender) const;
  // Moves the content of one position to another, the positions between
  // shifting toward the gap. The panels stay; Count does not change.
  void MoveClip(int from, int to);
  // Shows the five controls of the position; false outside 0-49.
  bool ShowClipControls(int position);
  // The stored form of the position: 0, or -52 outside 0-49.
  int GetClipData(int position, album::AlbumEntry& entry) const;
  // Shows the thumbnails (2) or the buttons (any other mode), sized for
  // the entries, and keeps the mode in the user configuration store.
  void SetDisplayMode(int mode);

  // Positions 0 to Count-1 in their stored form.
  std::vector<album::AlbumEntry> Entries() const;
  // Shows `entries` of record `id` (LogDir and Id set first); the
  // results of SetClip are ignored, as a missing file keeps its entry.
  void Show(int id, const QString& logDir, const std::vector<album::AlbumEntry>& entries);

  // The picture shown for a file that cannot be found, 117 x 88.
  static const QPixmap& UnfindBitmap();

 private:
  // Shows the thumbnail of `path` at position `c`; false when the file
  // cannot be read as a picture.
  bool LoadThumbnail(CAlbumClip& c, const QString& path);
  std::unique_ptr<album::ThumbnailQueue> thumbnails_;
};
