// The receive dialog against a scripted communication unit: the record each
// download makes, the profile file beside it, the messages, and what a
// failed download leaves behind. Also the profile-file summaries on their
// own.
#include "watchlink/Commainunit.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include "platform/db/DbError.h"
#include "platform/os/Formats.h"
#include "profile_library/velm.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "store/Velm.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"
#include "tests/watchlink/Fakes.h"
#include "tests/watchlink/WatchMemory.h"
#include "tools/DiveImage.h"
#include "watchlink/ReceivedRecord.h"
#include "watchlink/WatchLink.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Header;
using test::Memory;

// Walks the table from its first row to Eof and returns the first record whose ID matches, or
// nullopt if none does; the table's cursor is left on the match or at Eof.
std::optional<JournalRecord> RecordWithId(db::Table& table, int id) {
  for (table.First(); !table.Eof(); table.Next()) {
    JournalRecord r = journal::ReadRecord(table);
    if (r.ID == id) return r;
  }
  return std::nullopt;
}

// Unwraps TryEncodeTime's optional directly, so callers pass only times that encode; the result
// compares with the record's time fields.
double Time(int h, int m, int s) { return *fmt::TryEncodeTime(h, m, s); }

class ReceiveDialogTest : public test::TestFolders {
 protected:
  // The folders must exist before the data module is created; ASSERT_EQ stops the test at once if
  // creation returns anything but 0.
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }

  // A dialog whose downloads read `memory` through the scripted unit.
  std::unique_ptr<TCommForm> Dialog() {
    // Each download builds a new fake unit from the fixture's clock and memory and copies the
    // failure switches when it runs, so a test can change them between Start clicks; the link's
    // Failure text goes back to the dialog through `failure`.
    auto form = std::make_unique<TCommForm>();
    form->Download = [this](int port, const QString& path, watch::WatchHeader& header, QString& failure) {
      ++downloads;
      test::FakeWatchPort unit(clock, memory);
      unit.openFails = openFails;
      unit.openDenied = openDenied;
      unit.silentAfter = silentAfter;
      test::RecordingProgress progress;
      watch::WatchLink link(unit, clock, progress);
      // COM n maps to /dev/ttyUSB(n−1), so port 1 appears as "COM1 (/dev/ttyUSB0)" in the failure
      // details below.
      link.DeviceForPort = [](int n) { return QStringLiteral("/dev/ttyUSB%1").arg(n - 1); };
      const int result = link.ReceiveWatchData(port, path, header);
      failure = link.Failure;
      return result;
    };
    return form;
  }

  QString Profile(int n) const { return dm.ProfilePath(n); }

  test::ScriptedUi ui;
  TVelmDataModule dm;
  test::FakeClock clock;
  // The watch memory image the fake unit serves; set before each Start.
  Bytes memory;
  bool openFails = false;
  bool openDenied = false;
  // -1 lets the unit answer throughout; the failure cases use -2 for no answer at all, 0 for
  // silence after the header and 1 for silence in the samples.
  int silentAfter = -1;
  // Counts calls to Download, so a test can show that a Start never reached the transfer.
  int downloads = 0;
};

