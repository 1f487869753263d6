// The printed report of 8 records with their graphs and 6 camera pictures
// each, as the print dialog runs it: the dialog's preparation ("ALBUM3.DB",
// graph images) and the report laid out, then the preview's first page
// drawn, or every page written as PDF. The yardstick: decoding the same 48
// pictures at full size once.
//
// With --gallery DIR it writes the report as PDF files for A4, B5, A5,
// Letter and A4 landscape into DIR instead, for a look at the pages.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/DiveFixture.h"
#include "platform/os/Formats.h"
#include "print/PrintJob.h"
#include "store/Dataunit.h"
#include "tools/HelpOption.h"

namespace {

constexpr int kRecords = 8;
constexpr int kPictures = 6;
constexpr int kSamples = 1440;  // a two-hour dive

JournalRecord FilledRecord(int id) {
  JournalRecord r;
  r.ID = id;
  r.Mode = id == 2 ? 2 : 1;
  r.No = QString::number(id);
  r.Date = *fmt::TryEncodeDate(2001, 8, id);
  r.EntryTime = *fmt::TryEncodeTime(9, 30, 0);
  r.SurfTime = *fmt::TryEncodeTime(10, 18, 0);
  r.RestTime = *fmt::TryEncodeTime(1, 45, 0);
  r.DiveTime = *fmt::TryEncodeTime(0, 48, 0);
  r.Diver = QStringLiteral("Mika Andersen");
  r.Buddy = QStringLiteral("Jo Takahashi");
  r.Site = QStringLiteral("Manta Point, Nusa Penida");
  r.AveDepth = r.Mode == 2 ? QStringLiteral("45") : QStringLiteral("13.8");
  r.MaxDepth = r.Mode == 2 ? QStringLiteral("92") : QStringLiteral("27.9");
  r.AveWater = r.Mode == 2 ? QStringLiteral("77") : QStringLiteral("25.1");
  r.MinWater = r.Mode == 2 ? QStringLiteral("75") : QStringLiteral("24.0");
  r.Weather = QStringLiteral("Sunny");
  r.Temp = r.Mode == 2 ? QStringLiteral("86") : QStringLiteral("30");
  r.Clarity = r.Mode == 2 ? QStringLiteral("65") : QStringLiteral("20");
  r.TankMaterial = QStringLiteral("Aluminium");
  r.TankCapacity = QStringLiteral("11.1");
  r.StartPres = QStringLiteral("200");
  r.EndPres = QStringLiteral("60");
  r.AirConsum = QStringLiteral("18.3");
  r.Weight = QStringLiteral("6");
  r.UserArticle = {QStringLiteral("Suit"), QStringLiteral("Computer"), QStringLiteral("Shop"), QStringLiteral("Boat")};
  r.UserContent = {QStringLiteral("5 mm full"), QStringLiteral("wrist"), QStringLiteral("Blue Corner Divers"),
                   QStringLiteral("Sea Dragon")};
  r.Memo = QStringLiteral(
      "Drift along the wall, three mantas at the cleaning station, a turtle on the way back. Strong down current "
      "at the corner; safety stop in the blue.");
  return r;
}

struct Setup {
  QTemporaryDir program;
  QTemporaryDir windows;
  TVelmDataModule dm;
  QStringList pictures;

