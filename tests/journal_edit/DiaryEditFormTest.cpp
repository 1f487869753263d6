/*
 * Drives TDiaryEditForm as a journal editor: SetMode(2) starts a new record, and SetMode(1) edits
 * the current record of dm.LogTable. Field exits are called directly through Type, or reached with
 * real focus and keys, and OkButtonClick stores into the table and its profile file. Messages and
 * answers go through the scripted ui, so each question OK asks after a save must have an IdYes or
 * IdNo queued before the click. Checks read the stored record back with journal::ReadRecord after
 * moving the cursor to the first record.
 */
#include "journal_edit/Diaryeditunit.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "store/Velm.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

class DiaryEditFormTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    // The data module must be created before any form, since the form works on dm.LogTable.
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }
  template <typename T = QLineEdit>
  static T* Find(QWidget& w, const char* name) {
    // A missing child records a failure but still returns null, so later use in the same test may
    // crash rather than fail cleanly.
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Types a text into an edit and leaves it towards the OK button.
  static void Type(TDiaryEditForm& f, const char* name, const QString& text) {
    QLineEdit* e = Find(f, name);
    e->setText(text);
    QWidget* next = Find<QPushButton>(f, "OkButton");
    const QString n = QLatin1String(name);
    // Each kind of time edit, whether rest, entry or dive, shares the rest-time handler for its
    // part. For example, DiveTimeSEdit ends in "SEdit" and goes to RestTimeMEditExit. Passing OK
    // as the next control makes the checks run, as they would on leaving towards OK.
    if (n == "YearEdit" || n == "MonthEdit" || n == "DateEdit") f.DateEditExit(e, next);
    else if (n.endsWith("HEdit")) f.RestTimeHEditExit(e);
    else if (n.endsWith("MEdit") || n.endsWith("SEdit")) f.RestTimeMEditExit(e);
    else f.NoEditExit(e, next);
  }
  // What the air consumption is worked out from.
  static void TypeAirInputs(TDiaryEditForm& f, const char* start, const char* end, const char* aveDepth,
                            const char* hour, const char* minute, const char* second) {
    Type(f, "StartPreEdit", start);
    Type(f, "FinishPreEdit", end);
    Type(f, "AveDEdit", aveDepth);
    Type(f, "DiveTimeHEdit", hour);
    Type(f, "DiveTimeMEdit", minute);
    Type(f, "DiveTimeSEdit", second);
  }
  // Year, month, day and No are the fields OK requires; the default No of "1" passes the check.
  static void FillRequired(TDiaryEditForm& f, const QString& no = "1") {
    Type(f, "YearEdit", "2001");
    Type(f, "MonthEdit", "5");
    Type(f, "DateEdit", "12");
    Type(f, "NoEdit", no);
  }
  // Reads the record at the table's cursor, so callers move to First beforehand.
  JournalRecord Current() { return journal::ReadRecord(dm.LogTable); }
  // One stored record by hand, the journal's current one.
  void StoreRecord(JournalRecord r) {
    // The required fields are overwritten, so a default-built record passed in still makes a
    // complete journal entry without a profile.
    r.ID = 1;
    r.WatchData = 2;
    r.Date = *fmt::TryEncodeDate(2001, 5, 12);
    r.No = "1";
    journal::AppendRecord(dm.LogTable, r);
    dm.LogTable.First();
  }
  // Shows the form and gives an edit the keyboard focus, as a user would.
  static QLineEdit* Focus(TDiaryEditForm& f, const char* name) {
    f.show();
    // The window must be active before an edit can keep the keyboard focus that setFocus asks for.
    QApplication::setActiveWindow(&f);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    QLineEdit* e = Find(f, name);
    e->setFocus();
    EXPECT_TRUE(e->hasFocus()) << name;
    return e;
  }

  test::ScriptedUi ui;
  TVelmDataModule dm;
};