// Each case is one Start; the dialog stays open and numbers go 1, 2, ...
TEST_F(ReceiveDialogTest, EachStartMakesOneRecordFromTheHeaderAndTheSamples) {
  // The expected values are the texts and numbers the journal record holds; mode 2 appears only in
  // the feet case.
  struct Case {
    const char* name;
    Header header;
    std::vector<int> depths, water;
    // Expected.
    int mode;
    const char* no;
    const char* maxDepth;
    const char* aveWater;
    double diveTime;
  };
  // Unit 0xA6 makes the header imperial, so a max depth of 35 becomes "35" with no decimal, while
  // the metric 5 of `shallow` becomes "0.5".
  Header imperial;
  imperial.unit = 0xA6;
  imperial.maxDepth = 35;
  Header shallow;
  shallow.maxDepth = 5;
  Header none, ten, seven;
  // As the expected No texts show, dive number 0 gives "-", 10 gives "1" and 7 gives "7".
  none.diveNumber = 0;
  ten.diveNumber = 10;
  seven.diveNumber = 7;
  // 720 samples at 10.0 m, all counting, give exactly one hour, so each counting sample adds 5 s;
  // 10 and 125 in metres, or 4 and 35 in feet, count two samples for 10 s. The temperatures 215,
  // 214, 212 sum to 641, and 641/3 truncates to 213, shown as "21.3".
  const std::vector<int> hour(720, 100);
  const Case cases[] = {
      {"empty data stream", shallow, {}, {}, 1, "3", "0.5", "0", 0},
      {"feet", imperial, {3, 4, 35}, {77}, 2, "3", "35", "77", Time(0, 0, 10)},
      {"dive number 0", none, {}, {}, 1, "-", "18.5", "0", 0},
      {"dive number 10", ten, {}, {}, 1, "1", "18.5", "0", 0},
      {"dive number 7", seven, {}, {}, 1, "7", "18.5", "0", 0},
      {"1.0 m counts, 0.9 m does not", Header{}, {5, 9, 10, 125}, {215, 214, 212}, 1, "3", "18.5",
       "21.3", Time(0, 0, 10)},
      {"720 counting samples", Header{}, hour, {215}, 1, "3", "18.5", "21.5", Time(1, 0, 0)},
  };
  // One dialog serves every case, so record IDs run 1, 2, ... in case order and `id` tracks the
  // record and profile number each Start should have made.
  auto form = Dialog();
  int id = 0;
  for (const Case& c : cases) {
    // Set before the click because the Download lambda reads `memory` when it runs.
    memory = Memory(c.header, c.depths, c.water);
    form->StartButtonClick();
    ++id;
    SCOPED_TRACE(c.name);
    const auto r = RecordWithId(dm.LogTable, id);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Mode, c.mode);
    EXPECT_EQ(r->No, c.no);
    EXPECT_EQ(r->MaxDepth, c.maxDepth);
    EXPECT_EQ(r->AveWater, c.aveWater);
    ASSERT_TRUE(r->DiveTime.has_value());
    EXPECT_NEAR(*r->DiveTime, c.diveTime, 1e-9);
    EXPECT_EQ(r->WatchData, 1);
    EXPECT_TRUE(QFileInfo::exists(Profile(id)));
  }
  // No Start made more than one record: the count equals the number of cases.
  EXPECT_EQ(dm.LogTable.RecordCount(), id);
  EXPECT_TRUE(form->RecordAdded);
}

TEST_F(ReceiveDialogTest, RecordFieldsDefaultsAndCompletionMessage) {
  // These defaults are copied into the new record's Diver, Buddy and Site.
  dm.DefaultDiver = "Ann";
  dm.DefaultBuddy = "Bo";
  dm.DefaultPlace = "Blue Hole";
  // User item 1 gives the article "Camera", the text before its comma; item 2 has no comma and
  // item 3 has nothing before it, so both give an empty article, yet entry 2 "kept" is still
  // stored; item 4 is unset and stays empty.
  velmq::SetUconfIndexData("User Item", 1, "Camera,USER0001.LST");
  velmq::SetUconfIndexData("User Entry", 1, "ABCDEFGHIJKLMNOPQRST");  // the full 20 characters
  velmq::SetUconfIndexData("User Item", 2, "NoComma");
  velmq::SetUconfIndexData("User Entry", 2, "kept");
  velmq::SetUconfIndexData("User Item", 3, ",USER0003.LST");
  // Depths of 0.5, 0.9, 1.0 and 12.5 m: only the last two count, giving 10 s.
  memory = Memory(Header{}, {5, 9, 10, 125}, {215, 214, 212});

  auto form = Dialog();
  form->StartButtonClick();

  JournalRecord expected;
  expected.ID = 1;
  expected.Mode = 1;
  expected.Date = *fmt::TryEncodeDate(2001, 5, 12);
  expected.No = "3";
  expected.EntryTime = Time(10, 4, 9);
  expected.SurfTime = Time(10, 48, 30);
  expected.RestTime = Time(1, 35, 0);
  expected.MaxDepth = "18.5";
  // MinWater "21.4" comes from the header's 214, not from the samples, whose lowest is 212;
  // AveWater comes from the samples.
  expected.MinWater = "21.4";
  expected.AveWater = "21.3";
  expected.AveDepth = "9.2";
  expected.DiveTime = Time(0, 0, 10);
  expected.WatchData = 1;
  expected.Diver = "Ann";
  expected.Buddy = "Bo";
  expected.Site = "Blue Hole";
  expected.UserArticle = {"Camera", "", "", ""};
  expected.UserContent = {"ABCDEFGHIJKLMNOPQRST", "kept", "", ""};
  const auto r = RecordWithId(dm.LogTable, 1);
  ASSERT_TRUE(r.has_value());
  // Checked one by one before the whole record, so a mismatch in these fields is reported on its
  // own.
  EXPECT_EQ(r->Date, expected.Date);
  EXPECT_EQ(r->UserArticle, expected.UserArticle);
  EXPECT_EQ(r->UserContent, expected.UserContent);
  EXPECT_EQ(*r, expected);

  // Header line as decoded, an empty line, depths as three digits, an empty line, then the
  // temperatures, with every line ending in a newline.
  EXPECT_EQ(test::ReadAll(Profile(1)),
            "M,2001,5,12,3,10,4,9,10,48,30,1,35,185,214,92,44\n\n005\n009\n010\n125\n\n215\n214\n212\n");
  ASSERT_EQ(ui.MessageIds(), std::vector<int>({1526}));
  EXPECT_EQ(ui.Messages()[0].captionId, 44);
  EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Information);
  EXPECT_EQ(ui.Messages()[0].owner, form.get());
}

