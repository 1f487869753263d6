// The log-data conversion of Orvane for Windows: a catalogue of 1000 binary
// dive files of 1000 samples each (950 depth, 50 water temperature) into an
// empty log book, each run into a fresh one; the same dives as the text
// dive files of Orvane for DOS. The yardstick copies the same
// dive files into a fresh folder one by one, the least a conversion that
// reads every file and writes one file per dive has to do.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "exchange/Predecessor.h"
#include "platform/os/UiServices.h"
#include "store/Dataunit.h"
#include "tests/exchange/PredecessorFixtures.h"

namespace {

constexpr int kDives = 1000;
constexpr int kDepthSamples = 950;
constexpr int kWaterSamples = 50;

// Message boxes answered at once, so the conversion's closing message does
// not wait for a user.
class QuietUi final : public os::UiServices {
 public:
  int MessageBox(const os::MessageRequest& r) override {
    last = r.textId;
    return os::IdOk;
  }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return std::nullopt; }
  bool ShellOpen(const QString&) override { return false; }
  void ShowHelp(const QString&, int) override {}
  int ShowModal(QDialog&) override { return 0; }
  int last = 0;
};

struct Setup {
  QTemporaryDir dir;
  QuietUi ui;
  std::unique_ptr<TVelmDataModule> dm;
  QString from;
  QString dosFrom;
  int books = 0;
  Setup() {
    qputenv("KELDORAN_WINDIR", dir.filePath("WINDOWS").toLocal8Bit());
    QDir::setCurrent(dir.path());
    os::SetUi(&ui);
    from = dir.filePath("ORVANE");
    dosFrom = dir.filePath("ORVANEDOS");
    std::vector<std::string> names, textNames;
    for (int i = 0; i < kDives; ++i) {
      test::orvane::DiveSpec s;
      s.diver = "Diver " + std::to_string(i);
      s.depth.clear();
      s.water.clear();
      for (int k = 0; k < kDepthSamples; ++k) s.depth.push_back(std::to_string(100 + (k * 7) % 800));
      for (int k = 0; k < kWaterSamples; ++k) s.water.push_back(std::to_string(180 + k % 40));
      names.push_back("D" + std::to_string(10000 + i) + ".DAT");
      test::orvane::Put(from, QString::fromStdString(names.back()), test::orvane::BinaryDive(s));
      textNames.push_back("M" + std::to_string(10000 + i) + ".TXT");
      test::orvane::Put(dosFrom, QString::fromStdString(textNames.back()), test::orvane::TextDive(s));
    }
    test::orvane::Put(from, "BSKWGM.CCC", test::orvane::WindowsCatalogue(names));
    test::orvane::Put(dosFrom, "BSKHGM.CCC", test::orvane::DosCatalogue(textNames));
    dm = std::make_unique<TVelmDataModule>();
    if (dm->VelmDataModuleCreate() != 0) std::abort();
  }
  ~Setup() { os::SetUi(nullptr); }

  // A new, empty log book for the next run.
  void FreshLogBook() {
    const QString folder = dir.filePath(QStringLiteral("BOOK%1").arg(++books));
    QDir().mkpath(folder);
    dm->LogTable.Close();
    dm->LogBookFolder = folder;
    dm->OpenJournalTable();
    dm->Serial = 1;
    dm->PrepareTmpLogTable();
    dm->TmpLogTable.Open();
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void ImportInto(benchmark::State& state, predecessor::Kind kind) {
  Setup& s = TheSetup();
  const QString& from = kind == predecessor::Kind::Windows ? s.from : s.dosFrom;
  for (auto _ : state) {
    state.PauseTiming();
    s.FreshLogBook();
    state.ResumeTiming();
    if (predecessor::ImportLog(*s.dm, from, kind) != predecessor::LogResult::Done ||
        s.dm->LogTable.RecordCount() != kDives) {
      state.SkipWithError("the conversion failed");
    }
  }
  state.counters["dives"] = kDives;
}
void BM_ImportWindowsLog(benchmark::State& state) { ImportInto(state, predecessor::Kind::Windows); }
void BM_ImportDosLog(benchmark::State& state) { ImportInto(state, predecessor::Kind::Dos); }
BENCHMARK(BM_ImportWindowsLog)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportDosLog)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyDiveFiles(benchmark::State& state) {
  Setup& s = TheSetup();
  const QStringList files = QDir(s.from).entryList(QDir::Files);
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString to = s.dir.filePath(QStringLiteral("COPY%1").arg(++run));
    QDir().mkpath(to);
    state.ResumeTiming();
    for (const QString& f : files) {
      if (!QFile::copy(s.from + u'/' + f, to + u'/' + f)) state.SkipWithError("a copy failed");
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_CopyDiveFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
