// The main window's album strip: loading and saving the current record's
// album, the album edit command, the display mode, opening an entry and
// reordering by drag and drop.
#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "album/Albeditunit.h"
#include "album/AlbumStrip.h"
#include "album/Moviedispunit.h"
#include "album/Picdispunit.h"
#include "app/Mainunit.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/Velm.h"

namespace {
constexpr int kCaption = 1;            // "KELDORAN GRAPH 2"
constexpr int kNoRecord = 1861;        // "No journal record found"
constexpr int kCannotDisplay = 1850;   // "Unable to display album record"
constexpr int kEditNotSaved = 5200;    // the commit failed, the album is unchanged
constexpr int kCapturesInTmp = 5201;   // ... and the old captures wait in TMPDIR
constexpr int kSaveFailed = 2000;      // "File save failed"
}  // namespace

void TMainForm::CreateAlbumStrip(QVBoxLayout* column) {
  albumStrip_ = new TAlbumStrip;
  Panel2 = albumStrip_;
  column->addWidget(albumStrip_);
  connect(albumStrip_, &TAlbumStrip::PaintBoxClicked, this, &TMainForm::AlbPaintBox0Click);
  connect(albumStrip_, &TAlbumStrip::EntryOpened, this, &TMainForm::AlbButton0Click);
  connect(albumStrip_, &TAlbumStrip::PaintBoxPressed, this, &TMainForm::AlbPaintBox0MouseDown);
  connect(albumStrip_, &TAlbumStrip::PaintBoxDropped, this, &TMainForm::AlbPaintBox0DragDrop);

  // Both album commands and the tool button are enabled once the strip exists to act on.
  QAction* menu = Item("AlbumMenu");
  menu->setEnabled(true);
  connect(menu, &QAction::triggered, this, &TMainForm::AlbumMenuClick);
  QAction* edit = Item("AlbMenu");
  edit->setEnabled(true);
  connect(edit, &QAction::triggered, this, &TMainForm::AlbEditSpdBtnClick);
  QToolButton* button = Button("AlbEditSpdBtn");
  button->setEnabled(true);
  connect(button, &QToolButton::clicked, this, &TMainForm::AlbEditSpdBtnClick);
  // The strip starts in the mode stored in the user configuration, which is also copied to the
  // data module's AlbumMode.
  ApplyStoredAlbumMode();
}

int TMainForm::CurrentRecordId() const {
  if (VelmDataModule == nullptr) return 0;
  db::Table& log = VelmDataModule->LogTable;
  // A missing data module, a closed table or an empty one all give 0, which callers treat as no
  // record.
  if (!log.Active() || log.RecordCount() == 0) return 0;
  // Reads the field named by string 48, the first name in the journal's field list.
  return log.FieldByName(res::LoadStr(48)).AsInteger();
}

void TMainForm::LoadAlbum() {
  if (albumStrip_ == nullptr) return;
  const int id = CurrentRecordId();
  const QString logDir = VelmDataModule != nullptr ? VelmDataModule->LogBookFolder : QString();
  // A record ID of 0 or less shows an empty album instead of reading a file.
  albumStrip_->AlbumIndex.Show(
      id, logDir, id > 0 ? album::ReadAlbum(id, album::AlbumFilePath(logDir, id)) : std::vector<album::AlbumEntry>{});
}

bool TMainForm::SaveAlbum(int id) {
  // Having nothing to write counts as success, so callers report a failure only when the album
  // file itself could not be written.
  if (albumStrip_ == nullptr || id <= 0 || VelmDataModule == nullptr) return true;
  return album::WriteAlbum(id, albumStrip_->AlbumIndex.Entries(),
                           album::AlbumFilePath(VelmDataModule->LogBookFolder, id));
}

void TMainForm::AlbEditSpdBtnClick() { EditAlbum(); }

void TMainForm::EditAlbum() {
  if (VelmDataModule == nullptr || albumStrip_ == nullptr) return;
  // Returns without a message of its own when the program folder space check fails.
  if (!VelmDataModule->EnsureProgramFolderSpace()) return;
  const int id = CurrentRecordId();
  if (id == 0) {
    VelmDataModule->ShowMessageId(kNoRecord, kCaption, os::MsgIcon::Information);
    return;
  }
  const QString logDir = VelmDataModule->LogBookFolder;
  CAlbumIndex& index = albumStrip_->AlbumIndex;
  TAlbEditDlg editor(this);
  editor.WorkDir = album::PrepareWorkFolder(logDir, id);
  for (const album::AlbumEntry& e : index.Entries()) {
    // Passing the editor's current count appends each entry, so the editor starts with the strip's
    // entries in strip order.
    editor.AddEntry(editor.Album.Count, e.kind, e.comment, e.path, e.capture);
  }
  if (os::ShowModal(editor) != QDialog::Accepted) {
    // A cancelled edit throws away the work folder; the strip and the album file stay as they
    // were.
    album::DiscardWorkFolder(logDir, id);
    return;
  }
  const int committed = album::CommitWorkFolder(logDir, id);
  if (committed != album::kCommitted) {
    // The captures stay where they were and the album file is not touched:
    // the edit is dropped as a whole.
    album::DiscardWorkFolder(logDir, id);
    // Only the capture-in-TMPDIR result gets its own message; every other failed commit shows the
    // plain not-saved one.
    VelmDataModule->ShowMessageId(committed == album::kCaptureInTmp ? kCapturesInTmp : kEditNotSaved, kCaption,
                                  os::MsgIcon::Warning);
    // The strip is reloaded from the album file and set back to the stored display mode.
    LoadAlbum();
    ApplyStoredAlbumMode();
    return;
  }
  // The strip takes the editor's entries first because SaveAlbum writes what the strip holds.
  index.Show(id, logDir, editor.Album.Entries());
  if (!SaveAlbum(id)) {
    // The strip shows what the album file holds.
    VelmDataModule->ShowMessageId(kEditNotSaved, kCaption, os::MsgIcon::Warning);
    LoadAlbum();
    ApplyStoredAlbumMode();
    return;
  }
  // After a saved edit the scroll box returns to the top, and the mode follows the menu check:
  // checked is mode 2, unchecked mode 1.
  LogScrollBox->verticalScrollBar()->setValue(0);
  index.SetDisplayMode(Item("AlbumMenu")->isChecked() ? 2 : 1);
}

