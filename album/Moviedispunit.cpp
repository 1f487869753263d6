/*
 * Plays a movie inside the dialog with the multimedia player. A short-lived MovieFrames only reads
 * the frame size so the window can be sized, and the player itself is built on the first Play.
 * Showing the dialog opens the movie, centres the window and starts playing. Six tool buttons and
 * the Enter key drive the player, and every handler allows for the time before the player exists.
 * Stop pauses rather than stops, so the next Play goes on from the same position.
 */
#include "album/Moviedispunit.h"

#include <QAudioOutput>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>

#include "album/MovieFrames.h"
#include "album/ViewerSizing.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"

namespace {
struct PlayerButtonDef {
  const char* name;
  const char* picture;
};
constexpr PlayerButtonDef kPlayerButtons[] = {
    {"PlayBtn", "VIDEO_PLAY_BIG_BMP"}, {"StopBtn", "VIDEO_STOP_BMP"}, {"NextBtn", "VIDEO_END_BMP"},
    {"PrevBtn", "VIDEO_TOP_BMP"},      {"StepBtn", "VIDEO_NEXT_BMP"}, {"BackBtn", "VIDEO_PREV_BMP"},
};
}  // namespace

void ShowMovieError(QWidget* owner, const QString& reason) {
  os::MessageRequest r;
  r.owner = owner;
  r.text = reason;
  r.caption = res::LoadStr(1);
  r.icon = os::MsgIcon::Error;
  os::Ui().MessageBox(r);
}

MoviePlayer CreateMoviePlayer(QObject* owner, QFrame* panel) {
  MoviePlayer m;
  m.player = new QMediaPlayer(owner);
  m.audio = new QAudioOutput(owner);
  m.player->setAudioOutput(m.audio);
  m.video = new QVideoWidget(panel);
  // contentsRect keeps the video inside the panel's sunken bevel, so the bevel stays visible
  // around the movie.
  m.video->setGeometry(panel->contentsRect());
  m.player->setVideoOutput(m.video);
  return m;
}

TMovieDispForm::TMovieDispForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MovieDispForm"));
  os::ApplyLocaleFont(this);
  resize(435, 438);
  PlayPanel = new QFrame(this);
  PlayPanel->setObjectName(QStringLiteral("PlayPanel"));
  PlayPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PlayPanel->setLineWidth(album::kPlayPanelBevel);
  PlayPanel->setGeometry(0, 0, 427, 369);
  PlayPanel->setStyleSheet(QStringLiteral("QFrame#PlayPanel { background: black; }"));
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  MediaPlayer = new QWidget(Panel1);
  MediaPlayer->setObjectName(QStringLiteral("MediaPlayer"));
  MediaPlayer->setGeometry(6, 6, album::kPlayerControlWidth, 30);
  int x = 0;
  // The buttons sit side by side at 28 pixels each, in table order: six of them take 168 pixels,
  // one less than the controls' width.
  for (const PlayerButtonDef& def : kPlayerButtons) {
    auto* b = new QToolButton(MediaPlayer);
    b->setObjectName(QLatin1String(def.name));
    b->setIcon(res::LoadIcon(def.picture));
    b->setGeometry(x, 0, 28, 30);
    x += 28;
  }
  connect(PlayerButton("PlayBtn"), &QToolButton::clicked, this, &TMovieDispForm::Play);
  connect(PlayerButton("StopBtn"), &QToolButton::clicked, this, &TMovieDispForm::Stop);
  // Each handler checks player_, which stays null until the first Play creates the player.
  connect(PlayerButton("PrevBtn"), &QToolButton::clicked, this, [this] {
    if (player_ != nullptr) player_->setPosition(0);
  });
  connect(PlayerButton("NextBtn"), &QToolButton::clicked, this, [this] {
    // Seeks one frame step before the end, never below zero: with a duration of 10000 ms and the
    // 40 ms step this goes to 9960.
    if (player_ != nullptr) player_->setPosition(std::max<qint64>(0, player_->duration() - frameMs_));
  });
  connect(PlayerButton("StepBtn"), &QToolButton::clicked, this, [this] {
    if (player_ == nullptr) return;
    // Paused first, so the movie stays still on the frame it steps to.
    player_->pause();
    player_->setPosition(player_->position() + frameMs_);
  });
  connect(PlayerButton("BackBtn"), &QToolButton::clicked, this, [this] {
    if (player_ == nullptr) return;
    player_->pause();
    // Clamped at zero: from position 20 with a 40 ms step the player goes to 0.
    player_->setPosition(std::max<qint64>(0, player_->position() - frameMs_));
  });
}

TMovieDispForm::~TMovieDispForm() {
  // Stopped here, before the dialog's children, which include the player, are deleted.
  if (player_ != nullptr) player_->stop();
}

QToolButton* TMovieDispForm::PlayerButton(const char* name) const {
  // Looks the button up by object name; the result is null when no button has that name.
  return MediaPlayer->findChild<QToolButton*>(QLatin1String(name));
}

bool TMovieDispForm::OpenMovie() {
  // Used only for the frame size; the player decodes the movie separately.
  album::MovieFrames frames;
  if (!frames.Open(MovieFile)) {
    ShowMovieError(this, frames.Error());
    return false;
  }
  // Set before sizing, so later shows neither reopen the movie nor show the error again.
  opened_ = true;
  // For a 320×240 movie the panel is 322×242 and the client area 322×284, so Panel1 starts at y
  // 243 and is 41 high.
  const QSize panel = album::MoviePanelSize(frames.FrameSize());
  PlayPanel->setGeometry(0, 0, panel.width(), panel.height());
  const QSize client = album::MovieClientSize(frames.FrameSize());
  setFixedSize(client);
  Panel1->setGeometry(0, client.height() - 41, client.width(), 41);
  return true;
}

void TMovieDispForm::EnsurePlayer() {
  // Built only once; later calls keep the same player, audio output and video widget.
  if (player_ != nullptr) return;
  const MoviePlayer m = CreateMoviePlayer(this, PlayPanel);
  player_ = m.player;
  audio_ = m.audio;
  video_ = m.video;
  video_->show();
  player_->setSource(QUrl::fromLocalFile(MovieFile));
}

void TMovieDispForm::Play() {
  if (!opened_) return;
  EnsurePlayer();
  // A movie that has played to its end starts again from the beginning.
  if (player_->mediaStatus() == QMediaPlayer::EndOfMedia) player_->setPosition(0);
  player_->play();
}

void TMovieDispForm::Stop() {
  if (player_ != nullptr) player_->pause();
}

void TMovieDispForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show opens the movie. When that fails, the error box has already been shown,
  // and the window is neither centred nor played.
  if (!opened_ && !OpenMovie()) return;
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect screen = s->geometry();
    // rect() is the client area, so the window frame does not enter the centring.
    move(screen.center() - rect().center());
  }
  Play();
}

void TMovieDispForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Play();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}
