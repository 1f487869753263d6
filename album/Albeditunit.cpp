/*
 * A dialog that edits an album's entries in place on its own Album model. The navigation handlers
 * save the shown entry back into the model with StoreCurrent, move Album.Current, and load the
 * next entry with ShowCurrent. For a movie entry, a MovieFrames reader supplies still frames for
 * the preview and the play area. A QMediaPlayer, created on the first Play, plays the movie in the
 * expanded area; when it stops or pauses, the reader seeks to the same place so that frame can be
 * grabbed. The preview image is what StoreCurrent writes into WorkDir as a movie's capture.
 */
#include "album/Albeditunit.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>

#include "album/Albunit.h"
#include "album/Moviedispunit.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"

namespace {

// The form's fixed width at both heights; the bevel takes this width less 16.
constexpr int kClientWidth = 311;
constexpr int kHelpContext = 3019;
// The preview label's default geometry inside the 117 x 88 panel, leaving its 1-pixel frame;
// ShowCurrent resets to it before fitting a new picture.
constexpr QRect kPreviewRect(1, 1, 115, 86);

// The filter as the original dialog had it: description|patterns pairs.
constexpr const char* kFilter =
    "Image file (*.bmp;*.jpeg;*.jpg,*.avi)|*.bmp;*.jpeg;*.jpg;*.avi|JPEG file (*.jpeg;*.jpg)|*.jpeg;*.jpg|"
    "Bitmap file (*.bmp)|*.bmp|Movie file (*.avi)|*.avi";

QToolButton* GlyphButton(QWidget* parent, const char* name, const char* glyph, QRect geometry) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setIcon(res::LoadIcon(glyph));
  b->setGeometry(geometry);
  return b;
}

