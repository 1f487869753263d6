// Every write, rename and flush of an operation on the log book is made to
// fail, or the process to stop there, once for each step in turn; after
// each, the next start must hold every record that had been committed.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <map>
#include <set>

#include "platform/os/FileFaults.h"
#include "settings/ArticleLists.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/store/LogBookSetup.h"
#include "tests/support/TestFolders.h"
#include "watchlink/ProfileWriter.h"
#include "watchlink/ReceiveSteps.h"

namespace {

using Files = std::map<QString, QByteArray>;

class FaultSweepTest : public test::TestFolders {
 protected:
  void TearDown() override {
    os::DisarmFileFault();
    TestFolders::TearDown();
  }
  QString Log(const QString& name) const { return InProgram("LOG/" + name); }

  // Every file under the program and Windows folders.
  Files Snapshot() const {
    Files files;
    for (const QString& root : {ProgramFolder(), WindowsFolder()}) {
      QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString path = it.next();
        files[path] = test::ReadAll(path);
      }
    }
    return files;
  }
  void Restore(const Files& files) const {
    for (const QString& root : {ProgramFolder(), WindowsFolder()}) {
      for (const QFileInfo& e : QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (e.isDir()) QDir(e.filePath()).removeRecursively();
        else QFile::remove(e.filePath());
      }
    }
    for (const auto& [path, bytes] : files) {
      QDir().mkpath(QFileInfo(path).path());
      test::WriteAll(path, bytes);
    }
  }

  // The IDs of the next start's journal; a start that fails holds none.
  std::set<int> NextStart() {
    TVelmDataModule dm;
    if (dm.VelmDataModuleCreate() != 0) return {};
    const std::set<int> ids = test::JournalIds(dm);
    dm.VelmDataModuleDestroy();
    return ids;
  }
  // A start and shutdown as the program runs them.
  static void StartAndStop() {
    TVelmDataModule dm;
    if (dm.VelmDataModuleCreate() == 0) dm.VelmDataModuleDestroy();
  }
  struct Figures {
    int stops = 0;      // steps at which the operation was made to fail or stop
    int recovered = 0;  // of those, the ones after which every check held
    int steps = 0;      // steps of an undisturbed run
  };
  static int FailuresSoFar() {
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }
  // Runs `operation` from `base` once for every step in turn with `mode`,
  // then `check` (which looks at what the next start finds).
  Figures Sweep(os::FaultMode mode, const Files& base, const std::function<void()>& operation,
                const std::function<void(int step)>& check) {
    Figures figures;
    for (int step = 1;; ++step) {
      Restore(base);
      ui.Clear();
      os::ArmFileFault(mode, step);
      try {
        operation();
      } catch (...) {
        // an error the program would show in its exception box
      }
      const int seen = os::FileStepsSeen();
      os::DisarmFileFault();
      if (seen < step) {
        figures.steps = seen;
        check(0);
        break;
      }
      SCOPED_TRACE(testing::Message() << (mode == os::FaultMode::StopAt ? "stop" : "fail")
                                      << " at step " << step);
      const int before = FailuresSoFar();
      check(step);
      ++figures.stops;
      if (FailuresSoFar() == before) ++figures.recovered;
      if (HasFatalFailure()) break;
    }
    std::printf("[ sweep    ] %s, %s: %d steps, %d of %d %s recovered\n",
                testing::UnitTest::GetInstance()->current_test_info()->name(),
                mode == os::FaultMode::StopAt ? "stop" : "fail", figures.steps, figures.recovered,
                figures.stops, mode == os::FaultMode::StopAt ? "stop points" : "failures");
    return figures;
  }
  void SweepBoth(const Files& base, const std::function<void()>& operation,
                 const std::function<void(int)>& check) {
    for (const os::FaultMode mode : {os::FaultMode::StopAt, os::FaultMode::FailAt}) {
      const Figures f = Sweep(mode, base, operation, check);
      EXPECT_GT(f.steps, 0);
      EXPECT_EQ(f.stops, f.steps);
      EXPECT_EQ(f.recovered, f.stops);
    }
  }
  test::ScriptedUi ui;
};

TEST_F(FaultSweepTest, TheRebuildFromTheMirror) {
  test::MakeLogBook(20, true);
  for (const char* f : {"LOG.DB", "LOG.PX", "LOG.KIX"}) QFile::remove(Log(f));
  SweepBoth(Snapshot(), StartAndStop, [&](int) { EXPECT_EQ(NextStart(), test::IdRange(1, 20)); });
}

TEST_F(FaultSweepTest, TheMendOfADamagedJournal) {
  test::MakeDamagedLogBook(10, 12);
  SweepBoth(Snapshot(), StartAndStop, [&](int) { EXPECT_EQ(NextStart(), test::IdRange(1, 12)); });
}