// The header line is written as the watch sent it; the record keeps every
// value that converts and the user learns which did not.
TEST_F(ReceiveDialogTest, ImpossibleDateAndTimeKeepTheDiveWithThoseFieldsEmpty) {
  // Month 13 and entry hour 25 cannot be encoded as a date and a time; the other header fields
  // stay valid.
  Header h;
  h.month = 13;
  h.entry[0] = 25;
  memory = Memory(h, {10, 20}, {215});
  auto form = Dialog();
  form->StartButtonClick();

  const auto r = RecordWithId(dm.LogTable, 1);
  ASSERT_TRUE(r.has_value());
  // Only the fields that failed to convert are empty; SurfTime and the depth and temperature texts
  // are kept.
  EXPECT_FALSE(r->Date.has_value());
  EXPECT_FALSE(r->EntryTime.has_value());
  EXPECT_EQ(r->SurfTime, Time(10, 48, 30));
  EXPECT_EQ(r->MaxDepth, "18.5");
  EXPECT_EQ(r->AveWater, "21.5");
  EXPECT_TRUE(test::ReadAll(Profile(1)).startsWith("M,2001,13,12,3,25,4,9,"));
  EXPECT_TRUE(form->RecordAdded);

  const auto& m = ui.Messages();
  // The completion message comes first, then a warning naming each failed field with its raw
  // value, but not the surfacing time, which converted.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].textId, 1526);
  EXPECT_EQ(m[1].captionId, 44);
  EXPECT_EQ(m[1].icon, os::MsgIcon::Warning);
  EXPECT_TRUE(m[1].text.contains("Date 2001/13/12")) << m[1].text.toStdString();
  EXPECT_TRUE(m[1].text.contains("Entry Time 25:4:9")) << m[1].text.toStdString();
  EXPECT_FALSE(m[1].text.contains("Surf. Time")) << m[1].text.toStdString();
}

// "Data read failed" says why below it.
TEST_F(ReceiveDialogTest, FailedDownloadLeavesNoFileAndNoRecord) {
  // Each case sets the fake unit's failure switches and the unit code of the header it serves;
  // `detail` is the expected detail text split at line breaks.
  struct Case {
    const char* name;
    bool openFails;
    bool openDenied;
    int silentAfter;
    std::uint8_t unit;
    QStringList detail;  // each a line of the detail text
  };
  const Case cases[] = {
      {"port cannot be opened", true, false, -1, 0xAD,
       {"The serial port COM1 (/dev/ttyUSB0) could not be opened: No such file or directory."}},
      {"port not for this user", true, true, -1, 0xAD,
       {"The serial port COM1 (/dev/ttyUSB0) could not be opened: Permission denied.",
        "Your user may not use this port. Add it to the group \"dialout\" that owns the port "
        "(sudo usermod -aG dialout $USER), then log out and in again."}},
      {"bad unit code", false, false, -1, 0x12,
       {"The unit answered with the unit code 0x12, which is not this watch's."}},
      {"unit does not answer", false, false, -2, 0xAD,
       {"The communication unit did not answer on COM1 (/dev/ttyUSB0). Check that the unit is "
        "connected and that the watch sits in it in transfer mode."}},
      {"unit falls silent after the header", false, false, 0, 0xAD,
       {"The data broke off at block 1. Keep the watch in the unit and start again."}},
      {"unit falls silent in the samples", false, false, 1, 0xAD,
       {"The data broke off at block 2. Keep the watch in the unit and start again."}},
  };
  // 100 depth values take 150 bytes and span blocks 1 to 5, so silence after block 0 or block 1
  // breaks off before the end.
  std::vector<int> depths(100, 50);
  auto form = Dialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages are cleared for each case so it sees only its own.
    ui.Clear();
    Header h;
    h.unit = c.unit;
    memory = Memory(h, depths, {215});
    openFails = c.openFails;
    openDenied = c.openDenied;
    silentAfter = c.silentAfter;
    // Read before the click; no profile file may exist under this number afterwards, so a failed
    // download leaves no partial file.
    const int serial = dm.Serial;
    form->StartButtonClick();
    EXPECT_FALSE(QFileInfo::exists(Profile(serial)));
    // Whatever the cause, the user sees the same single warning; only the detail text differs.
    ASSERT_EQ(ui.MessageIds(), std::vector<int>({2010}));
    EXPECT_EQ(ui.Messages()[0].captionId, 44);
    EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Warning);
    EXPECT_EQ(ui.Messages()[0].text, "Data read failed");
    EXPECT_EQ(ui.Messages()[0].detail.split(u'\n'), c.detail);
    EXPECT_EQ(dm.LogTable.RecordCount(), 0);
  }
  EXPECT_FALSE(form->RecordAdded);

  // End after failures only leaves the journal mirror as it was.
  test::WriteAll(dm.CsvPath(), "as it was");
  // After failures only, End still accepts the dialog but leaves the mirror file untouched.
  form->FinishButtonClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(test::ReadAll(dm.CsvPath()), "as it was");
}