// Text buttons stack in the right column at x 224; with autoDefault off, Enter triggers only the
// button made default, which is OK.
QPushButton* TextButton(QWidget* parent, const char* name, int captionId, int y) {
  auto* b = new QPushButton(res::LoadStr(captionId), parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(224, y, 75, 25);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Turns the '|'-separated description/patterns pairs into Qt's ";;"-joined form. The first pair
// becomes "Image file (*.bmp *.jpeg *.jpg *.avi)": the text before '(' plus the second half with
// ';' turned into spaces.
QString TAlbEditDlg::OpenFilter() {
  // Each description keeps its text; the patterns the dialog matches are
  // the pair's second half.
  const QStringList parts = QString::fromLatin1(kFilter).split(u'|');
  QStringList filters;
  // Steps two at a time; a trailing description without patterns would be dropped, so the four
  // pairs give four filters.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].section(u'(', 0, 0).trimmed();
    // The replace works on a copy because parts is const.
    filters << QStringLiteral("%1 (%2)").arg(description, QString(parts[i + 1]).replace(u';', u' '));
  }
  return filters.join(QStringLiteral(";;"));
}

TAlbEditDlg::TAlbEditDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AlbEditDlg"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(46));
  // The form starts collapsed; SetFormHeight changes only the height afterwards.
  setFixedSize(kClientWidth, kCollapsedHeight);

  SamPanel = new QFrame(this);
  SamPanel->setObjectName(QStringLiteral("SamPanel"));
  SamPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  SamPanel->setGeometry(8, 8, 117, 88);
  Image = new QLabel(SamPanel);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setGeometry(kPreviewRect);
  Image->setScaledContents(true);

  CommentLabel = new QLabel(res::LoadStr(94), this);
  CommentLabel->setObjectName(QStringLiteral("CommentLabel"));
  CommentLabel->move(8, 104);
  CommentEdit = new QLineEdit(this);
  CommentEdit->setObjectName(QStringLiteral("CommentEdit"));
  CommentEdit->setGeometry(8, 120, 153, 21);
  // The edit takes no more characters than the album record's comment field holds.
  CommentEdit->setMaxLength(album::kCommentChars);
  FileLable = new QLabel(res::LoadStr(95), this);
  FileLable->setObjectName(QStringLiteral("FileLable"));
  FileLable->move(8, 144);
  FilePathEdit = new QLineEdit(this);
  FilePathEdit->setObjectName(QStringLiteral("FilePathEdit"));
  FilePathEdit->setGeometry(8, 160, 201, 21);
  // Read-only, so the path changes only through ShowCurrent's setText.
  FilePathEdit->setReadOnly(true);

  UpSpeedButton = GlyphButton(this, "UpSpeedButton", "ALBUM_PREV_BMP", {136, 72, 25, 25});
  DownSpeedButton = GlyphButton(this, "DownSpeedButton", "ALBUM_NEXT_BMP", {168, 72, 25, 25});
  MovieShowButton = GlyphButton(this, "MovieShowButton", "VIDEO_DISP_BMP", {168, 40, 25, 25});
  MovieShowButton->setToolTip(res::LoadStr(93));
  MovieShowButton->hide();

  New = TextButton(this, "New", 5, 8);
  OKButton = TextButton(this, "OKButton", 2, 40);
  OKButton->setDefault(true);
  CancelButton = TextButton(this, "CancelButton", 3, 72);
  DeleteButton = TextButton(this, "DeleteButton", 6, 104);
  HelpButton = TextButton(this, "HelpButton", 4, 136);

  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bevel->setGeometry(8, 192, kClientWidth - 16, 2);

  PlayPanel = new QFrame(this);
  PlayPanel->setObjectName(QStringLiteral("PlayPanel"));
  PlayPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PlayPanel->setGeometry(8, 208, 117, 88);
  PlayImage = new QLabel(PlayPanel);
  PlayImage->setObjectName(QStringLiteral("PlayImage"));
  PlayImage->setGeometry(PlayPanel->contentsRect());
  PlayImage->setScaledContents(true);
  CaptureButton = new QPushButton(res::LoadStr(96), this);
  CaptureButton->setObjectName(QStringLiteral("CaptureButton"));
  CaptureButton->setGeometry(224, 216, 75, 25);
  // Stays off until GrabPlayFrame has a non-null frame to offer.
  CaptureButton->setEnabled(false);
  CaptureButton->setAutoDefault(false);
  PlayButton = GlyphButton(this, "PlayButton", "VIDEO_PLAY_BIG_BMP", {8, 304, 33, 25});
  StopButton = GlyphButton(this, "StopButton", "VIDEO_STOP_BMP", {40, 304, 33, 25});
  PrevButton = GlyphButton(this, "PrevButton", "VIDEO_TOP_BMP", {72, 304, 33, 25});
  NextButton = GlyphButton(this, "NextButton", "VIDEO_END_BMP", {104, 304, 33, 25});
  BackButton = GlyphButton(this, "BackButton", "VIDEO_PREV_BMP", {136, 304, 33, 25});
  StepButton = GlyphButton(this, "StepButton", "VIDEO_NEXT_BMP", {168, 304, 33, 25});

  // textChanged also fires on ShowCurrent's programmatic setText. Each change of entry therefore
  // hides the movie button, clears MovieReady and collapses the form before ShowCurrent decides on
  // the movie again.
  connect(FilePathEdit, &QLineEdit::textChanged, this, [this] {
    MovieShowButton->hide();
    MovieReady = false;
    SetFormHeight(kCollapsedHeight);
  });
  connect(New, &QPushButton::clicked, this, &TAlbEditDlg::NewClick);
  connect(OKButton, &QPushButton::clicked, this, &TAlbEditDlg::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TAlbEditDlg::CancelButtonClick);
  connect(DeleteButton, &QPushButton::clicked, this, &TAlbEditDlg::DeleteButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &TAlbEditDlg::HelpButtonClick);
  connect(UpSpeedButton, &QToolButton::clicked, this, &TAlbEditDlg::UpSpeedButtonClick);
  connect(DownSpeedButton, &QToolButton::clicked, this, &TAlbEditDlg::DownSpeedButtonClick);
  connect(MovieShowButton, &QToolButton::clicked, this, &TAlbEditDlg::MovieShowButtonClick);
  connect(PlayButton, &QToolButton::clicked, this, &TAlbEditDlg::PlayButtonClick);
  connect(StopButton, &QToolButton::clicked, this, &TAlbEditDlg::StopButtonClick);
  connect(PrevButton, &QToolButton::clicked, this, &TAlbEditDlg::PrevButtonClick);
  connect(NextButton, &QToolButton::clicked, this, &TAlbEditDlg::NextButtonClick);
  connect(StepButton, &QToolButton::clicked, this, &TAlbEditDlg::StepButtonClick);
  connect(BackButton, &QToolButton::clicked, this, &TAlbEditDlg::BackButtonClick);
  connect(CaptureButton, &QPushButton::clicked, this, &TAlbEditDlg::CaptureButtonClick);
}

// The player is stopped before the child widgets it draws into are destroyed.
TAlbEditDlg::~TAlbEditDlg() { StopPlayer(); }

void TAlbEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show the window system causes, such as restoring a minimized window, keeps the current
  // state; only an application show reloads the current entry.
  if (event->spontaneous()) return;
  MovieReady = false;
  ShowCurrent();
}

void TAlbEditDlg::closeEvent(QCloseEvent* event) {
  StopPlayer();
  QDialog::closeEvent(event);
}

