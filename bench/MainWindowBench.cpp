// The main window over a journal of 9999 records:
//   bench_main_window                 the Google Benchmark figures
//   bench_main_window --shot FILE N   a picture of the window over N records
// Runs offscreen in a scratch program folder and Windows folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QComboBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstring>

#include "app/JournalGrid.h"
#include "app/JournalGridModel.h"
#include "app/Mainunit.h"
#include "platform/os/UiServices.h"
#include "search/Serchunit.h"
#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "store/Velm.h"
#include "tools/HelpOption.h"

namespace {

// Dive indexes these by id % 6, % 5 and % 4, so each array needs at least that many entries.
const char* const kDivers[] = {"Carla Mendes", "Ann Okafor", "Bob Lind", "Eve Marsh", "Dan Ito", "Kai Berg"};
const char* const kSites[] = {"Blue Hole, Dahab", "Ras Mohammed", "Thistlegorm", "Shark Reef", "Elphinstone"};
const char* const kWeather[] = {"Sunny", "Cloudy", "Rain", "Windy"};

// Every seventh id is Mode 2 with whole-number depths and temperatures 76/72, the rest Mode 1 with
// tenths. Day 1..28 keeps every date encodable: id 14 is Mode 2, 2003-03-15, MaxDepth "54".
JournalRecord Dive(int id) {
  JournalRecord r;
  r.ID = id;
  r.Mode = id % 7 == 0 ? 2 : 1;
  r.Date = *fmt::TryEncodeDate(1998 + id % 9, 1 + id % 12, 1 + id % 28);
  r.No = QString::number(1 + id % 3);
  r.EntryTime = *fmt::TryEncodeTime(8 + id % 8, (id * 7) % 60, 0);
  r.SurfTime = *fmt::TryEncodeTime(9 + id % 8, (id * 7) % 60, 0);
  r.RestTime = *fmt::TryEncodeTime(1 + id % 3, (id * 13) % 60, 0);
  r.DiveTime = *fmt::TryEncodeTime(0, 30 + id % 29, (id * 11) % 60);
  r.Diver = kDivers[id % 6];
  // The buddy is three places on in the six-name ring, so never the diver.
  r.Buddy = kDivers[(id + 3) % 6];
  r.Site = kSites[id % 5];
  r.MaxDepth = r.Mode == 1 ? QString::number(10 + id % 30) + ".4" : QString::number(40 + id % 90);
  r.AveDepth = r.Mode == 1 ? QString::number(6 + id % 12) + ".1" : QString::number(20 + id % 30);
  r.AveWater = r.Mode == 1 ? "24.5" : "76";
  r.MinWater = r.Mode == 1 ? "22.0" : "72";
  r.Weather = kWeather[id % 4];
  r.Temp = "29";
  r.Clarity = "20";
  r.TankMaterial = id % 2 ? "Aluminium" : "Steel";
  r.TankCapacity = "11";
  r.StartPres = "200";
  r.EndPres = QString::number(40 + id % 30);
  r.AirConsum = "15.2";
  r.Weight = "4";
  r.UserArticle = {"Camera", "Nitrox", "", ""};
  r.UserContent = {"Housing", "32%", "", ""};
  r.Memo = QStringLiteral("Dive %1: drift along the wall, turtles and a napoleon.").arg(id);
  return r;
}

// A program folder whose journal holds `records` dives; the current
// directory and KELDORAN_WINDIR point into it while it lives.
class Scratch {
 public:
  // The directory and KELDORAN_WINDIR are set before the data module exists so its files land in
  // the scratch folders; the table is closed so the timed modules open it afresh.
  explicit Scratch(int records) {
    QDir::setCurrent(program_.path());
    qputenv("KELDORAN_WINDIR", windows_.path().toLocal8Bit());
    TVelmDataModule dm;
    dm.VelmDataModuleCreate();
    dm.PressureUnit = "bar";
    dm.CapacityUnit = "l";
    dm.WeightUnit = "kg";
    dm.SaveSettings();
    for (int id = 1; id <= records; ++id) journal::AppendRecord(dm.LogTable, Dive(id));
    dm.LogTable.Close();
  }

