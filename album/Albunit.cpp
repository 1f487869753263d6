/*
 * Shows an album's entries in the strip's controls and keeps each position's path, capture and
 * kind beside them. SetClip fills one position and gets its thumbnail from the shared cache, from
 * a quick embedded thumbnail, from a decode on the spot, or from the background ThumbnailQueue. In
 * the last case the label is sized at once from the picture header, and the position waits with
 * Pending set to the path. The queue's callback fills every position still waiting for that path.
 * Show clears the strip and fills positions in order; MoveClip rearranges them; Entries and
 * GetClipData read them back in stored form.
 */
#include "album/Albunit.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "album/ThumbnailQueue.h"
#include "album/Thumbnails.h"
#include "profile_library/velm.h"
#include "resources/Pictures.h"

namespace {

constexpr QSize kBox(album::kThumbBox.width, album::kThumbBox.height);
// The label's geometry before any fitting; Clear restores it because FitThumbnail moves and
// resizes the label.
constexpr QRect kImageRect(6, 6, 117, 88);

// What MoveClip carries from one position to another.
struct ClipContent {
  QString path;
  QString capture;
  // Carried along so a thumbnail still being made lands at the position the entry moved to, since
  // the queue's callback matches Pending by path.
  QString pending;
  int kind = 0;
  // The shown pixmap and its fitted geometry move too, so no thumbnail has to be loaded again.
  QPixmap picture;
  QRect geometry;
  QString comment;
  QString buttonCaption;
  QString buttonHint;
  QString boxHint;
};

ClipContent Take(const CAlbumClip& c) {
  return {c.Path,
          c.Capture,
          c.Pending,
          c.Kind,
          c.Image->pixmap(),
          c.Image->geometry(),
          c.ComLabel->text(),
          c.Button->text(),
          c.Button->toolTip(),
          c.PaintBox->toolTip()};
}

void Put(CAlbumClip& c, const ClipContent& content) {
  c.Path = content.path;
  c.Capture = content.capture;
  c.Pending = content.pending;
  c.Kind = content.kind;
  c.Image->setPixmap(content.picture);
  c.Image->setGeometry(content.geometry);
  c.ComLabel->setText(content.comment);
  c.Button->setText(content.buttonCaption);
  c.Button->setToolTip(content.buttonHint);
  c.PaintBox->setToolTip(content.boxHint);
}

void ShowUnfind(QLabel* image) {
  image->setPixmap(CAlbumIndex::UnfindBitmap());
  image->setScaledContents(true);
}

void ShowThumbnail(QLabel* image, const album::Thumbnail& t) {
  image->setPixmap(QPixmap::fromImage(t.image));
  // Fitted to the original picture's size, so the label keeps the source's proportions whatever
  // size the thumbnail has.
  CAlbumIndex::FitThumbnail(image, t.original);
}

}  // namespace

CAlbumIndex::CAlbumIndex()
    : thumbnails_(std::make_unique<album::ThumbnailQueue>([this](const album::ThumbnailQueue::Result& r) {
        // Invalid results are stored too; a cached invalid thumbnail makes LoadThumbnail return
        // false.
        album::SharedThumbnails().Put(r.path, r.box, r.size, r.modified, r.thumb);
        // Every position waiting for this path is filled, so one file shown at two positions is
        // served by one request.
        for (CAlbumClip& c : Clips) {
          if (c.Pending != r.path || c.Image == nullptr) continue;
          c.Pending.clear();
          if (r.thumb.Valid()) {
            ShowThumbnail(c.Image, r.thumb);
          } else {
            ShowUnfind(c.Image);
          }
        }
      })) {}

CAlbumIndex::~CAlbumIndex() = default;

void CAlbumIndex::WaitForThumbnails() { thumbnails_->WaitForDone(); }

