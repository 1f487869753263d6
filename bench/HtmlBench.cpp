// The HTML page of 8 records with their graphs and 4 camera pictures each:
// graph preparation, the 8 graph images, the picture copies and the page,
// as the HTML dialog's Save does it. Beside it, the yardstick: copying the
// same 32 pictures alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "bench/DiveFixture.h"
#include "html/SelectionPage.h"
#include "platform/os/Formats.h"
#include "store/Dataunit.h"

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
      pictures << program.filePath(QStringLiteral("pic%1.jpg").arg(p));
      fixture::WriteCameraPicture(pictures.back(), QSize(4000, 3000), p * 40);
    }
    for (int id = 1; id <= kRecords; ++id) {
      JournalRecord r;
      r.ID = id;
      r.No = QString::number(id);
      r.Date = *fmt::TryEncodeDate(2001, 8, id);
      fixture::AddDiveWithAlbum(dm, r, kSamples, pictures);
    }
    fixture::SelectWholeJournal(dm);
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