TEST_F(DiaryEditFormTest, ANewRecordByHandGetsAPlaceholderProfile) {
  TDiaryEditForm f;
  f.SetMode(2);
  EXPECT_EQ(f.windowTitle(), "New edit");
  EXPECT_TRUE(Find<QPushButton>(f, "PrevButton")->isHidden());
  // A No of "0" is stored as "-".
  FillRequired(f, "0");  // stored as "-"
  Type(f, "EntryTimeHEdit", "9");
  Type(f, "EntryTimeSEdit", "30");  // the empty minute is saved as "00"
  Find<QPlainTextEdit>(f, "Memo")->setPlainText("first line\nsecond line");
  // The memo loses its line break when stored.
  f.MemoExit(nullptr);
  // The answer is consumed by the question OK asks after saving; No closes the form as Accepted.
  ui.QueueAnswer(os::IdNo);  // no further record
  f.OkButtonClick();
  EXPECT_EQ(f.result(), QDialog::Accepted);

  ASSERT_EQ(dm.LogTable.RecordCount(), 1);
  dm.LogTable.First();
  const JournalRecord r = Current();
  EXPECT_EQ(r.ID, 1);
  EXPECT_EQ(r.WatchData, 2);
  EXPECT_EQ(r.No, "-");
  EXPECT_EQ(fmt::DateToStr(*r.Date), "2001/05/12");
  EXPECT_EQ(fmt::TimeToStr(*r.EntryTime), "09:00:30");
  EXPECT_EQ(r.Memo, "first linesecond line");
  // A record typed by hand gets a placeholder profile file under its ID.
  EXPECT_EQ(test::ReadAll(dm.ProfilePath(1)), "this is dummy log File.");
  EXPECT_EQ(QFile(dm.CsvPath()).size(), 545);  // the mirror follows
  // Exactly one message is shown: the question, under caption 37, with Yes/No buttons.
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({228}));
  EXPECT_EQ(ui.Messages()[0].captionId, 37);
  EXPECT_EQ(ui.Messages()[0].buttons, os::MsgButtons::YesNo);
}

// A new record starts with the stored default articles: the name before the
// comma of "User Item" (none without a comma) and the whole 20-character
// default content.
TEST_F(DiaryEditFormTest, ANewRecordStartsWithTheDefaultArticles) {
  // The USERCONF folder must exist before the default articles can be stored.
  ASSERT_TRUE(QDir(ProgramFolder()).mkpath("USERCONF"));
  velmq::SetUconfIndexData("User Item", 1, "Camera,USER0001.LST");
  velmq::SetUconfIndexData("User Entry", 1, "Nikonos V with flash");  // 20 characters
  velmq::SetUconfIndexData("User Item", 2, "No comma here");
  velmq::SetUconfIndexData("User Entry", 2, "kept");
  TDiaryEditForm f;
  f.SetMode(2);
  EXPECT_EQ(Find<QComboBox>(f, "UentComboBox1")->currentText(), "Camera");
  EXPECT_EQ(Find<QComboBox>(f, "UvComboBox1")->currentText(), "Nikonos V with flash");
  // Without a comma no article name is taken, yet its entry "kept" is still filled in.
  EXPECT_EQ(Find<QComboBox>(f, "UentComboBox2")->currentText(), "");
  EXPECT_EQ(Find<QComboBox>(f, "UvComboBox2")->currentText(), "kept");
  EXPECT_EQ(Find<QComboBox>(f, "UentComboBox3")->currentText(), "");
}

TEST_F(DiaryEditFormTest, ContinueRegistrationMakesAFurtherRecordOnlyAfterAChange) {
  TDiaryEditForm f;
  f.SetMode(2);
  FillRequired(f);
  // Yes keeps the form open for a further record after saving record 1.
  ui.QueueAnswer(os::IdYes);
  f.OkButtonClick();  // saves record 1 and stays open
  EXPECT_EQ(dm.LogTable.RecordCount(), 1);
  ui.QueueAnswer(os::IdYes);
  f.OkButtonClick();  // nothing changed: nothing saved
  EXPECT_EQ(dm.LogTable.RecordCount(), 1);
  // Changing No counts as a change, so the next OK saves record 2 and its profile.
  Type(f, "NoEdit", "2");
  ui.QueueAnswer(os::IdNo);
  f.OkButtonClick();
  EXPECT_EQ(dm.LogTable.RecordCount(), 2);
  EXPECT_TRUE(QFile::exists(dm.ProfilePath(2)));
}

