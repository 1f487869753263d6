// keldoran-tool run as a process, the way a script runs it: no display, a
// program folder and a Windows folder of its own, the watch simulator on a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <sys/stat.h>
#include <map>

#include "platform/os/Formats.h"
#include "platform/os/SingleInstance.h"
#include "profile_library/velm.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"
#include "store/Velm.h"
#include "tests/support/TestFolders.h"
#include "tests/watchlink/Simulator.h"
#include "tests/watchlink/WatchMemory.h"

namespace {

// The result of one run of the tool. code stays -1 when the process timed out or did not exit
// normally.
struct ToolRun {
  int code = -1;
  QString out;
  QString err;
};

// Every file below `folder` with its bytes (not the simulator's link to its
// pseudo-terminal).
using Snapshot = std::map<QString, QByteArray>;
// Keys are paths relative to `folder`, so snapshots taken at different times compare entry by
// entry. A std::map orders the keys, so two snapshots compare in a fixed order.
Snapshot Files(const QString& folder) {
  Snapshot files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = test::ReadAll(path);
  }
  return files;
}

// Lists the paths in map order. Comparing these lists first makes a failure print which files
// appeared or vanished, before comparing the contents.
QStringList Keys(const Snapshot& s) {
  QStringList keys;
  for (const auto& [k, v] : s) keys << k;
  return keys;
}

// A movie `folder`/dive.avi in the album of record `id` of the log book in
// `log`, its capture VIDE0001.JPG.
void AddMovieToAlbum(const QString& log, const QString& folder, int id) {
  // The id is padded to four digits, so id 1 gives VELM0001.ALB in `log`.
  const QByteArray album = QFile::encodeName(log + QStringLiteral("/VELM%1.ALB").arg(id, 4, 10, QChar(u'0')));
  const QByteArray movie = QFile::encodeName(folder + "/dive.avi");
  test::WriteAll(folder + "/dive.avi", "movie");
  VelmAlbumData data{};
  // The album is written in three steps, and each must return 1. First a list count of 1, then
  // entry 1 set to the movie's path, then the entry's data stored under that same path.
  data.Kind = 2;
  std::strcpy(data.Comment, "Turtle");
  std::strcpy(data.Capture, "VIDE0001.JPG");
  ASSERT_EQ(set_album_prof_int(id, "List", "Count", 10, 1, album.constData()), 1);
  ASSERT_EQ(set_album_prof_idx_data(id, "List", 1, movie.constData(), album.constData()), 1);
  ASSERT_EQ(set_album_prof_data(id, movie.constData(), &data, album.constData()), 1);
}

class KeldoranToolTest : public test::TestFolders {
 protected:
  // The tool as a script starts it: no display, Qt told nothing.
  ToolRun Tool(const QStringList& args) {
    // Display variables are removed so the tool runs as it would from a script. KELDORAN_WINDIR
    // points at windowsFolder_ when a test set one, otherwise at the test's own Windows folder.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert(QStringLiteral("KELDORAN_WINDIR"),
               windowsFolder_.isEmpty() ? WindowsFolder() : windowsFolder_);
    // Without --logbook the tool works in the launcher's folder in here.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELDORAN_BIN_DIR "/keldoran-tool"), args);
    ToolRun r;
    // After 60 seconds the process is killed and reaped. The empty result with code -1 is
    // returned.
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      return r;
    }
    // A crash also gives -1, so no test can mistake it for an exit code. Both streams are read as
    // UTF-8.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

  // The Windows folder the tool is started with, when not the test's own.
  QString windowsFolder_;

  // The program folder the launcher keldoran would start Keldoran in.
  QString LauncherFolder() const { return dataHome_.filePath(QStringLiteral("keldoran")); }

  // Gives "<command> --logbook <program folder>". Tests append further options to this list.
  QStringList Book(const char* command) {
    return {QString::fromLatin1(command), QStringLiteral("--logbook"), ProgramFolder()};
  }

  // Writes a watch memory image to memory.bin in the program folder. The simulator (--image) and
  // the decode verb read it from there.
  void WriteImage(const std::vector<std::uint8_t>& memory) {
    test::WriteAll(InProgram("memory.bin"), QByteArray(reinterpret_cast<const char*>(memory.data()),
                                                       static_cast<qsizetype>(memory.size())));
  }

  QString InLog(const QString& name) const { return InProgram(QStringLiteral("LOG/") + name); }

  // A log book as the program leaves it: record 2 entered by hand, record 1
  // from the watch, the mirror written, the program ended.
  void MakeLogBook() {
    // VelmDataModuleCreate must return 0 before any record is appended. Record 2 is appended
    // before record 1, so the dump tests see that output follows ID order and not insertion order.
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    JournalRecord byHand;
    byHand.ID = 2;
    byHand.Mode = 2;
    byHand.Date = *fmt::TryEncodeDate(2002, 8, 1);
    byHand.Site = "Reef";
    byHand.WatchData = 2;
    journal::AppendRecord(dm.LogTable, byHand);
    // Record 2's profile file only has to exist. Its text is not a profile.
    test::WriteAll(dm.ProfilePath(2), "this is dummy log File.");
    JournalRecord watch;
    watch.ID = 1;
    watch.Date = *fmt::TryEncodeDate(2001, 5, 12);
    watch.No = "2";
    watch.EntryTime = *fmt::TryEncodeTime(10, 4, 9);
    watch.MaxDepth = "12.5";
    watch.Diver = "Ann";
    // A memo with CR LF checks how dump escapes control characters (see the expected "line
    // one\r\nline two").
    watch.Memo = "line one\r\nline two";
    journal::AppendRecord(dm.LogTable, watch);
    test::WriteAll(dm.ProfilePath(1), "M,2001,5,12,2,10,4,9,10,48,30,1,35,125,212,52,1\n\n005\n125\n\n212\n");
    dm.VelmDataModuleDestroy();
  }

 private:
  // Removed with the fixture. Its path is given to the tool as XDG_DATA_HOME, so the launcher
  // folder is always a fresh one.
  QTemporaryDir dataHome_;
};