bool CAlbumIndex::LoadThumbnail(CAlbumClip& c, const QString& path) {
  album::ThumbnailCache& cache = album::SharedThumbnails();
  std::optional<album::Thumbnail> t = cache.Find(path, kBox);
  if (!t) {
    // A camera's thumbnail costs next to nothing; anything else is decoded
    // in the background.
    const QFileInfo info(path);
    if ((t = album::QuickThumbnail(path, kBox))) cache.Put(path, kBox, info.size(), info.lastModified(), *t);
  }
  if (t) {
    // A cached invalid thumbnail means the file was already found unreadable.
    if (!t->Valid()) return false;
    ShowThumbnail(c.Image, *t);
    return true;
  }
  // The header size lets the label be placed with the right proportions before the picture is
  // decoded.
  const QSize size = album::HeaderSize(path);
  if (!size.isValid()) {
    // A format that does not tell its size first is decoded here.
    const album::Thumbnail decoded = cache.Get(path, kBox);
    if (!decoded.Valid()) return false;
    ShowThumbnail(c.Image, decoded);
    return true;
  }
  // Cleared so the previous picture is not shown meanwhile; returning true makes SetClip count the
  // entry as found, and an unreadable file gets UNFIND_BITMAP later through the callback.
  c.Image->clear();
  FitThumbnail(c.Image, size);
  c.Pending = path;
  thumbnails_->Request(path, kBox);
  return true;
}

const QPixmap& CAlbumIndex::UnfindBitmap() {
  // Loaded once, on first use, at the thumbnail box size.
  static const QPixmap picture = res::LoadPicture("UNFIND_BITMAP", kBox);
  return picture;
}

int CAlbumIndex::AttachControls(int position, QWidget* panel, QLabel* image, QLabel* label, QWidget* paintBox,
                                QPushButton* button) {
  if (position < 0 || position >= album::kMaxEntries) return album::kOutOfRange;
  CAlbumClip& c = Clips[position];
  c.Panel = panel;
  c.Image = image;
  c.ComLabel = label;
  c.PaintBox = paintBox;
  c.Button = button;
  return album::kOk;
}

void CAlbumIndex::Clear() {
  Count = 0;
  // Cancelling first, and clearing every Pending below, keeps a late result for the previous album
  // from filling these positions.
  thumbnails_->Cancel();
  for (CAlbumClip& c : Clips) {
    // Positions without attached controls are skipped.
    if (c.Panel == nullptr) continue;
    c.Image->clear();
    c.Image->setGeometry(kImageRect);
    c.ComLabel->clear();
    c.PaintBox->setToolTip(QString());
    c.Path.clear();
    c.Capture.clear();
    c.Pending.clear();
    c.Kind = album::kEmpty;
    c.Panel->hide();
    // Each panel goes back to the Button background role.
    c.Panel->setBackgroundRole(QPalette::Button);
    c.Image->hide();
    c.ComLabel->hide();
    c.PaintBox->hide();
    c.Button->setText(QString());
    c.Button->setToolTip(QString());
    c.Button->hide();
  }
}

bool CAlbumIndex::ShowClipControls(int position) {
  if (position < 0 || position >= album::kMaxEntries) return false;
  CAlbumClip& c = Clips[position];
  if (c.Panel == nullptr) return false;
  for (QWidget* w : {c.Panel, static_cast<QWidget*>(c.Image), static_cast<QWidget*>(c.ComLabel), c.PaintBox,
                     static_cast<QWidget*>(c.Button)}) {
    w->show();
  }
  return true;
}

int CAlbumIndex::SetClip(int position, const album::AlbumEntry& entry) {
  // Fails before anything changes, Count included.
  if (position < 0 || position >= album::kMaxEntries || Clips[position].Panel == nullptr) {
    return album::kOutOfRange;
  }
  ShowClipControls(position);
  CAlbumClip& c = Clips[position];
  c.Kind = entry.kind;
  c.Path = entry.path;
  c.Pending.clear();
  c.ComLabel->setText(entry.comment);
  c.Button->setText(entry.comment);
  c.PaintBox->setToolTip(entry.path);
  c.Button->setToolTip(entry.path);
  // Any kind other than kPicture takes the movie path: its thumbnail is the capture JPG, looked up
  // through LogDir and Id, which must be set beforehand.
  if (c.Kind == album::kPicture) {
    if (!QFileInfo::exists(entry.path) || !LoadThumbnail(c, entry.path)) {
      ShowUnfind(c.Image);
      // A missing file still counts as an entry, so it stays in the album when it is written back.
      ++Count;
      return album::kMissingFile;
    }
  } else {
    c.Capture = entry.capture;
    const QString capture = album::CapturePath(LogDir, Id, c.Capture);
    if (c.Capture.isEmpty() || !QFileInfo::exists(capture) || !LoadThumbnail(c, capture)) {
      ShowUnfind(c.Image);
      ++Count;
      return album::kMissingCapture;
    }
  }
  c.Image->setScaledContents(true);
  // Count grows on every call past the range check, whatever `position` is, so positions must be
  // filled in order from Count, as Show does.
  ++Count;
  // A movie whose capture shows but whose own file is missing still reports -11.
  if (c.Kind == album::kMovie && !QFileInfo::exists(c.Path)) return album::kMissingFile;
  return album::kOk;
}

