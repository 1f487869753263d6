#pragma once
// The album editor: the user adds pictures and movies (several at once),
// deletes entries, steps through them, edits each comment, previews a
// movie with its own player and picks the frame that becomes the movie's
// capture. It works on its own copy of the album (AlbumEditModel) and on
// the album work folder `WorkDir`; the caller commits the result after OK.
#include <QDialog>
#include <QImage>
#include <memory>

#include "album/AlbumEdit.h"
#include "album/MovieFrames.h"

class QAudioOutput;
class QFrame;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QPushButton;
class QToolButton;
class QVideoWidget;

class TAlbEditDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TAlbEditDlg(QWidget* parent = nullptr);
  ~TAlbEditDlg() override;

  // The album being edited: Comments, Paths, Captures, Kinds, Count, Current.
  album::AlbumEditModel Album;
  QString WorkDir;
  bool MovieReady = false;

  // Stores an existing entry before the dialog is shown: 0, or -52.
  int AddEntry(int position, int kind, const QString& comment, const QString& path, const QString& capture) {
    return Album.AddEntry(position, kind, comment, path, capture);
  }

  // Heights of the form without and with the movie area.
  static constexpr int kCollapsedHeight = 210;
  static constexpr int kExpandedHeight = 370;
  // The open dialog's filter, as the file dialog takes it.
  static QString OpenFilter();

  // Handlers.
  void NewClick();
  void DeleteButtonClick();
  void UpSpeedButtonClick();
  void DownSpeedButtonClick();
  void OKButtonClick();
  void CancelButtonClick();
  void HelpButtonClick();
  void MovieShowButtonClick();
  void PlayButtonClick();
  void StopButtonClick();
  void PrevButtonClick();
  void NextButtonClick();
  void StepButtonClick();
  void BackButtonClick();
  void CaptureButtonClick();

  // Display steps.
  void ShowCurrent();
  void StoreCurrent();

  // Components.
  QFrame* SamPanel = nullptr;
  QLabel* Image = nullptr;
  QLabel* CommentLabel = nullptr;
  QLineEdit* CommentEdit = nullptr;
  QLabel* FileLable = nullptr;
  QLineEdit* FilePathEdit = nullptr;
  QToolButton* UpSpeedButton = nullptr;
  QToolButton* DownSpeedButton = nullptr;
  QToolButton* MovieShowButton = nullptr;
  QPushButton* New = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  QPushButton* HelpButton = nullptr;
  QFrame* PlayPanel = nullptr;
  QLabel* PlayImage = nullptr;
  QPushButton* CaptureButton = nullptr;
  QToolButton* PlayButton = nullptr;
  QToolButton* StopButton = nullptr;
  QToolButton* PrevButton = nullptr;
  QToolButton* NextButton = nullptr;
  QToolButton* BackButton = nullptr;
  QToolButton* StepButton = nullptr;

  // The picture the preview holds (what a capture is made from).
  const QImage& PreviewPicture() const { return preview_; }
  // The movie frames of the entry shown.
  album::MovieFrames& Frames() { return frames_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetFormHeight(int height);
  void SetPreview(const QImage& picture, bool fit);
  void EmptyPreview();
  bool LoadMovieFrame(const QString& path);
  void GrabPlayFrame();
  // Stops playing, moves the movie's frame and shows it in the play area.
  void ShowMovedFrame(bool (album::MovieFrames::*move)());
  void AddMovie(const QString& path, int position);
  void SetEditButtonsEnabled(bool enabled);
  void Warn(int textId);
  void StopPlayer();
  void EnsurePlayer();
  void PlayerStateChanged();

  album::MovieFrames frames_;
  QImage preview_;
  QImage playFrame_;
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* audio_ = nullptr;
  QVideoWidget* video_ = nullptr;
};
