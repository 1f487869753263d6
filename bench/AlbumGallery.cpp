// Draws the album's windows into PNG files for a visual check:
//   album_gallery OUTDIR
// strip-thumbnails.png (also scrolled to its end, strip-thumbnails-end.png)
// and strip-buttons.png (the main window with a
// 12-entry album in both modes), editor-movie.png (the album editor on a
// movie with its play area open) and picture-viewer.png.
#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "album/Albeditunit.h"
#include "album/AlbumEdit.h"
#include "album/Picdispunit.h"
#include "app/Mainunit.h"
#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"

namespace {

// A picture that looks a little like an underwater photo, with its number.
void Photo(const QString& path, int w, int h, int n) {
  // Hue moves 9 degrees per picture number, so picture 3 runs from hue 207 at the top to 237 at
  // the bottom; the yellow ellipse moves right by 3% of the width per number.
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, QColor::fromHsv((180 + n * 9) % 360, 160, 230));
  g.setColorAt(1, QColor::fromHsv((210 + n * 9) % 360, 220, 90));
  p.fillRect(image.rect(), g);
  p.setBrush(QColor(240, 200, 80));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(w * 0.3 + n * w * 0.03, h * 0.6), w * 0.12, h * 0.07);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(h / 5);
  p.setFont(f);
  p.drawText(image.rect(), Qt::AlignRight | Qt::AlignBottom, QString::number(n));
  // Painting ends before the image is saved.
  p.end();
  image.save(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Made absolute before the current folder changes below, so a relative OUTDIR still means the
  // folder the program was started from.
  const QString out = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
  QTemporaryDir dir;
  // KELDORAN_WINDIR and the current folder both point into the temporary folder before the data
  // module is created.
  qputenv("KELDORAN_WINDIR", dir.filePath("WINDOWS").toLocal8Bit());
  QDir::setCurrent(dir.path());
  QDir().mkpath("photos");

  TVelmDataModule dm;
  if (dm.VelmDataModuleCreate() != 0) return 1;
  JournalRecord r;
  r.ID = 5;
  r.Mode = 1;
  r.WatchData = 1;
  r.Date = *fmt::TryEncodeDate(2026, 11, 28);
  r.No = "1";
  r.Site = "Shark Reef";
  r.Diver = "Ann Okafor";
  r.MaxDepth = "24.6";
  r.Memo = "Turtle at the cleaning station.";
  journal::AppendRecord(dm.LogTable, r);
  // The appended record is made current, so RefreshDisplay below shows it and its album.
  dm.LogTable.First();

  // The movie, its capture made as the editor makes it.
  const QString movie = QDir::current().absoluteFilePath("photos/manta.avi");
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=2", "-c:v",
                          "mpeg4", "-q:v", "3", movie});
  ffmpeg.waitForFinished(60000);
  std::vector<album::AlbumEntry> entries;
  const char* comments[] = {"Reef wall", "Turtle", "Moray", "Lionfish", "Nudibranch", "Wreck bow",
                            "Buddy",     "Sea fan", "Grouper", "Clownfish", "", "Octopus"};
  for (int i = 0; i < 12; ++i) {
    const QString path = QDir::current().absoluteFilePath(QString("photos/IMG_%1.JPG").arg(1000 + i));
    // Of the 12 entries, index 3 is 300 x 400, index 7 is 400 x 200, index 9 has no file but stays
    // listed, and the rest are 400 x 300.
    if (i == 3) {
      Photo(path, 300, 400, i);  // a portrait
    } else if (i == 7) {
      Photo(path, 400, 200, i);  // a panorama
    } else if (i != 9) {  // 9 is missing
      Photo(path, 400, 300, i);
    }
    entries.push_back({album::kPicture, comments[i], path, QString()});
  }
  // Entry 5 becomes the movie, with its first frame saved as the capture in record 5's work
  // folder, which is then committed.
  entries[5] = {album::kMovie, "Manta", movie, QString()};
  const QString work = album::PrepareWorkFolder(dm.LogBookFolder, 5);
  entries[5].capture = album::SaveNewCapture(album::FirstMovieFrame(movie), work);
  album::CommitWorkFolder(dm.LogBookFolder, 5);
  album::WriteAlbum(5, entries, album::AlbumFilePath(dm.LogBookFolder, 5));

  TMainForm form;
  form.resize(1100, 760);
  form.show();
  // Events are processed before each grab so the layout and painting for the new state are done.
  form.RefreshDisplay();
  form.SetAlbumDisplayMode(2);
  app.processEvents();
  form.grab().save(out + "/strip-thumbnails.png");
  // The whole strip: the scrolling box at its end.
  if (auto* box = form.findChild<QScrollArea*>("LogScrollBox")) {
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
  }
  app.processEvents();
  form.grab().save(out + "/strip-thumbnails-end.png");
  form.SetAlbumDisplayMode(1);
  app.processEvents();
  form.grab().save(out + "/strip-buttons.png");

  TAlbEditDlg editor;
  editor.WorkDir = album::PrepareWorkFolder(dm.LogBookFolder, 5);
  for (const auto& e : entries) editor.AddEntry(editor.Album.Count, e.kind, e.comment, e.path, e.capture);
  // Entry 5 is the movie, so the play area opens on it and twelve steps move it on before the
  // shot.
  editor.Album.Current = 5;
  editor.show();
  editor.MovieShowButtonClick();
  for (int i = 0; i < 12; ++i) editor.StepButtonClick();
  app.processEvents();
  editor.grab().save(out + "/editor-movie.png");
  // The editor is rejected and its work folder discarded, so record 5's committed album stays as
  // written above.
  editor.reject();
  album::DiscardWorkFolder(dm.LogBookFolder, 5);

  TPicDispForm viewer;
  viewer.setWindowTitle("Reef wall");
  // A relative path, resolved in the temporary current folder.
  Photo("photos/big.jpg", 640, 480, 1);
  viewer.LoadPicture("photos/big.jpg");
  viewer.show();
  app.processEvents();
  viewer.grab().save(out + "/picture-viewer.png");
  return 0;
}