void TAlbEditDlg::Warn(int textId) {
  os::MessageRequest r;
  r.owner = this;
  r.textId = textId;
  r.captionId = 1;
  r.text = res::LoadStr(textId);
  r.caption = res::LoadStr(1);
  r.icon = os::MsgIcon::Warning;
  os::Ui().MessageBox(r);
}

// Does nothing when the height is unchanged, so repeated collapses neither resize nor rewind. On a
// real change with a ready movie shown, playback stops and the frames rewind, so both expanding
// and collapsing show the first frame. The bounds check keeps Kinds from being indexed out of
// range.
void TAlbEditDlg::SetFormHeight(int height) {
  if (this->height() == height) return;
  setFixedSize(kClientWidth, height);
  // The movie area shows the movie from its start again.
  const int p = Album.Current;
  if (p >= 0 && p < album::kMaxEntries && Album.Kinds[p] == album::kMovie && MovieReady) {
    StopPlayer();
    frames_.ToStart();
    GrabPlayFrame();
  }
}

// preview_ is what StoreCurrent later saves as a movie capture. With fit, the label is resized by
// FitPicture, keeping its top; otherwise the label keeps its geometry and scaledContents stretches
// the picture.
void TAlbEditDlg::SetPreview(const QImage& picture, bool fit) {
  preview_ = picture;
  Image->setPixmap(QPixmap::fromImage(picture));
  if (fit) {
    Image->setGeometry(album::FitPicture(picture.width(), picture.height(), Image->y(), album::kPreviewBox));
  }
}

// With preview_ null, StoreCurrent writes no capture.
void TAlbEditDlg::EmptyPreview() {
  preview_ = QImage();
  Image->clear();
}

// Current must lie in 0..kMaxEntries-1 here. The fields are set first, which triggers the
// textChanged reset. The player and frames are closed before collapsing so SetFormHeight cannot
// rewind the previous movie.
void TAlbEditDlg::ShowCurrent() {
  const int p = Album.Current;
  FilePathEdit->setText(Album.Paths[p]);
  CommentEdit->setText(Album.Comments[p]);
  Image->setGeometry(kPreviewRect);
  // A missing file never shows the picture of the entry shown before.
  EmptyPreview();
  StopPlayer();
  frames_.Close();
  SetFormHeight(kCollapsedHeight);
  const QString& path = Album.Paths[p];
  if (Album.Kinds[p] != album::kMovie) {
    MovieReady = false;
    // A readable picture is fitted. An unreadable one, or a missing file with a non-empty path,
    // shows the unfitted placeholder. An empty path leaves the preview empty.
    if (QFileInfo::exists(path)) {
      QImage picture(path);
      if (!picture.isNull()) {
        SetPreview(picture, true);
      } else {
        SetPreview(CAlbumIndex::UnfindBitmap().toImage(), false);
      }
    } else if (!path.isEmpty()) {
      SetPreview(CAlbumIndex::UnfindBitmap().toImage(), false);
    }
    MovieShowButton->hide();
    return;
  }
  // For a movie, the first frame goes into both the preview and the play area; a readable stored
  // capture then replaces it in the preview only.
  const bool movieExists = QFileInfo::exists(path);
  bool frameShown = false;
  if (movieExists) {
    frameShown = LoadMovieFrame(path);
  } else {
    MovieReady = false;
    MovieShowButton->hide();
  }
  if (!Album.Captures[p].isEmpty()) {
    const QImage capture(WorkDir + QLatin1Char('/') + Album.Captures[p]);
    if (!capture.isNull()) {
      SetPreview(capture, false);
    } else if (!frameShown) {
      // With the movie at hand its first frame stands in for a lost capture
      // and becomes the capture again at the next store.
      SetPreview(CAlbumIndex::UnfindBitmap().toImage(), false);
      // The placeholder is only displayed; emptying preview_ keeps StoreCurrent from writing it as
      // the capture.
      preview_ = QImage();
    }
  }
  // The play controls and the movie button come back only for a movie whose frames opened.
  if (movieExists && frameShown) {
    MovieReady = true;
    MovieShowButton->show();
  }
}

// Writes the edits back to the model. For a movie with a preview, the first store picks a new
// capture name through SaveNewCapture, which returns empty when no name is free; later stores
// overwrite the existing file with the thumbnail-sized image.
void TAlbEditDlg::StoreCurrent() {
  const int p = Album.Current;
  if (p < 0 || p >= album::kMaxEntries) return;
  Album.Paths[p] = FilePathEdit->text();
  Album.Comments[p] = CommentEdit->text();
  // Pictures keep no capture, and a null preview leaves an existing capture file untouched.
  if (Album.Kinds[p] != album::kMovie || preview_.isNull()) return;
  if (Album.Captures[p].isEmpty()) {
    Album.Captures[p] = album::SaveNewCapture(preview_, WorkDir);
  } else {
    album::WriteCapture(album::CaptureImage(preview_), WorkDir, Album.Captures[p]);
  }
}

