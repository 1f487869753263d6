// The HTML page of 8 records with their graphs and 4 camera pictures each:
// graph preparation, the 8 graph images, the picture copies and the page,
// as the HTML dialog's Save does it. Beside it, the yardstick: copying the
// same 32 pictures alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench/DiveFixture.h"
#include "html/SelectionPage.h"
#include "platform/os/Formats.h"
#include "profile_library/velm.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"

namespace {

constexpr int kRecords = 8;
constexpr int kPictures = 4;
constexpr int kSamples = 1440;  // a two-hour dive

struct Setup {
  QTemporaryDir program;
  QTemporaryDir windows;
  QTemporaryDir out;
  TVelmDataModule dm;
  QStringList pictures;

  Setup() {
    qputenv("KELDORAN_WINDIR", windows.path().toLocal8Bit());
    QDir::setCurrent(program.path());
    dm.VelmDataModuleCreate();
    // Camera pictures of 4000 x 3000 with detail, about 1-2 MB each.
    for (int p = 0; p < kPictures; ++p) {
      QImage image(4000, 3000, QImage::Format_RGB32);
      QPainter painter(&image);
      for (int y = 0; y < 3000; y += 20) {
        for (int x = 0; x < 4000; x += 20) painter.fillRect(x, y, 20, 20, QColor::fromHsv((x / 20 * 7 + y / 20 * 13 + p * 40) % 360, 200, 220));
      }
      painter.end();
      const QString path = program.filePath(QStringLiteral("pic%1.jpg").arg(p));
      image.save(path, "JPG");
      pictures << path;
    }
    for (int id = 1; id <= kRecords; ++id) {
      JournalRecord r;
      r.ID = id;
      r.No = QString::number(id);
      r.Date = *fmt::TryEncodeDate(2001, 8, id);
      journal::AppendRecord(dm.LogTable, r);
      QFile f(dm.ProfilePath(id));
      f.open(QIODevice::WriteOnly);
      f.write(fixture::ProfileText(id - 1, kSamples, false));
      f.close();
      set_album_prof_int(id, "List", "Count", 10, kPictures, nullptr);
      for (int p = 0; p < kPictures; ++p) {
        const QByteArray path = pictures[p].toLocal8Bit();
        set_album_prof_idx_data(id, "List", p + 1, path.constData(), nullptr);
        VelmAlbumData data{};
        data.Kind = 1;
        std::snprintf(data.Comment, sizeof data.Comment, "picture %d", p + 1);
        set_album_prof_data(id, path.constData(), &data, nullptr);
      }
    }
    dm.PrepareTmpLogTable();
    dm.TmpLogTable.EmptyTable();
    dm.TmpLogTable.Open();
    for (dm.LogTable.First(); !dm.LogTable.Eof(); dm.LogTable.Next()) {
      journal::AppendRecord(dm.TmpLogTable, journal::ReadRecord(dm.LogTable));
    }
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void Empty(const QString& folder) {
  QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files)) dir.remove(name);
}

void BM_HtmlPageOf8RecordsWithGraphsAndAlbums(benchmark::State& state) {
  Setup& s = TheSetup();
  html::PageSettings settings;
  settings.templateCode = 201;
  settings.title = QStringLiteral("DIVING LOG");
  for (auto _ : state) {
    state.PauseTiming();
    Empty(s.out.path());
    state.ResumeTiming();
    const html::SelectionGraphs graphs = html::PrepareSelectionGraphs(s.dm, s.dm.TmpLogTable, 1);
    const html::PageResult r =
        html::WriteSelectionPage(s.dm, settings, graphs, s.out.filePath(QStringLiteral("log.htm")));
    if (!r.written || !r.skipped.isEmpty()) state.SkipWithError("the page was not written whole");
  }
}
BENCHMARK(BM_HtmlPageOf8RecordsWithGraphsAndAlbums)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the 32 picture copies alone.
void BM_CopyThePictures(benchmark::State& state) {
  Setup& s = TheSetup();
  for (auto _ : state) {
    state.PauseTiming();
    Empty(s.out.path());
    state.ResumeTiming();
    int n = 0;
    for (int r = 0; r < kRecords; ++r) {
      for (const QString& p : s.pictures) QFile::copy(p, s.out.filePath(QString::asprintf("LOG%05d.JPG", ++n)));
    }
  }
}
BENCHMARK(BM_CopyThePictures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
