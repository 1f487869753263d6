// The album strip of a record whose album holds 50 camera pictures of
// 4000 x 3000 pixels: the first visit (thumbnails decoded at their size),
// a revisit (thumbnails from the cache), against the yardstick of decoding
// every picture at full size.
//   bench_album [--pictures DIR]   (DIR: where the 50 pictures are made)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include "album/AlbumStrip.h"
#include "album/Thumbnails.h"
#include "tests/album/MediaFixtures.h"

namespace {

QString g_dir;
std::vector<album::AlbumEntry> g_entries;

std::vector<album::AlbumEntry> g_plain;

// Camera-like JPEGs (test pattern with sensor noise, about 5 MB), copied
// under 50 names so every entry is a file of its own: "C" files carry a
// camera's 160 x 120 Exif thumbnail, "P" files none.
bool MakePictures() {
  const QString first = QDir(g_dir).filePath("P0000.JPG");
  const QString camera = QDir(g_dir).filePath("C0000.JPG");
  if (!QFile::exists(first)) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc2=s=4000x3000:d=1,noise=alls=20:allf=t", "-frames:v", "1", "-q:v", "3", first});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) return false;
  }
  if (!QFile::exists(camera)) {
    QFile::copy(first, camera);
    QImageReader reader(first);
    reader.setScaledSize({160, 120});
    if (!test::AddExifThumbnail(camera, reader.read())) return false;
  }
  for (int i = 0; i < 50; ++i) {
    const QString path = QDir(g_dir).filePath(QString::asprintf("C%04d.JPG", i));
    const QString plain = QDir(g_dir).filePath(QString::asprintf("P%04d.JPG", i));
    if (!QFile::exists(path)) QFile::copy(camera, path);
    if (!QFile::exists(plain)) QFile::copy(first, plain);
    g_entries.push_back({album::kPicture, QString("Picture %1").arg(i), path, QString()});
    g_plain.push_back({album::kPicture, QString("Picture %1").arg(i), plain, QString()});
  }
  return true;
}

// Full decode of all 50 pictures: the yardstick.
void BM_DecodeFullSize(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& e : g_entries) {
      QImage image(e.path);
      benchmark::DoNotOptimize(image.bits());
    }
  }
}

// Moving to the record: the strip shows all 50 entries, no thumbnail
// cached; the pictures carry a camera's Exif thumbnail, or (NoExif) they
// do not and each is decoded at thumbnail size in the background. Filled:
// until the last of those thumbnails is in the strip.
void StripFirstVisit(benchmark::State& state, const std::vector<album::AlbumEntry>& entries, bool filled) {
  TAlbumStrip strip;
  for (auto _ : state) {
    album::SharedThumbnails().Clear();
    strip.AlbumIndex.Show(1, g_dir, entries);
    strip.AlbumIndex.SetDisplayMode(2);
    if (filled) strip.AlbumIndex.WaitForThumbnails();
    state.PauseTiming();
    strip.AlbumIndex.WaitForThumbnails();
    state.ResumeTiming();
  }
}
void BM_StripFirstVisit(benchmark::State& state) { StripFirstVisit(state, g_entries, false); }
void BM_StripFirstVisitNoExif(benchmark::State& state) { StripFirstVisit(state, g_plain, false); }
void BM_StripFirstVisitNoExifFilled(benchmark::State& state) { StripFirstVisit(state, g_plain, true); }

// Reading a 50-entry album file through the profile library, as every
// record change does before the strip is filled.
void BM_ReadAlbum50(benchmark::State& state) {
  const QString file = QDir(g_dir).filePath("VELM0001.ALB");
  album::WriteAlbum(1, g_entries, file);
  for (auto _ : state) benchmark::DoNotOptimize(album::ReadAlbum(1, file).size());
}

// Saving a 50-entry album, as every reordering in the strip and the
// editor's OK do: one write of the file.
void BM_WriteAlbum50(benchmark::State& state) {
  const QString file = QDir(g_dir).filePath("VELM0002.ALB");
  for (auto _ : state) album::WriteAlbum(2, g_entries, file);
}

// Stepping back to a record seen before: thumbnails from the cache.
void BM_StripRevisit(benchmark::State& state) {
  TAlbumStrip strip;
  strip.AlbumIndex.Show(1, g_dir, g_entries);
  for (auto _ : state) {
    strip.AlbumIndex.Show(1, g_dir, g_entries);
    strip.AlbumIndex.SetDisplayMode(2);
  }
}

}  // namespace

BENCHMARK(BM_DecodeFullSize)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StripFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StripFirstVisitNoExif)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StripFirstVisitNoExifFilled)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadAlbum50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAlbum50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripRevisit)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir temp;
  g_dir = temp.path();
  for (int i = 1; i + 1 < argc; ++i) {
    if (QByteArray(argv[i]) == "--pictures") g_dir = QString::fromLocal8Bit(argv[i + 1]);
  }
  QDir().mkpath(g_dir);
  // The user configuration store the display mode goes to stays in the
  // temporary folder.
  QDir::setCurrent(temp.path());
  QApplication app(argc, argv);
  if (!MakePictures()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
