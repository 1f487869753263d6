// Record operations over log books of the sizes the program allows:
// importing a journal package of 1000 records with their profile files
// (against copying the same package folder with cp -r), and deleting 100
// selected records of a 9999-record journal with their files and the
// mirror written again.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/CopyYardstick.h"
#include "bench/DiveFixture.h"
#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"

namespace {

JournalRecord Dive(int id) {
  JournalRecord r;
  r.ID = id;
  r.Mode = 1;
  r.Date = 36000 + id / 3;
  r.No = QString::number(1 + id % 3);
  r.EntryTime = *fmt::TryEncodeTime(8 + id % 10, id % 60, 0);
  r.DiveTime = *fmt::TryEncodeTime(0, 45, 0);
  r.Diver = QStringLiteral("Diver %1").arg(id % 97);
  r.Site = QStringLiteral("Site %1").arg(id % 31);
  r.MaxDepth = QStringLiteral("31.5");
  r.Memo = QStringLiteral("Dive %1 along the wall.").arg(id);
  return r;
}

// A profile file of a 45-minute dive: header, 540 depth samples, 9 water
// temperatures.
QByteArray ProfileFile(int id) {
  QByteArray p = "M,2001,5,12,1,10,4,9,10,48,30,1,35,315,182,45," + QByteArray::number(id % 10) + "\r\n\r\n";
  for (int t = 1; t <= 540; ++t) p += QByteArray::number(100 + (t * 7 + id) % 215) + "\r\n";
  p += "\r\n";
  for (int t = 0; t < 9; ++t) p += "18" + QByteArray::number(t) + "\r\n";
  return p;
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

struct Fixture {
  QTemporaryDir dir;
  QString package;
  QString journal9999;  // LOG.DB and its companions of 9999 records
  std::unique_ptr<TVelmDataModule> dm;

  Fixture() {
    qputenv("KELDORAN_WINDIR", dir.filePath("WINDOWS").toLocal8Bit());
    QDir().mkpath(dir.filePath("program"));
    QDir::setCurrent(dir.filePath("program"));
    dm = std::make_unique<TVelmDataModule>();
    dm->VelmDataModuleCreate();

    package = dir.filePath("package");
    QDir().mkpath(package);
    QByteArray csv;
    for (int id = 1; id <= 1000; ++id) {
      csv += csv::EncodeRecord(Dive(id));
      Write(package + QStringLiteral("/VELM%1.LOG").arg(id, 4, 10, QChar('0')), ProfileFile(id));
    }
    Write(package + "/logtable.csv", csv);

    journal9999 = dir.filePath("journal9999");
    QDir().mkpath(journal9999);
    fixture::CreateJournal(journal9999, 9999, Dive);
  }

  // An empty log book, or the 9999-record journal, in place of the current one.
  void FreshLogBook(bool full) {
    dm->LogTable.Close();
    // Everything but the lock file the data module holds.
    QDir book(dm->LogBookFolder);
    for (const QFileInfo& entry : book.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (entry.fileName() == QLatin1String("KELDORAN.LCK")) continue;
      if (entry.isDir()) {
        QDir(entry.filePath()).removeRecursively();
      } else {
        QFile::remove(entry.filePath());
      }
    }
    if (full) {
      for (const QString& f : QDir(journal9999).entryList(QDir::Files))
        QFile::copy(QDir(journal9999).filePath(f), QDir(dm->LogBookFolder).filePath(f));
    }
    dm->Serial = 1;
    dm->OpenJournalTable();
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_ImportPackage1000(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.FreshLogBook(false);
    state.ResumeTiming();
    if (f.dm->ImportPackage(f.package) != 0) state.SkipWithError("import failed");
  }
  state.counters["records"] = f.dm->LogTable.RecordCount();
}
BENCHMARK(BM_ImportPackage1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: the same package folder copied with cp -r.
void BM_CopyPackageCpR(benchmark::State& state) {
  Fixture& f = TheFixture();
  fixture::TimeCopyTree(state, f.package, f.dir.filePath("copy"));
}
BENCHMARK(BM_CopyPackageCpR)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Delete100Of9999(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.FreshLogBook(true);
    std::vector<db::Bookmark> marks;
    for (int row = 50; row < 9999 && marks.size() < 100; row += 97) {
      marks.push_back(f.dm->LogTable.BookmarkAt(row));
      const int id = row + 1;
      Write(f.dm->ProfilePath(id), ProfileFile(id));
      const QString vid = QDir(f.dm->LogBookFolder).filePath(QStringLiteral("VELM%1.VID").arg(id, 4, 10, QChar('0')));
      QDir().mkpath(vid);
      Write(vid + "/VIDE0001.JPG", QByteArray(20000, 'j'));
      Write(QDir(f.dm->LogBookFolder).filePath(QStringLiteral("VELM%1.ALB").arg(id, 4, 10, QChar('0'))), "album");
    }
    state.ResumeTiming();
    if (f.dm->DeleteSelectedRecords(marks) != 100) state.SkipWithError("not all deleted");
  }
  state.counters["left"] = f.dm->LogTable.RecordCount();
}
BENCHMARK(BM_Delete100Of9999)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