TEST_F(DiaryEditFormTest, FieldChecksShowTheirMessages) {
  TDiaryEditForm f;
  f.SetMode(2);
  struct Case {
    const char* edit;
    const char* text;
    int message;
  };
  // A message of 0 means that typing this text must show no message.
  const Case cases[] = {
      {"TmpEdit", "2x", 1891},       {"TmpEdit", "25.5", 0},      {"NoEdit", "-", 0},
      {"NoEdit", "a", 1891},         {"EntryTimeHEdit", "24", 1910}, {"EntryTimeHEdit", "23", 0},
      {"DiveTimeSEdit", "60", 1920}, {"DiveTimeMEdit", "59", 0},
  };
  for (const Case& c : cases) {
    // Messages are cleared before each case so every case sees only its own message.
    ui.Clear();
    Type(f, c.edit, c.text);
    EXPECT_EQ(ui.MessageIds(), c.message ? std::vector<int>({c.message}) : std::vector<int>())
        << c.edit << " " << c.text;
  }
  ui.Clear();
  Type(f, "YearEdit", "2001");
  Type(f, "MonthEdit", "2");
  // 2001 is not a leap year, so February 29 is refused once the day is left.
  Type(f, "DateEdit", "29");
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({1891}));
  ASSERT_FALSE(ui.Messages().empty());
  EXPECT_EQ(ui.Messages()[0].captionId, 37);
  EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Information);

  // Leaving towards Cancel checks nothing, except the times.
  ui.Clear();
  QLineEdit* temp = Find(f, "TmpEdit");
  temp->setText("zz");
  // Passing Cancel as the next control skips the check on "zz".
  f.NoEditExit(temp, Find<QPushButton>(f, "CancelButton"));
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DiaryEditFormTest, RequiredFieldsGuardOk) {
  TDiaryEditForm f;
  f.SetMode(2);
  // OK on an empty new form refuses with 1900 and saves nothing.
  f.OkButtonClick();
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({1900}));
  ui.Clear();
  FillRequired(f, "x");  // neither "-" nor a digit: a message, not a failure
  f.OkButtonClick();
  // Leaving No shows 1891; OK then refuses with 1890.
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({1891, 1890}));
  EXPECT_EQ(dm.LogTable.RecordCount(), 0);
}

TEST_F(DiaryEditFormTest, AirConsumption) {
  TDiaryEditForm f;
  f.SetMode(2);
  TypeAirInputs(f, "200", "50", "12.0", "0", "45", "30");
  // Cleared first, so the next line shows that the calculation itself marks the form as changed.
  f.Modified = false;
  f.ConsButtonClick();
  EXPECT_EQ(Find(f, "ConsumptionEdit")->text(), "1.47");
  EXPECT_TRUE(f.Modified);

  Type(f, "DiveTimeMEdit", "0");
  // A dive time of 0:00:29 is refused with 1925 under caption 225, and the old result stays.
  Type(f, "DiveTimeSEdit", "29");
  ui.Clear();
  f.ConsButtonClick();
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({1925}));
  EXPECT_EQ(ui.Messages()[0].captionId, 225);
  EXPECT_EQ(Find(f, "ConsumptionEdit")->text(), "1.47");  // unchanged
}

TEST_F(DiaryEditFormTest, AReceivedDiveKeepsItsWatchValues) {
  JournalRecord received;
  received.ID = 7;
  received.WatchData = 1;
  received.Date = *fmt::TryEncodeDate(2001, 5, 12);
  received.No = "2";
  received.MaxDepth = "12.3";
  received.DiveTime = *fmt::TryEncodeTime(0, 40, 0);
  journal::AppendRecord(dm.LogTable, received);
  // A received dive has watch samples in its profile file; the test checks that editing leaves
  // them untouched.
  test::WriteAll(dm.ProfilePath(7), "M,2001,5,12\n");
  dm.LogTable.First();

  TDiaryEditForm f;
  f.SetMode(1);
  EXPECT_EQ(f.windowTitle(), "Edit");
  // Fields that come from the watch are disabled for a record with WatchData 1; fields such as
  // weight remain editable.
  for (const char* name : {"YearEdit", "NoEdit", "MaxDEdit", "DiveTimeMEdit", "EntryTimeHEdit"}) {
    EXPECT_FALSE(Find(f, name)->isEnabled()) << name;
  }
  EXPECT_TRUE(Find(f, "WeightEdit")->isEnabled());
  EXPECT_EQ(Find(f, "DiveTimeMEdit")->text(), "40");
  Type(f, "WeightEdit", "4.5");
  f.OkButtonClick();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  dm.LogTable.First();
  const JournalRecord r = Current();
  EXPECT_EQ(r.Weight, "4.5");
  EXPECT_EQ(r.MaxDepth, "12.3");
  EXPECT_EQ(r.WatchData, 1);
  EXPECT_EQ(test::ReadAll(dm.ProfilePath(7)), "M,2001,5,12\n");  // the samples stay
}

