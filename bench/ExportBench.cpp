// Export of a 9999-record journal as a journal package with profiles, the
// main window's Export with "All journals", against the yardstick of
// copying the same files (the package it writes) with cp -r.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "bench/CopyYardstick.h"
#include "bench/DiveFixture.h"
#include "exchange/JournalExport.h"
#include "store/Dataunit.h"

namespace {

constexpr int kRecords = 9999;

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<TVelmDataModule> dm;
  QString out;

  Fixture() {
    qputenv("KELDORAN_WINDIR", dir.filePath("WINDOWS").toLocal8Bit());
    QDir().mkpath(dir.filePath("program"));
    QDir::setCurrent(dir.filePath("program"));
    dm = std::make_unique<TVelmDataModule>();
    dm->VelmDataModuleCreate();
    out = dir.filePath("package");

    // The journal, built aside and put in place of the empty one.
    dm->LogTable.Close();
    fixture::CreateJournal(dm->LogBookFolder, kRecords, fixture::JournalDive);
    dm->OpenJournalTable();

    // A 45-minute dive's profile for every record (about 2.7 KB each).
    for (int id = 1; id <= kRecords; ++id) {
      QFile f(dm->ProfilePath(id));
      if (f.open(QIODevice::WriteOnly)) f.write(fixture::ProfileText(id % 8, 540, false));
    }
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_ExportAll9999WithProfiles(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    state.PauseTiming();
    QDir(f.out).removeRecursively();
    QDir().mkpath(f.out);
    state.ResumeTiming();
    const journal_export::Outcome r = journal_export::ExportJournal(
        *f.dm, {}, true, journal_export::PackageTarget(f.out, journal_export::kWithProfiles));
    if (!r.ok || r.records != kRecords) state.SkipWithError("export failed");
  }
  state.counters["files"] = static_cast<double>(QDir(f.out).entryList(QDir::Files).size());
}
BENCHMARK(BM_ExportAll9999WithProfiles)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: the package the export wrote, copied with cp -r.
void BM_CopySameFilesCpR(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!QFile::exists(f.out + "/logtable.csv")) {
    QDir().mkpath(f.out);
    journal_export::ExportJournal(*f.dm, {}, true, journal_export::PackageTarget(f.out, journal_export::kWithProfiles));
  }
  fixture::TimeCopyTree(state, f.out, f.dir.filePath("copy"));
}
BENCHMARK(BM_CopySameFilesCpR)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
