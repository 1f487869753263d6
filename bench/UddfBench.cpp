// UDDF export of a full journal: 9999 records, each with a 7000-sample
// profile, streamed into a device that only counts bytes. The yardstick
// reads the same profile files and copies their bytes to the same kind of
// device, the least any export has to do. Counters: bytes written and the
// growth of the process's peak memory during the export (a stream keeps it
// flat; a document tree would grow with the samples).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "bench/DiveFixture.h"
#include "exchange/UddfWriter.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"

namespace {

// KELDORAN_UDDF_RECORDS runs a smaller journal, for profiling.
const int kRecords = qEnvironmentVariableIsSet("KELDORAN_UDDF_RECORDS")
                         ? qEnvironmentVariableIntValue("KELDORAN_UDDF_RECORDS")
                         : 9999;
constexpr int kSamples = 7000;

class CountingDevice final : public QIODevice {
 public:
  CountingDevice() { open(QIODevice::WriteOnly); }
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 n) override {
    bytes += n;
    return n;
  }
  qint64 bytes = 0;
};

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// A program folder with a 9999-record journal whose profile files are links
// to one metric and one imperial 7000-sample profile, made once.
struct Book {
  QTemporaryDir dir;
  std::unique_ptr<TVelmDataModule> dm;
  Book() {
    qputenv("KELDORAN_WINDIR", dir.filePath("WINDOWS").toLocal8Bit());
    QDir::setCurrent(dir.path());
    dm = std::make_unique<TVelmDataModule>();
    dm->VelmDataModuleCreate();
    dm->PressureUnit = QStringLiteral("bar");
    const QString profiles[2] = {dir.filePath("metric.LOG"), dir.filePath("imperial.LOG")};
    for (int m = 0; m < 2; ++m) {
      QFile f(profiles[m]);
      if (!f.open(QIODevice::WriteOnly) || f.write(fixture::ProfileText(3, kSamples, m == 1)) < 0) std::abort();
    }
    for (int id = 1; id <= kRecords; ++id) {
      JournalRecord r = fixture::JournalDive(id);
      r.StartPres = QStringLiteral("200");
      r.EndPres = QStringLiteral("60");
      journal::AppendRecord(dm->LogTable, r);
      if (!QFile::link(profiles[r.Mode - 1], dm->ProfilePath(id))) std::abort();
    }
  }
};

Book& TheBook() {
  static Book book;
  return book;
}

void BM_ExportUddf(benchmark::State& state) {
  Book& b = TheBook();
  const long before = PeakKilobytes();
  qint64 bytes = 0;
  for (auto _ : state) {
    CountingDevice out;
    const uddf::ExportResult r =
        uddf::WriteUddf(out, uddf::AllRecords(b.dm->LogTable), b.dm->LogBookFolder, {b.dm->PressureUnit, {}, {}});
    if (!r.Ok() || r.dives != kRecords) state.SkipWithError("the export failed");
    bytes = out.bytes;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["peak_growth_MiB"] = static_cast<double>(PeakKilobytes() - before) / 1024.0;
}
BENCHMARK(BM_ExportUddf)->Unit(benchmark::kSecond)->Iterations(1);

// The yardstick: every profile file read and its bytes copied out.
void BM_CopyProfiles(benchmark::State& state) {
  Book& b = TheBook();
  qint64 bytes = 0;
  for (auto _ : state) {
    CountingDevice out;
    for (int id = 1; id <= kRecords; ++id) {
      QFile f(b.dm->ProfilePath(id));
      if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("a profile file is missing");
      out.write(f.readAll());
    }
    bytes = out.bytes;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CopyProfiles)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