TEST_F(DiaryEditFormTest, PrevAndNextSaveAndFollowTheJournalOrder) {
  for (int id : {1, 2, 3}) {
    JournalRecord r;
    r.ID = id;
    r.WatchData = 2;
    r.Date = *fmt::TryEncodeDate(2001, 5, id);
    r.No = QString::number(id);
    r.Diver = QString("Diver %1").arg(id);
    journal::AppendRecord(dm.LogTable, r);
  }
  dm.LogTable.First();
  TDiaryEditForm f;
  f.SetMode(1);
  EXPECT_EQ(Find<QComboBox>(f, "DiverComboBox")->currentText(), "Diver 1");
  Type(f, "TmpEdit", "28");
  // Next stores the typed temperature on record 1 before it moves on to record 2.
  f.NextButtonClick();
  EXPECT_EQ(Find<QComboBox>(f, "DiverComboBox")->currentText(), "Diver 2");
  f.PrevButtonClick();
  EXPECT_EQ(Find(f, "TmpEdit")->text(), "28");  // saved on the way
  // At the first record, Prev does not move.
  f.PrevButtonClick();  // at the first record it stays
  EXPECT_EQ(Find<QComboBox>(f, "DiverComboBox")->currentText(), "Diver 1");
}

TEST_F(DiaryEditFormTest, APlaceholderThatCannotBeWrittenIsReported) {
  TDiaryEditForm f;
  f.SetMode(2);
  // The folder does not exist, so the placeholder profile cannot be written, but the record itself
  // is still saved.
  dm.LogBookFolder = InProgram("missing-book");  // the placeholder cannot be created
  FillRequired(f);
  ui.QueueAnswer(os::IdNo);
  f.OkButtonClick();
  EXPECT_EQ(dm.LogTable.RecordCount(), 1);  // the record stays saved
  EXPECT_EQ(ui.MessageIds().front(), 1991);
}

// The user confirms straight from the edit just typed in: by Enter, by a
// click on OK or by Alt+O. Every way saves what was typed.
TEST_F(DiaryEditFormTest, EveryWayOfConfirmingSavesWhatWasTyped) {
  // Each way confirms from the focused weight edit, so the value must be taken over before the
  // dialog closes.
  const std::function<void(TDiaryEditForm&)> confirms[] = {
      [](TDiaryEditForm& f) { QTest::keyClick(f.focusWidget(), Qt::Key_Return); },
      [](TDiaryEditForm& f) { QTest::mouseClick(Find<QPushButton>(f, "OkButton"), Qt::LeftButton); },
      [](TDiaryEditForm& f) {
        QTest::keyClick(f.focusWidget(), Qt::Key_O, Qt::AltModifier);
        // Without the wait, the result would be read before the shortcut's delayed click.
        QTest::qWait(300);  // a shortcut presses its button with a short animation
      },
  };
  // A single stored record is edited by every way; each way types its own value, 1.5, 2.5 or 3.5,
  // so every check proves that this way saved.
  StoreRecord({});
  int way = 0;
  for (const auto& confirm : confirms) {
    ++way;
    TDiaryEditForm f;
    f.SetMode(1);
    QLineEdit* weight = Focus(f, "WeightEdit");
    weight->selectAll();
    QTest::keyClicks(weight, QString::number(way) + ".5");
    confirm(f);
    EXPECT_EQ(f.result(), QDialog::Accepted) << "way " << way;
    dm.LogTable.First();
    EXPECT_EQ(Current().Weight, QString::number(way) + ".5") << "way " << way;
  }
}