  Setup() {
    qputenv("KELDORAN_WINDIR", windows.path().toLocal8Bit());
    QDir::setCurrent(program.path());
    dm.VelmDataModuleCreate();
    dm.PressureUnit = QStringLiteral("bar");
    dm.CapacityUnit = QStringLiteral("l");
    dm.WeightUnit = QStringLiteral("kg");
    // Camera pictures of 4000 x 3000 (one of them upright) with detail.
    for (int p = 0; p < kPictures; ++p) {
      pictures << program.filePath(QStringLiteral("pic%1.jpg").arg(p));
      fixture::WriteCameraPicture(pictures.back(), p == 1 ? QSize(3000, 4000) : QSize(4000, 3000), p * 40);
    }
    for (int id = 1; id <= kRecords; ++id) fixture::AddDiveWithAlbum(dm, FilledRecord(id), kSamples, pictures);
    fixture::SelectWholeJournal(dm);
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

print::PrintChoice Choice(print::Paper paper = print::Paper::A4, bool landscape = false) {
  print::PrintChoice c;
  c.templateCode = 201;
  c.paper = paper;
  c.landscape = landscape;
  return c;
}

// Preview pressed in the open dialog: graph images drawn, the report laid
// out with its pictures, the first page on screen.
void BM_PreviewFirstPage(benchmark::State& state) {
  Setup& s = TheSetup();
  const html::SelectionGraphs graphs = html::PrepareSelectionGraphs(s.dm, s.dm.TmpLogTable, 1);
  for (auto _ : state) {
    state.PauseTiming();
    auto job = std::make_unique<print::PrintJob>(s.dm, graphs);
    state.ResumeTiming();
    job->PrepareReport(Choice());
    const std::vector<report::Page> pages = job->Pages();
    const QImage first = report::RenderPage(pages.front(), job->Page(), report::kPxPerInch);
    benchmark::DoNotOptimize(first.constBits());
    state.counters["pages"] = static_cast<double>(pages.size());
    state.PauseTiming();
    job.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the dialog: the print work folder and "ALBUM3.DB" of 16 rows.
void BM_OpenPrintJob(benchmark::State& state) {
  Setup& s = TheSetup();
  const html::SelectionGraphs graphs = html::PrepareSelectionGraphs(s.dm, s.dm.TmpLogTable, 1);
  for (auto _ : state) {
    print::PrintJob job(s.dm, graphs);
    benchmark::DoNotOptimize(job.AlbumTable().RecordCount());
  }
}
BENCHMARK(BM_OpenPrintJob)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole print job into a PDF file: graph preparation, the dialog's
// opening, the report and every page written.
void BM_WritePdf(benchmark::State& state) {
  Setup& s = TheSetup();
  const QString pdf = s.program.filePath(QStringLiteral("report.pdf"));
  for (auto _ : state) {
    const html::SelectionGraphs graphs = html::PrepareSelectionGraphs(s.dm, s.dm.TmpLogTable, 1);
    print::PrintJob job(s.dm, graphs);
    job.PrepareReport(Choice());
    if (!report::WritePdf(job.Pages(), job.Page(), pdf)) state.SkipWithError("the PDF was not written");
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(pdf).size());
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the 48 pictures decoded at full size once.
void BM_DecodeThePictures(benchmark::State& state) {
  Setup& s = TheSetup();
  for (auto _ : state) {
    for (int r = 0; r < kRecords; ++r) {
      for (const QString& p : s.pictures) {
        const QImage image(p);
        benchmark::DoNotOptimize(image.constBits());
      }
    }
  }
}
BENCHMARK(BM_DecodeThePictures)->Unit(benchmark::kMillisecond)->UseRealTime();

int Gallery(const QString& folder) {
  Setup& s = TheSetup();
  QDir().mkpath(folder);
  const html::SelectionGraphs graphs = html::PrepareSelectionGraphs(s.dm, s.dm.TmpLogTable, 1);
  print::PrintJob job(s.dm, graphs);
  struct Sheet {
    print::Paper paper;
    bool landscape;
    const char* name;
  };
  for (const Sheet& sheet : {Sheet{print::Paper::A4, false, "a4"}, Sheet{print::Paper::B5, false, "b5"},
                             Sheet{print::Paper::A5, false, "a5"}, Sheet{print::Paper::Letter, false, "letter"},
                             Sheet{print::Paper::A4, true, "a4_landscape"},
                             Sheet{print::Paper::Letter, true, "letter_landscape"}}) {
    job.PrepareReport(Choice(sheet.paper, sheet.landscape));
    const QString path = QDir(folder).filePath(QString::fromLatin1(sheet.name) + QStringLiteral(".pdf"));
    if (!report::WritePdf(job.Pages(), job.Page(), path)) return 1;
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (helpers::AnswerHelp(argc, argv,
                          "usage: bench_print [BENCHMARK OPTIONS]\n"
                          "       bench_print --gallery DIR\n"
                          "Measures the printed report of 8 records; --gallery writes the report on\n"
                          "every paper into DIR. Benchmark options:\n"
                          "  --benchmark_filter=REGEX --benchmark_repetitions=N --benchmark_format=json ...\n")) {
    return 0;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--gallery") == 0) return Gallery(QString::fromLocal8Bit(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