 private:
  // Constructed before the constructor body runs, so both folders exist when their paths are used;
  // they are deleted with the Scratch.
  QTemporaryDir program_;
  QTemporaryDir windows_;
};

// The data module and window are built inside the loop, so opening the journal is timed; building
// the scratch journal is not.
void OpenAndShowFirstScreen(benchmark::State& state) {
  Scratch scratch(9999);
  for (auto _ : state) {
    TVelmDataModule dm;
    dm.VelmDataModuleCreate();
    TMainForm form;
    form.show();
    // DoNotOptimize keeps the row-count read from being dropped.
    form.grab();  // paints the grid's first screen
    benchmark::DoNotOptimize(form.Grid()->JournalModel()->rowCount());
  }
}
BENCHMARK(OpenAndShowFirstScreen)->Unit(benchmark::kMillisecond);

// The window alone over a journal already open.
void ShowFirstScreen(benchmark::State& state) {
  // The data module is opened once outside the loop, so only the window is timed.
  Scratch scratch(9999);
  TVelmDataModule dm;
  dm.VelmDataModuleCreate();
  for (auto _ : state) {
    TMainForm form;
    form.show();
    form.grab();
    benchmark::DoNotOptimize(form.Grid()->JournalModel()->rowCount());
  }
}
BENCHMARK(ShowFirstScreen)->Unit(benchmark::kMillisecond);

void SwitchSortOrder(benchmark::State& state) {
  Scratch scratch(9999);
  TVelmDataModule dm;
  dm.VelmDataModuleCreate();
  TMainForm form;
  form.show();
  const JournalGridModel* model = form.Grid()->JournalModel();
  int diver = 0;
  while (model->FieldName(diver) != "Diver") ++diver;
  for (auto _ : state) {
    // Each click reverses the direction, so iterations alternate between ascending and descending.
    form.LogGridTitleClick(diver);  // ascending, descending, ...
    form.Grid()->viewport()->grab();
  }
}
BENCHMARK(SwitchSortOrder)->Unit(benchmark::kMillisecond);

// The search dialog answered as a diver would: one diver's name typed and
// OK pressed. Everything else a box would ask is answered OK.
class SearchAnswers final : public os::UiServices {
 public:
  // Every message box is answered OK; file dialogs return no name, the colour dialog is cancelled
  // and shell opens fail.
  int MessageBox(const os::MessageRequest&) override { return os::IdOk; }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return std::nullopt; }
  bool ShellOpen(const QString&) override { return false; }
  void ShowHelp(const QString&, int) override {}
  // Only the search form is filled: the diver is typed and OK pressed, and its own result is
  // returned; any other dialog is rejected.
  int ShowModal(QDialog& dialog) override {
    auto* form = dynamic_cast<TSerchForm*>(&dialog);
    if (form == nullptr) return QDialog::Rejected;
    form->DiverCombo->setEditText(QStringLiteral("Ann Okafor"));
    form->OKButtonClick();
    return dialog.result();
  }
};

// A search over the 9999 dives (one diver in six: 1667 results) until the
// grid shows its first screen of them; leaving search mode is not timed.
void SearchAndShowResults(benchmark::State& state) {
  Scratch scratch(9999);
  TVelmDataModule dm;
  dm.VelmDataModuleCreate();
  TMainForm form;
  form.show();
  SearchAnswers answers;
  // The answers stay installed for the loop and are removed before they go out of scope.
  os::SetUi(&answers);
  QToolButton* button = form.Button("SerchSpdBtn");
  for (auto _ : state) {
    // Checking then clicking enters search mode; the paused part checks the result and unchecks
    // and clicks to leave it. Ann Okafor is kDivers[1], matching ids 1, 7, ..., 9997: 1667
    // records.
    button->setChecked(true);
    form.SerchSpdBtnClick();
    form.grab();
    state.PauseTiming();
    if (dm.SearchMode != 1 || dm.LogTable.RecordCount() != 1667) state.SkipWithError("the search found other records");
    button->setChecked(false);
    form.SerchSpdBtnClick();
    state.ResumeTiming();
  }
  os::SetUi(nullptr);
}
BENCHMARK(SearchAndShowResults)->Unit(benchmark::kMillisecond);

void ScrollOnePage(benchmark::State& state) {
  Scratch scratch(9999);
  TVelmDataModule dm;
  dm.VelmDataModuleCreate();
  TMainForm form;
  form.show();
  int row = 0;
  for (auto _ : state) {
    // Advances 30 rows and wraps: row 9990 goes to 21.
    row = (row + 30) % 9999;
    form.Grid()->scrollTo(form.Grid()->JournalModel()->index(row, 0));
    form.Grid()->viewport()->grab();
  }
}
BENCHMARK(ScrollOnePage)->Unit(benchmark::kMillisecond);

// Sorts by the first column, steps forward five times, scrolls to the Min.Water column at the
// current row, and returns 0 only if the PNG was saved.
int Shot(const char* file, int records) {
  Scratch scratch(records);
  TVelmDataModule dm;
  dm.VelmDataModuleCreate();
  TMainForm form;
  form.resize(1100, 700);
  form.show();
  form.LogGridTitleClick(0);  // by date
  for (int i = 0; i < 5; ++i) form.NextSpdBtnClick();
  // Scrolled to the depth and temperature columns, where each cell shows
  // its record's unit.
  JournalGridModel* model = form.Grid()->JournalModel();
  for (int c = 0; c < model->columnCount(); ++c) {
    if (model->FieldName(c) == QLatin1String("Min.Water")) {
      form.Grid()->scrollTo(model->index(model->CurrentRow(), c));
    }
  }
  QApplication::processEvents();
  const bool saved = form.grab().save(QString::fromLocal8Bit(file));
  std::printf("%s %s\n", saved ? "wrote" : "could not write", file);
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is answered before any Qt object exists.
  if (helpers::AnswerHelp(argc, argv,
                          "usage: bench_main_window [BENCHMARK OPTIONS]\n"
                          "       bench_main_window --shot FILE RECORDS\n"
                          "Measures the journal grid over 9999 records; --shot draws the main window\n"
                          "over RECORDS records into the PNG file FILE. Benchmark options:\n"
                          "  --benchmark_filter=REGEX --benchmark_repetitions=N --benchmark_format=json ...\n")) {
    return 0;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // --shot applies only with exactly three arguments; a non-numeric count gives atoi's 0 records.
  // Anything else goes to the benchmark options.
  if (argc == 4 && std::strcmp(argv[1], "--shot") == 0) return Shot(argv[2], std::atoi(argv[3]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