// After "Continue registration? Yes" the next record is typed and confirmed
// with Enter in the same edit.
TEST_F(DiaryEditFormTest, TheNextRecordConfirmedWithEnterIsCreated) {
  TDiaryEditForm f;
  f.SetMode(2);
  FillRequired(f);
  ui.QueueAnswer(os::IdYes);
  f.OkButtonClick();
  ASSERT_EQ(dm.LogTable.RecordCount(), 1);
  QLineEdit* no = Focus(f, "NoEdit");
  no->selectAll();
  QTest::keyClick(no, Qt::Key_2);
  ui.QueueAnswer(os::IdNo);
  // Key_Enter, the keypad key, confirms like Return.
  QTest::keyClick(no, Qt::Key_Enter);
  EXPECT_EQ(dm.LogTable.RecordCount(), 2);
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(DiaryEditFormTest, AirConsumptionIsShownAndStoredWhole) {
  JournalRecord stored;
  stored.AirConsum = "357.14";
  StoreRecord(stored);
  TDiaryEditForm f;
  f.SetMode(1);
  EXPECT_EQ(Find(f, "ConsumptionEdit")->text(), "357.14");
  TypeAirInputs(f, "200", "10", "1.0", "0", "15", "0");
  // 200 minus 10 is 190 bar over 15 minutes, which is 12.666 and is shown to two places.
  f.ConsButtonClick();  // 190 / 15 minutes at the surface
  EXPECT_EQ(Find(f, "ConsumptionEdit")->text(), "12.67");
  f.OkButtonClick();
  dm.LogTable.First();
  // The value is stored exactly as shown.
  EXPECT_EQ(Current().AirConsum, "12.67");
}

TEST_F(DiaryEditFormTest, ErasingANumberStoresTheEmptyField) {
  JournalRecord stored;
  stored.Weight = "4";
  stored.Temp = "25";
  StoreRecord(stored);
  TDiaryEditForm f;
  f.SetMode(1);
  QLineEdit* weight = Focus(f, "WeightEdit");
  QTest::keyClick(weight, Qt::Key_End);
  QTest::keyClick(weight, Qt::Key_Backspace);
  QTest::keyClick(weight, Qt::Key_Return);
  dm.LogTable.First();
  // Erasing the only digit stores an empty weight without a message, and the other fields keep
  // their values.
  EXPECT_EQ(Current().Weight, "");
  EXPECT_EQ(Current().Temp, "25");
  EXPECT_TRUE(ui.Messages().empty());
}

// Typed keys that a field cannot hold are refused as they are typed.
TEST_F(DiaryEditFormTest, NumericEditsTakeOnlyWhatTheirFieldHolds) {
  struct Case {
    int unitMode;
    const char* edit;
    const char* typed;
    const char* shown;
  };
  // Mode 1 takes one decimal digit for depth, so "1a2.34" keeps 12.3. Mode 2 takes none, so "66.5"
  // becomes 665. Temperatures may be negative, pressures may not. Capacity allows one point, and
  // consumption takes no comma.
  const Case cases[] = {
      {1, "MaxDEdit", "1a2.34", "12.3"},  {2, "MaxDEdit", "66.5", "665"},
      {1, "AveWEdit", "abc", ""},         {1, "TmpEdit", "-2.5", "-2.5"},
      {2, "MinWEdit", "-4.1", "-41"},     {1, "VisiEdit", "12m", "12"},
      {2, "VisiEdit", "4.5", "45"},       {1, "WeightEdit", "4.5kg", "4.5"},
      {2, "CapaEdit", "1.2.3", "1.23"},   {1, "StartPreEdit", "-200", "200"},
      {1, "ConsumptionEdit", "12,67", "1267"},
  };
  for (const Case& c : cases) {
    // The unit mode is set before the form is built, and each case gets a fresh form.
    dm.DepthUnitMode = c.unitMode;
    TDiaryEditForm f;
    f.SetMode(2);
    QTest::keyClicks(Find(f, c.edit), QString::fromLatin1(c.typed));
    EXPECT_EQ(Find(f, c.edit)->text(), c.shown) << c.edit << " " << c.typed << " mode " << c.unitMode;
  }
}

}  // namespace
