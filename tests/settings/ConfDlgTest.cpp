/*
 * Drives the settings dialog TConfDlg through clicks and direct handler calls against a data
 * module created in a scratch program folder, then checks the module fields and the stored profile
 * values it leaves behind. The fixture replaces the system device list with two fixed names before
 * each test and clears both static hooks afterwards, so no test sees another's lister or folder
 * chooser. Messages and help calls go to the ScriptedUi, whose recorded ids the tests compare.
 * Each dialog is built after the module fields are set, because its controls show those values as
 * soon as it exists.
 */
#include "settings/Setunit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "store/Dataunit.h"
#include "store/Velm.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"
#include "watchlink/WatchLink.h"

namespace {

class ConfDlgTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    // The data module must open without error before any dialog is built; the assertion ends the
    // test otherwise.
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
    // Two fixed names make the port combos predictable: the port test expects exactly two entries
    // in each.
    TConfDlg::SetDeviceLister([] { return QStringList{"/dev/ttyUSB0", "/dev/ttyS0"}; });
  }
  void TearDown() override {
    // Empty functions reset the static hooks, which outlive every dialog and would otherwise carry
    // into the next test.
    TConfDlg::SetDeviceLister({});
    TConfDlg::SetFolderChooser({});
    TestFolders::TearDown();
  }

  test::ScriptedUi ui;
  TVelmDataModule dm;
};

// A missing folder is refused with message 1940 under caption 149 and the dialog stays open. An
// existing folder, even one without a journal, is accepted, gets LOG.DB created in it, opens the
// log table and is stored under Config, Log Dir.
TEST_F(ConfDlgTest, FolderIsTakenOnlyWhenItExistsAndItsJournalIsOpenedOnEveryOk) {
  struct Case {
    const char* setting;  // the stored log-book folder, "" for none
    const char* typed;    // typed into the edit, nullptr: as shown
    bool create;          // the folder exists
    const char* shown;
    bool accepted;
  };
  // With no stored setting the edit shows the program folder's LOG subfolder, so the first two
  // cases differ only in whether that folder exists.
  const Case cases[] = {
      {"", nullptr, false, "LOG", false},        // program folder + LOG, missing
      {"", nullptr, true, "LOG", true},
      {"LOG", "other", true, "LOG", true},       // an existing folder without a journal
      {"LOG", "missing", false, "LOG", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : c.setting);
    // Removed on each round so that the create flag alone decides whether LOG exists; an earlier
    // case may have made it.
    QDir(InProgram("LOG")).removeRecursively();
    // An empty setting leaves the field as an empty QString, the case of no stored folder.
    dm.LogBookFolder = *c.setting ? InProgram(c.setting) : QString();
    ui.Clear();
    TConfDlg dlg;
    EXPECT_EQ(dlg.LogPathEdit->text(), InProgram(c.shown));
    // The folder that OK sees: the typed path if one was typed, else the one the dialog shows.
    const QString folder = c.typed ? InProgram(c.typed) : InProgram(c.shown);
    if (c.create) QDir().mkpath(folder);
    if (c.typed) dlg.LogPathEdit->setText(folder);
    QTest::mouseClick(dlg.OkButton, Qt::LeftButton);
    if (c.accepted) {
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      EXPECT_TRUE(ui.Messages().empty());
      EXPECT_EQ(dm.LogBookFolder, folder);
      EXPECT_TRUE(QFileInfo::exists(folder + "/LOG.DB"));
      EXPECT_TRUE(dm.LogTable.Active());
      EXPECT_EQ(velmq::GetProfPath("Config", "Log Dir").value_or(""), folder);
    } else {
      EXPECT_EQ(ui.MessageIds(), std::vector<int>{1940});
      EXPECT_EQ(ui.Messages()[0].captionId, 149);
      // A result of 0 means neither accept nor reject ran.
      EXPECT_EQ(dlg.result(), 0);  // still open
    }
  }
}

// A folder whose journal cannot be created is not taken: the previous
// journal stays open and the user is told.
TEST_F(ConfDlgTest, FolderWhoseJournalCannotBeOpenedKeepsThePreviousJournal) {
  // Captured before the dialog so the test can show that a refused folder leaves the module's
  // folder as it was.
  const QString previous = dm.LogBookFolder;
  QDir().mkpath(InProgram("broken"));
  // A dangling link named LOG.DB points into a folder that is never made, so the chosen folder
  // exists but its journal cannot be opened.
  ASSERT_TRUE(QFile::link(InProgram("nowhere/LOG.DB"), InProgram("broken/LOG.DB")));
  TConfDlg dlg;
  dlg.LogPathEdit->setText(InProgram("broken"));
  dlg.OkButtonClick();
  EXPECT_EQ(ui.MessageIds(), std::vector<int>{5501});
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_EQ(dm.LogBookFolder, previous);
  EXPECT_TRUE(dm.LogTable.Active());
  EXPECT_EQ(velmq::GetProfPath("Config", "Log Dir").value_or(""), previous);
}