TEST_F(ReceiveDialogTest, EndOrEscAfterARecordRewritesTheJournalMirror) {
  // dm outlives both dialogs, so in the second round the journal already holds the first round's
  // record.
  memory = Memory(Header{}, {10}, {215});
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc" : "End");
    test::WriteAll(dm.CsvPath(), "as it was");
    auto form = Dialog();
    form->StartButtonClick();
    // Esc goes through reject(), yet the result checked below is Accepted, as with End.
    if (escape) form->reject();
    else form->FinishButton->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const QByteArray csv = test::ReadAll(dm.CsvPath());
    // With one record the mirror is 545 bytes; after the second round it is 1090, replacing the
    // "as it was" text each time.
    EXPECT_EQ(csv.size(), 545 * dm.LogTable.RecordCount());  // fixed 545-byte records
  }
}

TEST_F(ReceiveDialogTest, NoFreeNumberStopsBeforeAnyTransfer) {
  // Every profile number from 1 to 9999 already has a file, so none is free.
  for (int n = 1; n <= 9999; ++n) test::WriteAll(Profile(n), "x");
  memory = Memory(Header{}, {10}, {215});
  auto form = Dialog();
  form->StartButtonClick();
  // Download was never called: the check comes before any transfer.
  EXPECT_EQ(downloads, 0);
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({1992}));
  EXPECT_EQ(dm.LogTable.RecordCount(), 0);
  EXPECT_FALSE(form->RecordAdded);
}

// A record the journal refuses (its number is held by a record whose
// profile file is gone) leaves no orphan file behind.
TEST_F(ReceiveDialogTest, RecordTheJournalRefusesTakesItsFileAlong) {
  // A journal record holds ID 1 while no profile file 1 exists.
  JournalRecord held;
  held.ID = 1;
  held.WatchData = 2;
  journal::AppendRecord(dm.LogTable, held);
  memory = Memory(Header{}, {10}, {215});
  auto form = Dialog();
  // The first Start downloads into number 1, the journal refuses the duplicate ID and DbError
  // leaves StartButtonClick; the profile file written for it is removed and the journal keeps only
  // the held record.
  EXPECT_THROW(form->StartButtonClick(), db::DbError);
  EXPECT_FALSE(QFileInfo::exists(Profile(1)));
  EXPECT_EQ(dm.LogTable.RecordCount(), 1);
  EXPECT_FALSE(form->RecordAdded);

  form->StartButtonClick();  // the next number is free
  EXPECT_TRUE(RecordWithId(dm.LogTable, 2).has_value());
  EXPECT_TRUE(QFileInfo::exists(Profile(2)));
}