bool TAlbEditDlg::LoadMovieFrame(const QString& path) {
  if (!frames_.Open(path)) {
    // The decoder's reason in the error box; the rest of the step is skipped.
    ShowMovieError(this, frames_.Error());
    return false;
  }
  SetPreview(frames_.Frame(), false);
  playFrame_ = frames_.Frame();
  PlayImage->setPixmap(QPixmap::fromImage(playFrame_));
  return true;
}

// Capture is enabled only when the reader has a frame to give.
void TAlbEditDlg::GrabPlayFrame() {
  playFrame_ = frames_.Frame();
  PlayImage->setPixmap(QPixmap::fromImage(playFrame_));
  CaptureButton->setEnabled(!playFrame_.isNull());
}

// A newly added movie gets its capture at once from its first frame; when the movie cannot be
// opened, the entry stays with an empty capture.
void TAlbEditDlg::AddMovie(const QString& path, int position) {
  if (!LoadMovieFrame(path)) return;
  Album.Captures[position] = album::SaveNewCapture(preview_, WorkDir);
}

void TAlbEditDlg::SetEditButtonsEnabled(bool enabled) {
  // Turned off while each file is appended and its movie opened, then turned back on.
  for (QWidget* w : std::initializer_list<QWidget*>{New, OKButton, CancelButton, DeleteButton, HelpButton,
                                                     MovieShowButton, UpSpeedButton, DownSpeedButton}) {
    w->setEnabled(enabled);
  }
}

void TAlbEditDlg::NewClick() {
  // An empty path means no entry is shown, so nothing is stored.
  if (!FilePathEdit->text().isEmpty()) StoreCurrent();
  // Current is first put at the slot after the album. A cancelled pick then steps back to the last
  // entry: with Count 3, Current goes to 3 and then back to 2, while Count 0 stays 0.
  Album.Current = Album.Count;
  if (Album.Count >= album::kMaxEntries) {
    Warn(1992);
    Album.Current = 0;
    ShowCurrent();
    return;
  }
  const QStringList files = os::Ui().OpenFileNames(this, QString(), QString(), OpenFilter());
  if (files.isEmpty()) {
    if (Album.Current > 0) --Album.Current;
    ShowCurrent();
    return;
  }
  // All selected files must fit or none is added. For example, with Count at kMaxEntries - 2,
  // picking 3 files only warns.
  if (!Album.HasRoomFor(static_cast<int>(files.size()))) {
    Warn(1992);
    Album.Current = std::max(Album.Count - 1, 0);
    ShowCurrent();
    return;
  }
  for (const QString& file : files) {
    SetEditButtonsEnabled(false);
    // Files are appended one at a time so that each movie's capture is written before the next
    // file. Files of unknown kind come back with no position and are skipped.
    const std::vector<int> added = Album.AppendFiles({file});
    // Current stays at the old Count, which is the first added position, so that entry is shown
    // afterwards.
    if (!added.empty() && Album.Kinds[added.front()] == album::kMovie) AddMovie(file, added.front());
    SetEditButtonsEnabled(true);
  }
  // When every file was skipped, the last entry shows rather than an empty
  // place after the album, which Delete would take for the last entry.
  if (Album.Current >= Album.Count) Album.Current = std::max(Album.Count - 1, 0);
  ShowCurrent();
}

// The deleted entry's capture file is left in WorkDir; only the model's lists shift.
void TAlbEditDlg::DeleteButtonClick() {
  if (Album.Count == 0) {
    Warn(1840);
    return;
  }
  os::MessageRequest r;
  r.owner = this;
  r.textId = 1501;
  r.captionId = 46;
  r.text = res::LoadStr(1501);
  r.caption = res::LoadStr(46);
  r.icon = os::MsgIcon::Question;
  r.buttons = os::MsgButtons::YesNo;
  // Any answer other than Yes leaves the album unchanged.
  if (os::Ui().MessageBox(r) != os::IdYes) return;
  Album.DeleteCurrent();
  EmptyPreview();
  ShowCurrent();
}

void TAlbEditDlg::UpSpeedButtonClick() {
  if (!FilePathEdit->text().isEmpty()) StoreCurrent();
  if (Album.Current > 0) {
    --Album.Current;
    ShowCurrent();
  }
}