// ---- receive, dump, check together -------------------------------------

TEST_F(KeldoranToolTest, ReceiveAddsARecordThatDumpShowsAndCheckAccepts) {
  // USERCONF must exist before the default diver, place and user article are written into it.
  // These defaults show up in the received record's fields.
  ASSERT_TRUE(QDir(ProgramFolder()).mkdir("USERCONF"));
  velmq::SetUconfString("Default", "Diver", "Ann");
  velmq::SetUconfString("Default", "Location", "Blue Hole");
  velmq::SetUconfIndexData("User Item", 1, "Camera,USER0001.LST");
  velmq::SetUconfIndexData("User Entry", 1, "Nikonos");
  // A dive in feet without a dive number.
  test::Header header;
  header.unit = 0xA6;
  header.diveNumber = 0;
  header.maxDepth = 41;
  header.minWater = 70;
  header.averageDepth = 17;
  header.minutes = 1;
  // The header's maximum depth, minimum water temperature and average depth (41, 70, 17) appear in
  // the expected "F" line. The two sample lists follow it as three-digit lines, separated by an
  // empty line.
  WriteImage(test::Memory(header, {2, 4, 16, 41, 30, 3}, {71, 70}));
  test::Simulator sim(ProgramFolder(), {"--image", InProgram("memory.bin")});
  ASSERT_TRUE(sim.Ready());

  const ToolRun receive = Tool(Book("receive") + QStringList{"--port", sim.Link()});
  ASSERT_EQ(receive.code, 0) << receive.err.toStdString();
  EXPECT_TRUE(receive.err.isEmpty()) << receive.err.toStdString();
  // "receiveing" is matched as the tool prints it.
  EXPECT_TRUE(receive.out.contains("Data receive | COM1 | receiveing |")) << receive.out.toStdString();
  EXPECT_TRUE(receive.out.contains("Data receiving completed: record 1, profile file VELM0001.LOG"))
      << receive.out.toStdString();
  EXPECT_EQ(test::ReadAll(InLog("VELM0001.LOG")),
            "F,2001,5,12,0,10,4,9,10,48,30,1,35,41,70,17,1\n\n"
            "002\n004\n016\n041\n030\n003\n\n071\n070\n");
  // The mirror holds exactly one record of csv::kRecordSize bytes.
  EXPECT_EQ(QFileInfo(InLog("logtable.csv")).size(), csv::kRecordSize);

  const ToolRun dump = Tool(Book("dump"));
  ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
  // SkipEmptyParts drops the trailing empty piece, leaving the header line and the one record.
  const QStringList lines = dump.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << dump.out.toStdString();
  EXPECT_TRUE(lines[0].startsWith("ID\tMode\tDate\tNo\tEntry Time\tSurf. Time\tDiver\tLoc./Site\t"));
  EXPECT_TRUE(lines[0].endsWith("\tMemo\tWatchData"));
  // The feet dive is stored with Mode 2. Its dive number 0 is shown as "-", and the defaults fill
  // in Diver, Loc./Site and the Camera/Nikonos article.
  EXPECT_EQ(lines[1],
            "1\t2\t2001/05/12\t-\t10:04:09\t10:48:30\tAnn\tBlue Hole\t\t17\t41\t70\t70\t"
            "01:35:00\t00:00:20\t\t\t\t\t\t\t\t\t\tCamera\tNikonos\t\t\t\t\t\t\t\t1");

  const ToolRun check = Tool(Book("check"));
  EXPECT_EQ(check.code, 0) << check.out.toStdString();
  EXPECT_TRUE(check.out.endsWith("result: consistent, 1 record(s)\n")) << check.out.toStdString();
}