TEST_F(FaultSweepTest, TheReceiveOfADive) {
  test::MakeLogBook(20, true);
  bool added = false;
  const auto download = [](int, const QString& path, watch::WatchHeader& header) {
    header.unit = 'M';
    header.year = 2003;
    header.month = 8;
    header.day = 2;
    header.diveNumber = 1;
    header.maxDepth = 123;
    watch::ProfileFileWriter file;
    if (!file.Create(path)) return watch::kCreateFailed;
    for (const char* line : {"M,2003,8,2,1,10,0,0,10,40,0,0,0,123,200,50,40", "", "015", "020"}) {
      if (!file.WriteLine(line)) return watch::kWriteFailed;
    }
    return file.Close() ? watch::kOk : watch::kWriteFailed;
  };
  const auto receive = [&] {
    added = false;
    TVelmDataModule dm;
    if (dm.VelmDataModuleCreate() != 0) return;
    dm.Serial = 21;
    const watch::DownloadOutcome outcome = watch::ReceiveOneDive(dm, dm.LogBookFolder, 1, download);
    added = outcome.kind == watch::DownloadOutcome::Kind::RecordAdded;
    dm.WriteCsvFile();  // the receive dialog closes
    dm.VelmDataModuleDestroy();
  };
  SweepBoth(Snapshot(), receive, [&](int step) {
    const std::set<int> ids = NextStart();
    std::set<int> expected = test::IdRange(1, 20);
    if (added) expected.insert(21);
    EXPECT_EQ(ids, expected) << "added " << added;
    // A dive that did not become a record leaves no file to use up its number.
    EXPECT_EQ(QFileInfo::exists(Log("VELM0021.LOG")), ids.count(21) == 1);
    if (step == 0) {
      EXPECT_TRUE(added);
    }
  });
}

TEST_F(FaultSweepTest, TheSaveOfAList) {
  test::MakeLogBook(1, true);
  const QStringList before = {"Ann", "Bob", "Carla"};
  const QStringList after = {"Dora", "Emil", "Fay", "Gus"};
  {
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    articles::ArticleLists lists;
    ASSERT_EQ(articles::Load(lists), articles::LoadResult::Loaded);
    lists.Divers = before;
    lists.DiversChanged = true;
    ASSERT_TRUE(articles::Save(lists, dm));
    dm.VelmDataModuleDestroy();
  }
  bool saved = false;
  const auto save = [&] {
    saved = false;
    TVelmDataModule dm;
    if (dm.VelmDataModuleCreate() != 0) return;
    articles::ArticleLists lists;
    articles::Load(lists);
    lists.Divers = after;
    lists.DiversChanged = true;
    saved = articles::Save(lists, dm);
  };
  SweepBoth(Snapshot(), save, [&](int step) {
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    if (step == 0 || saved) {
      EXPECT_EQ(dm.DiverList, after);
    } else {
      EXPECT_TRUE(dm.DiverList == before || dm.DiverList == after)
          << dm.DiverList.join(',').toStdString();
    }
  });
}

TEST_F(FaultSweepTest, TheMirrorWrite) {
  test::MakeLogBook(19, true);
  {
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    journal::AppendRecord(dm.LogTable, test::NumberedDive(20));  // not yet in the mirror
  }
  const QByteArray old = test::ReadAll(Log("logtable.csv"));
  int written = -1;
  const auto write = [&] {
    written = -1;
    TVelmDataModule dm;
    if (dm.VelmDataModuleCreate() != 0) return;
    written = dm.WriteCsvFile();
  };
  SweepBoth(Snapshot(), write, [&](int step) {
    // The mirror is the old file or the complete new one, never a mixture.
    const QByteArray now = test::ReadAll(Log("logtable.csv"));
    std::vector<int> ids;
    csv::ReadFile(Log("logtable.csv"), [&](const char* r) { ids.push_back(csv::RecordId(r).value_or(-1)); });
    if (step == 0 || written == 0) {
      EXPECT_EQ(ids.size(), 20u);
    } else {
      EXPECT_TRUE(now == old || ids.size() == 20u);
    }
    EXPECT_EQ(now.size() % csv::kRecordSize, 0);
    // The journal itself holds every record (and that start's shutdown
    // writes the mirror), so one built from the mirror when the journal is
    // lost holds them too.
    EXPECT_EQ(NextStart(), test::IdRange(1, 20));
    for (const char* f : {"LOG.DB", "LOG.PX", "LOG.KIX"}) QFile::remove(Log(f));
    EXPECT_EQ(NextStart(), test::IdRange(1, 20));
  });
}

}  // namespace