TEST_F(ConfDlgTest, OkWithoutChangesStillSavesEverySetting) {
  dm.SerialPort = 3;
  dm.WeightUnit = "kg";
  dm.CapacityUnit = "l";
  dm.PressureUnit = "bar";
  dm.DepthUnitMode = 2;
  TConfDlg dlg;
  // Serial port 3 shows as the radio at index 2, since the radios are indexed from zero.
  EXPECT_TRUE(dlg.ComRadio[2]->isChecked());
  // Depth unit mode 2 shows as the feet radio.
  EXPECT_TRUE(dlg.FeetRadio->isChecked());
  dlg.OkButtonClick();
  EXPECT_EQ(velmq::GetProfInt("Config", "Serial Port"), 3);
  EXPECT_EQ(velmq::GetUconfInt("Measure", "Mode"), 2);
  EXPECT_EQ(velmq::GetUconfString("Measure", "Preaaure", 11).value_or(""), "bar");
  EXPECT_EQ(velmq::GetUconfString("Measure", "Weight", 11).value_or(""), "kg");
  // No port device was touched: none is written.
  for (const char* key : {"COM1", "COM2", "COM3"}) EXPECT_FALSE(velmq::GetProfPath("Ports", key)) << key;
}

TEST_F(ConfDlgTest, UnitTextsHoldTenCharacters) {
  TConfDlg dlg;
  dlg.WeightEdit->clear();
  // Eleven keys typed; the edit keeps ten, so the final X is dropped, and the shortened text is
  // what OK stores.
  QTest::keyClicks(dlg.WeightEdit, "kilograms!X");
  EXPECT_EQ(dlg.WeightEdit->text(), "kilograms!");
  dlg.OkButtonClick();
  EXPECT_EQ(dm.WeightUnit, "kilograms!");
  EXPECT_EQ(velmq::GetUconfString("Measure", "Weight", 11).value_or(""), "kilograms!");
}

TEST_F(ConfDlgTest, PortDevicesAreChosenFromTheSystemOrTyped) {
  TConfDlg dlg;
  // The two entries come from the lister installed in SetUp.
  ASSERT_EQ(dlg.PortDevice[1]->count(), 2);
  // COM1's combo starts on the device the watch link holds for port 1.
  EXPECT_EQ(dlg.PortDevice[0]->currentText(), watch::WatchPortDevice(1));
  dlg.PortDevice[1]->setCurrentIndex(0);  // /dev/ttyUSB0 behind COM2
  QTest::mouseClick(dlg.ComRadio[1], Qt::LeftButton);
  // Cleared first, because the editable combo starts with a text that keyClicks would append to.
  dlg.PortDevice[2]->lineEdit()->clear();
  QTest::keyClicks(dlg.PortDevice[2]->lineEdit(), "/tmp/watch-pty");
  QTest::mouseClick(dlg.OkButton, Qt::LeftButton);
  EXPECT_EQ(dm.SerialPort, 2);
  EXPECT_EQ(velmq::GetProfInt("Config", "Serial Port"), 2);
  EXPECT_EQ(watch::WatchPortDevice(2), "/dev/ttyUSB0");
  EXPECT_EQ(watch::WatchPortDevice(3), "/tmp/watch-pty");
  // COM1 was left alone, so no Ports entry is written for it.
  EXPECT_FALSE(velmq::GetProfPath("Ports", "COM1"));

  // A fresh dialog reads back the stored device and serial port.
  TConfDlg again;
  EXPECT_EQ(again.PortDevice[1]->currentText(), "/dev/ttyUSB0");
  EXPECT_TRUE(again.ComRadio[1]->isChecked());
}

// The first Browse starts in the typed folder, which exists; the second starts in the log-book
// folder because the edit then holds a folder that was never made.
TEST_F(ConfDlgTest, BrowseStartsInTheTypedFolderOrTheLogBookAndCancelChangesNothing) {
  QDir().mkpath(InProgram("typed"));
  std::vector<std::pair<int, QString>> calls;
  std::optional<QString> answer = InProgram("chosen");
  // The lambda captures answer by reference, so resetting it makes the next call behave like a
  // cancelled chooser.
  TConfDlg::SetFolderChooser([&](QWidget*, int purpose, const QString& start) {
    calls.emplace_back(purpose, start);
    return answer;
  });
  TConfDlg dlg;
  dlg.LogPathEdit->setText(InProgram("typed"));
  QTest::mouseClick(dlg.RefButton, Qt::LeftButton);
  EXPECT_EQ(dlg.LogPathEdit->text(), QDir::toNativeSeparators(InProgram("chosen")));
  answer.reset();
  QTest::mouseClick(dlg.RefButton, Qt::LeftButton);  // the chosen one does not exist
  EXPECT_EQ(dlg.LogPathEdit->text(), QDir::toNativeSeparators(InProgram("chosen")));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(1, InProgram("typed")));
  EXPECT_EQ(calls[1], std::make_pair(1, dm.LogBookFolder));

  // Cancel must discard the edits: the log-book folder and the weight unit keep their values.
  const QString before = dm.LogBookFolder;
  dlg.WeightEdit->setText("stone");
  QTest::mouseClick(dlg.CancelButton, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(dm.LogBookFolder, before);
  EXPECT_NE(dm.WeightUnit, "stone");
}

}  // namespace