// Without --logbook the tool works where the installed launcher starts the
// program: reading verbs never create that folder, a download does.
TEST_F(KeldoranToolTest, WithoutLogbookTheVerbsUseTheLaunchersProgramFolder) {
  const QString folder = LauncherFolder();
  // Each reading verb exits with 2 on the missing launcher folder and must not create it.
  for (const char* command : {"dump", "check"}) {
    const ToolRun r = Tool({QString::fromLatin1(command)});
    EXPECT_EQ(r.code, 2) << command;
    EXPECT_TRUE(r.err.startsWith("keldoran-tool: no log book: the folder " + folder + " does not exist"))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder)) << command;
  }

  // Receive without --logbook creates the launcher folder with LOG and USERCONF, and names the log
  // book on its first output line.
  WriteImage(test::Memory(test::Header{}, {5, 12}, {215}));
  test::Simulator sim(ProgramFolder(), {"--image", InProgram("memory.bin")});
  ASSERT_TRUE(sim.Ready());
  const ToolRun receive = Tool({"receive", "--port", sim.Link()});
  ASSERT_EQ(receive.code, 0) << receive.err.toStdString();
  EXPECT_TRUE(receive.out.startsWith("log book: " + folder + "/LOG\n")) << receive.out.toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder + "/LOG/VELM0001.LOG"));
  EXPECT_TRUE(QFileInfo(folder + "/USERCONF").isDir());

  const ToolRun dump = Tool({"dump"});
  EXPECT_EQ(dump.code, 0) << dump.err.toStdString();
  // Two lines: the header and the one received record.
  EXPECT_EQ(dump.out.count(u'\n'), 2) << dump.out.toStdString();
  const ToolRun check = Tool({"check"});
  EXPECT_EQ(check.code, 0) << check.out.toStdString();
  EXPECT_TRUE(check.out.endsWith("result: consistent, 1 record(s)\n")) << check.out.toStdString();
}

TEST_F(KeldoranToolTest, DumpWritesEveryFieldOfEveryRecordInIdOrder) {
  MakeLogBook();

  const ToolRun r = Tool(Book("dump"));

  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Splitting on every '\n' gives 4 pieces: the header, record 1, record 2, and the empty piece
  // after the final newline.
  const QStringList lines = r.out.split('\n');
  ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
  // The record appended second comes first because of its ID. The memo's CR LF is printed as the
  // four characters \r\n, so the record stays on one line.
  EXPECT_EQ(lines[1],
            "1\t1\t2001/05/12\t2\t10:04:09\t\tAnn\t\t\t\t12.5\t\t\t\t\t\t\t\t\t\t\t\t\t\t"
            "\t\t\t\t\t\t\t\tline one\\r\\nline two\t1");
  EXPECT_EQ(lines[2],
            "2\t2\t2002/08/01\t\t\t\t\tReef\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"
            "\t\t\t\t\t\t\t\t\t2");
  EXPECT_EQ(lines[3], "");
}

// The log book lies where KELDORAN.INI says, as for the program.
struct LogDirCase {
  const char* name;
  const char* logDir;  // "Config"/"Log Dir", under the program folder
  bool moveJournal;    // the journal moved from LOG to that folder first
  int code;
};

void PrintTo(const LogDirCase& c, std::ostream* os) { *os << c.name; }

class LogDirTest : public KeldoranToolTest, public ::testing::WithParamInterface<LogDirCase> {};