void TAlbEditDlg::DownSpeedButtonClick() {
  StoreCurrent();
  // Stops at the last entry; with an empty album Count - 1 is -1, so Current does not move.
  if (Album.Current < Album.Count - 1) {
    ++Album.Current;
    ShowCurrent();
  }
}

// The shown entry is stored before accept so the caller reads every edit from Album.
void TAlbEditDlg::OKButtonClick() {
  StoreCurrent();
  StopPlayer();
  accept();
}

// Entries already stored while navigating, and captures already written into WorkDir, remain; only
// the dialog result tells the caller to drop them.
void TAlbEditDlg::CancelButtonClick() {
  StopPlayer();
  reject();
}

void TAlbEditDlg::HelpButtonClick() { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); }

void TAlbEditDlg::MovieShowButtonClick() {
  // Toggles between the two heights; SetFormHeight rewinds a ready movie on each toggle.
  SetFormHeight(height() == kCollapsedHeight ? kExpandedHeight : kCollapsedHeight);
}

// The player, its audio output and its video widget in PlayPanel are created only on the first
// Play, and state changes are routed to PlayerStateChanged.
void TAlbEditDlg::EnsurePlayer() {
  if (player_ != nullptr) return;
  const MoviePlayer m = CreateMoviePlayer(this, PlayPanel);
  player_ = m.player;
  audio_ = m.audio;
  video_ = m.video;
  connect(player_, &QMediaPlayer::playbackStateChanged, this, &TAlbEditDlg::PlayerStateChanged);
}

// While playing, Capture is off. On a stop or pause, the reader moves to the player's position, or
// to its last frame at end of media. The video widget is hidden to reveal PlayImage, and the
// grabbed frame enables Capture.
void TAlbEditDlg::PlayerStateChanged() {
  if (player_ == nullptr) return;
  if (player_->playbackState() == QMediaPlayer::PlayingState) {
    CaptureButton->setEnabled(false);
    return;
  }
  // Stopped or paused: the frame where it stopped.
  if (player_->mediaStatus() == QMediaPlayer::EndOfMedia) {
    frames_.ToEnd();
  } else {
    frames_.SeekTo(player_->position());
  }
  if (video_ != nullptr) video_->hide();
  GrabPlayFrame();
}

void TAlbEditDlg::StopPlayer() {
  if (player_ == nullptr) return;
  // Signals are blocked so this stop does not run PlayerStateChanged, which would seek the reader
  // to the player's position and undo the caller's own positioning, such as SetFormHeight's
  // rewind.
  player_->blockSignals(true);
  player_->stop();
  player_->blockSignals(false);
  if (video_ != nullptr) video_->hide();
}

// The source is replaced only for a different file, and playback starts at the reader's position,
// so play continues from the still frame shown.
void TAlbEditDlg::PlayButtonClick() {
  if (!MovieReady) return;
  EnsurePlayer();
  const QUrl source = QUrl::fromLocalFile(Album.Paths[Album.Current]);
  if (player_->source() != source) player_->setSource(source);
  player_->setPosition(frames_.PositionMs());
  video_->show();
  player_->play();
  CaptureButton->setEnabled(false);
}

void TAlbEditDlg::StopButtonClick() {
  if (!MovieReady) return;
  if (player_ != nullptr && player_->playbackState() == QMediaPlayer::PlayingState) {
    // Pausing leaves the frame grab to PlayerStateChanged; otherwise the frame is grabbed here.
    player_->pause();  // the state change grabs the frame
  } else {
    GrabPlayFrame();
  }
  CaptureButton->setEnabled(true);
}

// Runs one MovieFrames move through a member pointer after stopping playback; the move's bool
// result is ignored and the frame is grabbed either way.
void TAlbEditDlg::ShowMovedFrame(bool (album::MovieFrames::*move)()) {
  if (!MovieReady) return;
  StopPlayer();
  (frames_.*move)();
  GrabPlayFrame();
}

void TAlbEditDlg::PrevButtonClick() { ShowMovedFrame(&album::MovieFrames::ToStart); }
void TAlbEditDlg::NextButtonClick() { ShowMovedFrame(&album::MovieFrames::ToEnd); }
void TAlbEditDlg::StepButtonClick() { ShowMovedFrame(&album::MovieFrames::StepForward); }
void TAlbEditDlg::BackButtonClick() { ShowMovedFrame(&album::MovieFrames::StepBack); }

// The play frame becomes the preview, so the next StoreCurrent writes it as the movie's capture.
void TAlbEditDlg::CaptureButtonClick() {
  EmptyPreview();
  SetPreview(playFrame_, false);
}