void TMainForm::SetAlbumDisplayMode(int mode) {
  if (albumStrip_ == nullptr) return;
  // Keeps the menu check, the strip and the data module's AlbumMode on the same mode.
  Item("AlbumMenu")->setChecked(mode == 2);
  albumStrip_->AlbumIndex.SetDisplayMode(mode);
  if (VelmDataModule != nullptr) VelmDataModule->AlbumMode = mode;
}

int TMainForm::ApplyStoredAlbumMode() {
  // Without a strip nothing is applied and 2 is returned.
  if (albumStrip_ == nullptr) return 2;
  const int mode = album::DisplayModeFromStore(velmq::GetUconfInt("Album", "Mode"));
  albumStrip_->AlbumIndex.SetDisplayMode(mode);
  if (VelmDataModule != nullptr) VelmDataModule->AlbumMode = mode;
  return mode;
}

void TMainForm::AlbumMenuClick() {
  // The menu item has already inverted its check mark.
  SetAlbumDisplayMode(Item("AlbumMenu")->isChecked() ? 2 : 1);
}

void TMainForm::AlbPaintBox0Click(QObject* sender) {
  if (albumStrip_ != nullptr) albumStrip_->AlbumIndex.IndexOfControl(sender);
}

void TMainForm::AlbButton0Click(QObject* sender) {
  // Cleared on every open, so the next press on a paint box does not arm a drag;
  // AlbPaintBox0MouseDown sets it again after that press.
  dragAllowed_ = false;
  if (albumStrip_ == nullptr) return;
  const CAlbumIndex& index = albumStrip_->AlbumIndex;
  const int p = index.IndexOfControl(sender);
  // A control that is no clip, or a clip index at or beyond Count, opens nothing.
  if (p < 0 || p >= index.Count) return;
  const CAlbumClip& clip = index.Clips[p];
  const auto cannotDisplay = [] {
    if (VelmDataModule != nullptr) VelmDataModule->ShowMessageId(kCannotDisplay, kCaption, os::MsgIcon::Warning);
  };
  // Pictures open in the program's own viewer, after checks that the file exists and loads; every
  // other kind goes to the shell.
  if (clip.Kind == album::kPicture) {
    if (!QFileInfo::exists(clip.Path)) {
      cannotDisplay();
      return;
    }
    TPicDispForm viewer(this);
    viewer.setWindowTitle(clip.Button->text());
    if (!viewer.LoadPicture(clip.Path)) {
      cannotDisplay();
      return;
    }
    os::ShowModal(viewer);
    return;
  }
  const int answer = os::Ui().ShellOpenFile(clip.Path);
  // When the shell answers kNoAssociation, the movie viewer is opened on the file; other results
  // from 32 up end without a message.
  if (answer == os::kNoAssociation) {
    TMovieDispForm viewer(this);
    viewer.setWindowTitle(clip.Button->text());
    viewer.MovieFile = clip.Path;
    os::ShowModal(viewer);
  } else if (answer < 32) {
    cannotDisplay();
  }
}

void TMainForm::AlbPaintBox0MouseDown(QObject* sender) {
  if (albumStrip_ == nullptr) return;
  const int p = albumStrip_->AlbumIndex.IndexOfControl(sender);
  if (auto* box = albumStrip_->PaintBox(p)) {
    // A drag is armed only when allowed and the clip has a file path, so an entry without a path
    // cannot be dragged.
    box->ArmDrag(dragAllowed_ && !albumStrip_->AlbumIndex.Clips[p].Path.isEmpty());
  }
  dragAllowed_ = true;
}

void TMainForm::AlbPaintBox0DragDrop(QObject* target, QObject* source) {
  if (albumStrip_ == nullptr) return;
  CAlbumIndex& index = albumStrip_->AlbumIndex;
  const int to = index.IndexOfControl(target);
  const int from = index.IndexOfControl(source);
  // Unknown controls and a drop on the source itself change nothing.
  if (to < 0 || from < 0 || to == from) return;
  index.MoveClip(from, to);
  // The new order is written under the current record; with no record SaveAlbum reports success
  // and nothing is written.
  if (!SaveAlbum(CurrentRecordId()) && VelmDataModule != nullptr) {
    // The new order could not be kept: the strip goes back to the stored one.
    VelmDataModule->ShowMessageId(kSaveFailed, kCaption, os::MsgIcon::Warning);
    LoadAlbum();
  }
}