void CAlbumIndex::FitThumbnail(QLabel* image, QSize picture) {
  // The top stays at the label's current y; a picture narrower than the 117 x 88 box, such as a
  // 480 x 640 portrait, is centred.
  image->setGeometry(album::FitPicture(picture.width(), picture.height(), image->y()));
  image->setScaledContents(true);
}

int CAlbumIndex::IndexOfControl(const QObject* sender) const {
  // Positions without attached controls hold null pointers, which a null sender would match, so it
  // is refused first.
  if (sender == nullptr) return album::kMissingFile;
  for (int p = 0; p < album::kMaxEntries; ++p) {
    const CAlbumClip& c = Clips[p];
    if (sender == c.Panel || sender == c.Image || sender == c.ComLabel || sender == c.PaintBox ||
        sender == c.Button) {
      return p;
    }
  }
  return album::kMissingFile;
}

void CAlbumIndex::MoveClip(int from, int to) {
  if (from < 0 || to < 0 || from >= album::kMaxEntries || to >= album::kMaxEntries || from == to) return;
  std::vector<ClipContent> contents;
  const int low = std::min(from, to);
  const int high = std::max(from, to);
  for (int p = low; p <= high; ++p) contents.push_back(Take(Clips[p]));
  // Example: from 5 to 2 takes positions 2-5 and calls MoveItem(3, 0), so the content of 5 lands
  // at 2 while that of 2, 3 and 4 moves to 3, 4 and 5.
  album::MoveItem(contents, from - low, to - low);
  for (int p = low; p <= high; ++p) Put(Clips[p], contents[p - low]);
}

int CAlbumIndex::GetClipData(int position, album::AlbumEntry& entry) const {
  if (position < 0 || position >= album::kMaxEntries) return album::kOutOfRange;
  const CAlbumClip& c = Clips[position];
  entry.kind = c.Kind;
  // The label holds the full comment as set; the stored form keeps at most 20 characters.
  entry.comment = c.ComLabel != nullptr ? c.ComLabel->text().left(album::kCommentChars) : QString();
  entry.capture = c.Capture.left(260);
  entry.path = c.Path;
  return album::kOk;
}

void CAlbumIndex::SetDisplayMode(int mode) {
  Mode = mode;
  // The mode is stored even when the panels are not yet bound.
  set_uconf_int("Album", "Mode", 10, mode);
  if (ThumbPanel == nullptr || ListPanel == nullptr || FramePanel == nullptr) return;
  QWidget* shown = mode == 2 ? ThumbPanel : ListPanel;
  QWidget* hidden = mode == 2 ? ListPanel : ThumbPanel;
  hidden->hide();
  shown->move(0, 0);
  // StripHeight sizes rows for Count + 1 entries: with Count 3 the thumbnail area has two rows.
  shown->setFixedHeight(album::StripHeight(mode, Count));
  shown->show();
  // The strip frame takes the height of the shown area.
  FramePanel->setFixedHeight(shown->height());
}

std::vector<album::AlbumEntry> CAlbumIndex::Entries() const {
  // Assumes positions 0 to Count-1 are the filled ones, as Show fills them.
  std::vector<album::AlbumEntry> entries(Count);
  for (int p = 0; p < Count; ++p) GetClipData(p, entries[p]);
  return entries;
}

void CAlbumIndex::Show(int id, const QString& logDir, const std::vector<album::AlbumEntry>& entries) {
  Clear();
  LogDir = logDir;
  Id = id;
  // LogDir and Id are set first because movie captures are looked up through them; entries past
  // the 50th fail with -52 and leave Count at 50.
  for (const album::AlbumEntry& entry : entries) SetClip(Count, entry);
}