// The journal is written to LOG first. For moveJournal, LOG is renamed to the configured folder,
// and then "Config"/"Log Dir" is set to it.
TEST_P(LogDirTest, DumpReadsTheJournalOfTheConfiguredFolder) {
  MakeLogBook();
  const QString folder = InProgram(QString::fromLatin1(GetParam().logDir));
  if (GetParam().moveJournal) {
    ASSERT_TRUE(QDir().rename(InProgram("LOG"), folder));
  }
  velmq::SetProfPath("Config", "Log Dir", folder);

  const ToolRun r = Tool(Book("dump"));

  EXPECT_EQ(r.code, GetParam().code) << r.err.toStdString();
  // A successful dump prints the header and the two records, so 3 newlines. A refused dump prints
  // nothing on standard output.
  EXPECT_EQ(r.out.count('\n'), GetParam().code == 0 ? 3 : 0) << r.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogDirTest,
    ::testing::Values(LogDirCase{"another_folder", "DIVES", true, 0},
                      // A folder that is not there: LOG under the program folder.
                      LogDirCase{"missing_folder", "GONE", false, 0},
                      // A folder without a journal is no log book, whatever LOG holds.
                      LogDirCase{"folder_without_journal", "WORK", false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Month 13 cannot be encoded as a date, so the field is left empty and named on standard error.
// The dive is still received, with exit code 0.
TEST_F(KeldoranToolTest, ReceiveKeepsADiveWhoseDateIsImpossibleAndSaysWhatWasLeftEmpty) {
  test::Header header;
  header.month = 13;
  header.diveNumber = 98;  // more than the one character "No" holds
  WriteImage(test::Memory(header, {5, 12}, {215}));
  test::Simulator sim(ProgramFolder(), {"--image", InProgram("memory.bin")});
  ASSERT_TRUE(sim.Ready());

  const ToolRun r = Tool(Book("receive") + QStringList{"--port", sim.Link()});

  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("were left empty: Date 2001/13/12")) << r.err.toStdString();
  // The record is shown as stored: "No" cut to its one character.
  EXPECT_TRUE(r.out.contains("\n1\t1\t\t9\t10:04:09\t")) << r.out.toStdString();
}

TEST_F(KeldoranToolTest, ReceiveRefusesWhileKeldoranRuns) {
  // The test process holds the single-instance guard, which the tool takes as a running Keldoran.
  os::SingleInstance keldoran(QStringLiteral("KELDORANGRAPH"));
  ASSERT_TRUE(keldoran.Acquire());

  const ToolRun r = Tool(Book("receive") + QStringList{"--port", InProgram("watch")});

  // The refusal exits with 2 and leaves the program folder empty, so the tool created neither LOG
  // nor USERCONF.
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.startsWith("keldoran-tool: Keldoran is running with the Windows folder "))
      << r.err.toStdString();
  EXPECT_TRUE(QDir(ProgramFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A Keldoran with another Windows folder holds the log book itself: the
// tool must not write into it.
TEST_F(KeldoranToolTest, ReceiveRefusesALogBookInUseByAnotherProgram) {
  ASSERT_TRUE(QDir(ProgramFolder()).mkdir("LOG"));
  // The lock is taken on KELDORAN.LCK in LOG, as another program using this log book would hold
  // it.
  os::SingleInstance other(InProgram("LOG"), QStringLiteral("KELDORAN.LCK"));
  ASSERT_EQ(other.Lock(), os::LockState::Held);

  const ToolRun r = Tool(Book("receive") + QStringList{"--port", InProgram("watch")});

  // The refusal exits with 1, and LOG still holds only the lock file afterwards.
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("This log book is in use by another Keldoran or keldoran-tool"))
      << r.err.toStdString();
  EXPECT_EQ(QDir(InProgram("LOG")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"KELDORAN.LCK"}));
}

// A Windows folder the guard cannot be made in is no running Keldoran.
TEST_F(KeldoranToolTest, ReceiveReportsAGuardThatCannotBeMadeAsWhatItIs) {
  windowsFolder_ = QStringLiteral("/sys");  // no file can be made there, not even by root

  const ToolRun r = Tool(Book("receive") + QStringList{"--port", InProgram("watch")});

  EXPECT_EQ(r.code, 1);
  // The message names the guard file the tool tried to create in that folder. It must not claim
  // that Keldoran is running.
  EXPECT_TRUE(r.err.startsWith("keldoran-tool: the lock file /sys/KELDORANGRAPH.lck cannot be "
                               "created: "))
      << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("is running"));
}

// ---- a failed download writes nothing -----------------------------------

struct FailedReceiveCase {
  const char* name;
  QStringList simulator;  // empty: no simulator, the port does not exist
  const char* cause;      // what the user is told beside "Data read failed"
};

void PrintTo(const FailedReceiveCase& c, std::ostream* os) { *os << c.name; }

class FailedReceiveTest : public KeldoranToolTest,
                          public ::testing::WithParamInterface<FailedReceiveCase> {};

TEST_P(FailedReceiveTest, LeavesEveryFileAsItWas) {
  MakeLogBook();
  std::unique_ptr<test::Simulator> sim;
  QString port = InProgram("no-such-port");
  // With no simulator options the port stays a path that does not exist. Otherwise the simulator
  // is started with the image plus the case's options, and its link becomes the port.
  if (!GetParam().simulator.isEmpty()) {
    WriteImage(test::Memory(test::Header{}, {5, 12}, {215}));
    sim = std::make_unique<test::Simulator>(
        ProgramFolder(), QStringList{"--image", InProgram("memory.bin")} + GetParam().simulator);
    ASSERT_TRUE(sim->Ready());
    port = sim->Link();
  }
  // Both folders are captured after the simulator is ready and before the receive starts, so only
  // the tool's own writes can differ.
  const Snapshot program = Files(ProgramFolder());
  const Snapshot windows = Files(WindowsFolder());

  const ToolRun r = Tool(Book("receive") + QStringList{"--port", port});

  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Data read failed")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("nothing was written")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(GetParam().cause)) << r.err.toStdString();
  // The simulator is stopped before the folder is read again. Its own log file, watchsim.log, is
  // left out on both sides because the simulator writes to it.
  sim.reset();
  Snapshot after = Files(ProgramFolder());
  after.erase("watchsim.log");
  Snapshot before = program;
  before.erase("watchsim.log");
  // The file lists are compared first so a failure names the extra or missing file. Then the
  // contents are compared, and the Windows folder as well.
  EXPECT_EQ(Keys(after), Keys(before));
  EXPECT_TRUE(after == before);
  EXPECT_TRUE(Files(WindowsFolder()) == windows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedReceiveTest,
    ::testing::Values(
        FailedReceiveCase{"bad_unit_code", {"--unit-byte", "0x12"}, "unit code 0x12, which is not this watch's"},
        FailedReceiveCase{"watch_falls_silent", {"--silent-after", "0"}, "The data broke off at block 1."},
        FailedReceiveCase{"no_such_port", {}, "could not be opened: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- check ----------------------------------------------------------------

TEST_F(KeldoranToolTest, CheckAcceptsALogBookAsTheProgramLeftItAndChangesNothing) {
  MakeLogBook();
  // A profile file with no journal record is only a note. The result is still consistent, with 2
  // records, and no file in either folder changes.
  test::WriteAll(InLog("VELM0009.LOG"), "M,2001,5,12,2,10,4,9,10,48,30,1,35,125,212,52,1\n\n");
  const Snapshot before = Files(ProgramFolder());
  const Snapshot windows = Files(WindowsFolder());

  const ToolRun r = Tool(Book("check"));

  EXPECT_EQ(r.code, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("note: VELM0009.LOG belongs to no journal record")) << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith("result: consistent, 2 record(s)\n")) << r.out.toStdString();
  EXPECT_TRUE(Files(ProgramFolder()) == before);
  EXPECT_TRUE(Files(WindowsFolder()) == windows);
}

struct MismatchCase {
  const char* name;
  // Receives the LOG folder and the program folder, and changes one of them before check runs.
  std::function<void(const QString& log, const QString& folder)> damage;
  const char* reported;  // "@" stands for the program folder
};

void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.name; }

class CheckMismatchTest : public KeldoranToolTest,
                          public ::testing::WithParamInterface<MismatchCase> {};

// The mirror with record `id` changed by `change`, or left out.
void RewriteMirror(const QString& path, int id, const std::function<bool(JournalRecord&)>& change) {
  std::vector<JournalRecord> records;
  csv::ReadFile(path, [&](const char* bytes) {
    JournalRecord copy = *csv::DecodeRecord(bytes);
    if (copy.ID != id || change(copy)) records.push_back(copy);
  });
  std::size_t next = 0;
  // The writer calls the callback for each slot until it returns false. Each call copies one
  // encoded record of exactly csv::kRecordSize bytes.
  ASSERT_TRUE(csv::WriteFile(path, [&](char* out) {
    if (next == records.size()) return false;
    std::memcpy(out, csv::EncodeRecord(records[next++]).constData(), csv::kRecordSize);
    return true;
  }));
}

TEST_P(CheckMismatchTest, ListsTheMismatchAndFails) {
  MakeLogBook();
  GetParam().damage(InProgram("LOG"), ProgramFolder());

  const ToolRun r = Tool(Book("check"));

  EXPECT_EQ(r.code, 1);
  // The expected line has "@" replaced by the program folder. The summary must still count the 2
  // records of the log book.
  const QString reported = QString::fromUtf8(GetParam().reported).replace(u'@', ProgramFolder());
  EXPECT_TRUE(r.out.contains(QStringLiteral("mismatch: ") + reported + u'\n')) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("mismatch(es) in 2 record(s)")) << r.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckMismatchTest,
    ::testing::Values(
        MismatchCase{"missing_profile_file",
                     [](const QString& log, const QString&) {
                       ASSERT_TRUE(QFile::remove(log + "/VELM0002.LOG"));
                     },
                     "record 2: its profile file VELM0002.LOG is missing"},
        MismatchCase{"record_missing_from_the_mirror",
                     [](const QString& log, const QString&) {
                       RewriteMirror(log + "/logtable.csv", 2,
                                     [](JournalRecord&) { return false; });
                     },
                     "record 2 is in LOG.DB but not in logtable.csv"},
        MismatchCase{"record_only_in_the_mirror",
                     [](const QString& log, const QString&) {
                       RewriteMirror(log + "/logtable.csv", 2,
                                     [](JournalRecord& r) {
                                       r.ID = 3;
                                       return true;
                                     });
                     },
                     "record 3 is in logtable.csv but not in LOG.DB"},
        MismatchCase{"field_differs",
                     [](const QString& log, const QString&) {
                       RewriteMirror(log + "/logtable.csv", 1,
                                     [](JournalRecord& r) {
                                       r.Diver = "Bob";
                                       return true;
                                     });
                     },
                     "record 1: \"Diver\" is \"Ann\" in LOG.DB but \"Bob\" in logtable.csv"},
        MismatchCase{"profile_in_other_units",
                     [](const QString& log, const QString&) {
                       // The profile is rewritten as a feet dive ("F") while record 1 keeps Mode
                       // 1.
                       test::WriteAll(log + "/VELM0001.LOG",
                                      "F,2001,5,12,2,10,4,9,10,48,30,1,35,41,70,17,1\n\n016\n\n70\n");
                     },
                     "record 1: VELM0001.LOG holds a dive in feet (F) but the record's \"Mode\" is 1"},
        MismatchCase{"capture_missing",
                     [](const QString& log, const QString& folder) { AddMovieToAlbum(log, folder, 1); },
                     "record 1: VELM0001.ALB entry 1 (@/dive.avi): its capture "
                     "VELM0001.VID/VIDE0001.JPG is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Same album as in the capture_missing case, but with VELM0001.VID/VIDE0001.JPG present, so check
// finds the capture and passes.
TEST_F(KeldoranToolTest, CheckFindsTheCaptureOfAnAlbumMovie) {
  MakeLogBook();
  AddMovieToAlbum(InProgram("LOG"), ProgramFolder(), 1);
  ASSERT_TRUE(QDir(InProgram("LOG")).mkdir("VELM0001.VID"));
  test::WriteAll(InLog("VELM0001.VID/VIDE0001.JPG"), "jpeg");

  const ToolRun r = Tool(Book("check"));

  EXPECT_EQ(r.code, 0) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains("mismatch")) << r.out.toStdString();
}

// ---- errors ---------------------------------------------------------------

struct ErrorCase {
  const char* name;
  QStringList args;  // "@" stands for the program folder
  const char* message;  // "@" likewise
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ToolErrorTest : public KeldoranToolTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ToolErrorTest, SaysWhatIsWrongAndWritesNothing) {
  // "@" in the arguments and in the message becomes the program folder.
  QStringList args = GetParam().args;
  args.replaceInStrings(QStringLiteral("@"), ProgramFolder());

  const ToolRun r = Tool(args);

  // Each error exits with 2, prints nothing on standard output, and leaves the program folder
  // empty. In decode_missing_image, memory.bin does not exist, so it cannot be read.
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  const QString message = QString::fromUtf8(GetParam().message).replace(u'@', ProgramFolder());
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("keldoran-tool: ") + message))
      << r.err.toStdString();
  EXPECT_TRUE(QDir(ProgramFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolErrorTest,
    ::testing::Values(
        ErrorCase{"no_command", {}, "no command given"},
        ErrorCase{"unknown_command", {"frobnicate"}, "unknown command frobnicate"},
        ErrorCase{"option_without_value", {"check", "--logbook"}, "--logbook needs a value"},
        ErrorCase{"option_of_another_command", {"check", "--logbook", "@", "--port", "COM1"},
                  "check takes no option --port"},
        ErrorCase{"receive_without_port", {"receive", "--logbook", "@"}, "receive needs --port"},
        ErrorCase{"decode_one_file", {"decode", "@/memory.bin"}, "decode takes 2 argument(s), not 1"},
        ErrorCase{"decode_missing_image", {"decode", "@/memory.bin", "@/VELM0001.LOG"},
                  "cannot read @/memory.bin"},
        ErrorCase{"missing_folder", {"check", "--logbook", "@/nowhere"},
                  "no log book: the folder @/nowhere does not exist"},
        ErrorCase{"receive_into_missing_folder", {"receive", "--logbook", "@/nowhere", "--port", "COM1"},
                  "no log book: the folder @/nowhere does not exist"},
        ErrorCase{"dump_of_a_folder_without_journal", {"dump", "--logbook", "@"},
                  "no log book: @/LOG holds no journal LOG.DB"},
        ErrorCase{"check_of_a_folder_without_journal", {"check", "--logbook", "@"},
                  "no log book: @/LOG holds no journal LOG.DB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeldoranToolTest, ADamagedJournalIsReportedAndLeftAsItIs) {
  MakeLogBook();
  QByteArray table = test::ReadAll(InLog("LOG.DB"));
  // LOG.DB is cut to half its size. Both verbs must fail with 2 and leave every file of the
  // program folder as it was.
  table.truncate(table.size() / 2);
  test::WriteAll(InLog("LOG.DB"), table);
  const Snapshot before = Files(ProgramFolder());

  for (const char* command : {"check", "dump"}) {
    const ToolRun r = Tool(Book(command));
    EXPECT_EQ(r.code, 2) << command;
    EXPECT_TRUE(r.err.startsWith("keldoran-tool: the journal cannot be read: ")) << r.err.toStdString();
  }
  EXPECT_TRUE(Files(ProgramFolder()) == before);
}

TEST_F(KeldoranToolTest, ReadingVerbsOnlyReadWhatTheProgramWouldOpen) {
  MakeLogBook();
  {
    // A memo that would clear the terminal and ring its bell.
    TVelmDataModule dm;
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    dm.LogTable.Last();
    dm.LogTable.Edit();
    // The escape sequence and the bell character are stored in the memo of the last record.
    dm.LogTable.FieldByName("Memo").SetAsString(QStringLiteral("clear\x1b[2J\abell"));
    dm.LogTable.Post();
    dm.VelmDataModuleDestroy();
  }
  // Copied from a system that ignores letter case.
  for (const char* ext : {"DB", "PX", "KIX"})
    ASSERT_TRUE(QFile::rename(InLog(QString("LOG.") + ext), InLog(QString("log.") + QString(ext).toLower())));
  // The Windows folder is removed, so any file the tool made there would make the folder exist
  // again (checked below).
  ASSERT_TRUE(QDir(WindowsFolder()).removeRecursively());
  const Snapshot before = Files(ProgramFolder());

  const ToolRun dump = Tool(Book("dump"));
  ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
  EXPECT_FALSE(dump.out.contains(QChar(0x1b)));
  EXPECT_FALSE(dump.out.contains(QChar(0x07)));
  // Each control character is printed as \x followed by two hex digits: ESC becomes \x1b and BEL
  // becomes \x07.
  EXPECT_TRUE(dump.out.contains("clear\\x1b[2J\\x07bell")) << dump.out.toStdString();
  const ToolRun check = Tool(Book("check"));
  EXPECT_FALSE(check.out.contains(QChar(0x1b))) << check.out.toStdString();
  // Nothing was created or changed, the Windows folder included.
  EXPECT_FALSE(QFileInfo::exists(WindowsFolder()));
  EXPECT_TRUE(Files(ProgramFolder()) == before);

  // A pipe under the journal's name is refused at once, not read forever.
  for (const char* ext : {"db", "px", "kix"}) QFile::remove(InLog(QString("log.") + ext));
  // A named pipe takes the journal's name. A tool that opened it for reading would block until the
  // 60-second kill and get code -1, instead of the expected 2.
  ASSERT_EQ(::mkfifo(QFile::encodeName(InLog("LOG.DB")).constData(), 0600), 0);
  for (const char* command : {"dump", "check"}) {
    const ToolRun r = Tool(Book(command));
    EXPECT_EQ(r.code, 2) << command;
    EXPECT_TRUE(r.err.contains("is not a regular file")) << r.err.toStdString();
  }
}

// ---- decode ---------------------------------------------------------------

TEST_F(KeldoranToolTest, DecodeWritesTheProfileFileOfASavedImage) {
  WriteImage(test::Memory(test::Header{}, {5, 12}, {215}));

  const ToolRun r = Tool({"decode", InProgram("memory.bin"), InProgram("VELM0001.LOG")});

  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // The decoded file is written at the path given as the second argument.
  EXPECT_EQ(test::ReadAll(InProgram("VELM0001.LOG")),
            "M,2001,5,12,3,10,4,9,10,48,30,1,35,185,214,92,44\n\n005\n012\n\n215\n");
}

TEST_F(KeldoranToolTest, DecodeOfAnImageWithoutValidHeaderLeavesTheProfileFileAlone) {
  // Only the first header field is set, to 0x12. That value is rejected as a unit code, and the
  // existing output file keeps its "kept" text.
  WriteImage(test::Memory(test::Header{0x12}, {5, 12}, {215}));
  test::WriteAll(InProgram("VELM0001.LOG"), "kept");

  const ToolRun r = Tool({"decode", InProgram("memory.bin"), InProgram("VELM0001.LOG")});

  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("unknown unit code 0x12")) << r.err.toStdString();
  EXPECT_EQ(test::ReadAll(InProgram("VELM0001.LOG")), "kept");
}

}  // namespace

// Scripts find the verbs in the tool's usage; each one explains itself on
// --help, on standard output, and touches nothing.
TEST_F(KeldoranToolTest, EveryListedVerbAnswersHelpWithItsUsage) {
  const ToolRun all = Tool({QStringLiteral("--help")});
  ASSERT_EQ(all.code, 0);
  QStringList verbs;
  // Matches lines such as "keldoran-tool receive ..." or "usage: keldoran-tool ...". It captures
  // the verb and an optional second lower-case word, which is passed as a second argument.
  const QRegularExpression usageLine(QStringLiteral("^ *(?:usage: )?keldoran-tool ([a-z-]+(?: [a-z-]+)?)"));
  for (const QString& line : all.out.split(u'\n')) {
    const auto m = usageLine.match(line);
    if (m.hasMatch()) verbs << m.captured(1);
  }
  // Fewer than 4 matches means the pattern no longer fits the usage text.
  ASSERT_GE(verbs.size(), 4) << all.out.toStdString();
  for (const QString& verb : verbs) {
    SCOPED_TRACE(verb.toStdString());
    QStringList args = verb.split(u' ');
    args << QStringLiteral("--help");
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: keldoran-tool ") + verb)) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  }
  // None of the help calls may create anything in the program folder.
  EXPECT_TRUE(QDir(ProgramFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

namespace {

TEST_F(KeldoranToolTest, PortChoosesThePortInUseAndTheDeviceBehindIt) {
  // Choosing COM2 with a device lists the ports: the chosen one is marked with "*" and the line
  // after the port list reports serial devices. The choice is stored as "Config"/"Serial Port" 2
  // and "Ports"/"COM2".
  const ToolRun set = Tool({"port", "2", "/dev/ttyUSB9"});
  ASSERT_EQ(set.code, 0) << set.err.toStdString();
  const QStringList lines = set.out.split(u'\n');
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[1], "* COM2 /dev/ttyUSB9");
  EXPECT_TRUE(lines[0].startsWith("  COM1 "));
  EXPECT_TRUE(lines[3].startsWith("serial devices found: "));
  EXPECT_EQ(velmq::GetProfInt("Config", "Serial Port"), 2);
  EXPECT_EQ(velmq::GetProfPath("Ports", "COM2").value_or(""), "/dev/ttyUSB9");
  EXPECT_FALSE(velmq::GetProfPath("Ports", "COM1"));  // untouched ports follow the default

  const ToolRun show = Tool({"port"});
  EXPECT_EQ(show.code, 0);
  // Without arguments, the verb shows the same three port lines that the setting call printed.
  EXPECT_EQ(show.out.section(u'\n', 0, 2), set.out.section(u'\n', 0, 2));

  // "4" and "x" are both refused with exit code 2, and the stored port stays 2.
  for (const char* bad : {"4", "x"}) {
    const ToolRun r = Tool({"port", bad});
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_TRUE(r.err.contains("no port number")) << r.err.toStdString();
  }
  EXPECT_EQ(velmq::GetProfInt("Config", "Serial Port"), 2);
}

}  // namespace