TEST_F(ReceiveDialogTest, PortChoiceGoesToTheDialogAndTheSetting) {
  // Set before the dialog is built, whose constructor takes PortNumber from dm.SerialPort and
  // LogFolder from dm.LogBookFolder.
  dm.SerialPort = 2;
  auto form = Dialog();
  EXPECT_EQ(form->PortNumber, 2);
  EXPECT_EQ(form->LogFolder, dm.LogBookFolder);

  struct Case {
    const char* choose;
    bool ok;
    int expected;
  };
  // Choose COM3 and confirm; choose COM1 but cancel, so 3 stays; then choose COM1 and confirm.
  const Case cases[] = {{"COM3", true, 3}, {"COM1", false, 3}, {"COM1", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choose);
    int preset = -2;
    // The scripted handler plays the user: it records the preset item, clicks a radio button found
    // by its object name, then OK or Cancel, and returns the dialog's result as the modal result.
    ui.OnModal([&](QDialog& d) {
      auto& port = static_cast<TPortForm&>(d);
      preset = port.ItemIndex();
      EXPECT_EQ(d.parentWidget(), form.get());
      d.findChild<QRadioButton*>(c.choose)->click();
      if (c.ok) port.OkButton->click();
      else port.CancelButton->click();
      return d.result();
    });
    const int before = dm.SerialPort;
    form->ComButton->click();
    // The item index is zero-based, so a current port of 3 is preselected as index 2.
    EXPECT_EQ(preset, before - 1);
    EXPECT_EQ(form->PortNumber, c.expected);
    EXPECT_EQ(dm.SerialPort, c.expected);
    // A confirmed choice reaches the dialog, the data module and the "Config"/"Serial Port"
    // setting; a cancelled one changes none of them.
    EXPECT_EQ(velmq::GetProfInt("Config", "Serial Port"), c.expected);
  }

  // The next download asks for the chosen port.
  int asked = 0;
  // Replaced so that Start fails at once with kPortFailed without a transfer, while the port
  // number it received is recorded.
  form->Download = [&asked](int port, const QString&, watch::WatchHeader&, QString&) {
    asked = port;
    return static_cast<int>(watch::kPortFailed);
  };
  form->StartButtonClick();
  EXPECT_EQ(asked, 1);
}

TEST_F(ReceiveDialogTest, HelpOpensItsTopic) {
  auto form = Dialog();
  form->HelpButton->click();
  // The help button asks for exactly one help context.
  EXPECT_EQ(ui.HelpContexts(), std::vector<int>({3008}));
}

// The summaries read from a profile file on their own.
class ProfileSummaryTest : public test::TestFolders {};

TEST_F(ProfileSummaryTest, DiveTimeAndAverageWaterFromTheFile) {
  // Only the leading M or F of the header line matters to these summaries, so the cases below use
  // "M,x" and "F,x".
  QByteArray hour = "M,2001,5,12,3,10,4,9,10,48,30,1,35,185,214,92,44\n\n";
  // 720 counting depths at 10.0 m, then 0.9 m, which does not count: exactly 3600 s, "01:00:00".
  for (int i = 0; i < 720; ++i) hour += "100\n";
  hour += "009\n";
  struct Case {
    const char* name;
    QByteArray text;  // empty: no file
    const char* diveTime;
    int averageWater;
  };
  // Traced: in metres 10 and 125 count but 5 and 9 do not, giving 10 s and (215+214+212)/3 = 213;
  // in feet 4 and 35 count; temperatures stop at the next empty line, so 999 is ignored and 200
  // and 100 average 150; -3 and -2 average -2.5, truncated to -2.
  const Case cases[] = {
      {"no file", {}, "00:00:00", 0},
      {"header only", "M,2001,5,12,3,10,4,9,10,48,30,1,35,5,214,92,0\n\n", "00:00:00", 0},
      {"metric threshold 1.0 m", "M,x\n\n005\n009\n010\n125\n\n215\n214\n212\n", "00:00:10", 213},
      {"imperial threshold 4 ft", "F,x\n\n003\n004\n035\n\n077\n", "00:00:10", 77},
      {"one hour", hour + "\n", "01:00:00", 0},
      {"temperatures end at the next empty line", "M,x\n\n100\n\n200\n100\n\n999\n", "00:00:05", 150},
      {"line ends with carriage returns", "M,x\r\n\r\n100\r\n\r\n200\r\n", "00:00:05", 200},
      {"negative temperatures truncate toward zero", "F,x\n\n\n-3\n-2\n", "00:00:00", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = InProgram("VELM0001.LOG");
    // Removed each round so the "no file" case sees nothing left by an earlier case.
    QFile::remove(path);
    if (!c.text.isEmpty()) test::WriteAll(path, c.text);
    EXPECT_EQ(watch::CountDiveTime(path), c.diveTime);
    EXPECT_EQ(watch::AverageWaterTemperature(path), c.averageWater);
  }
}

TEST(ReceivedRecord, DepthAndTemperatureTexts) {
  struct Case {
    char unit;
    int value;
    const char* text;
  };
  // Metric values are tenths shown with one decimal (5 gives "0.5", 0 gives "0.0"); feet are whole
  // numbers as given.
  const Case cases[] = {{'M', 123, "12.3"}, {'M', 5, "0.5"}, {'M', 0, "0.0"}, {'M', 999, "99.9"},
                        {'F', 35, "35"},    {'F', 123, "123"}, {'F', 0, "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(watch::UnitValueText(c.unit, c.value), c.text) << c.unit << c.value;
  }
}

}  // namespace
