#pragma once
// The built-in movie viewer, for movies no desktop program is associated
// with: the movie in `PlayPanel`, sized to its frames, with the player's
// buttons below. Enter plays (again), Escape closes.
#include <QDialog>
#include <QString>

class QAudioOutput;
class QFrame;
class QMediaPlayer;
class QToolButton;
class QVideoWidget;

// The decoder's reason a movie cannot be opened, in the error box.
void ShowMovieError(QWidget* owner, const QString& reason);

// A player with sound drawing into a video widget that covers the
// contents of `panel`; all three owned by `owner`'s object tree.
struct MoviePlayer {
  QMediaPlayer* player = nullptr;
  QAudioOutput* audio = nullptr;
  QVideoWidget* video = nullptr;
};
MoviePlayer CreateMoviePlayer(QObject* owner, QFrame* panel);

class TMovieDispForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMovieDispForm(QWidget* parent = nullptr);
  ~TMovieDispForm() override;

  QString MovieFile;
  QFrame* PlayPanel = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* MediaPlayer = nullptr;  // the player's buttons
  QToolButton* PlayerButton(const char* name) const;

  // Opens MovieFile and sizes the window to its frames; false (after the
  // error box with the decoder's reason) when it cannot be opened.
  bool OpenMovie();
  void Play();
  void Stop();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void EnsurePlayer();
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* audio_ = nullptr;
  QVideoWidget* video_ = nullptr;
  qint64 frameMs_ = 40;
  bool opened_ = false;
};
