// The main window's search mode over a data module in a test folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/JournalGrid.h"
#include "app/JournalGridModel.h"
#include "app/Mainunit.h"
#include "platform/os/Formats.h"
#include "search/Serchunit.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalRecords.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

JournalRecord Dive(int id, const QString& diver) {
  JournalRecord r;
  r.ID = id;
  // The year cycles with the ID modulo 3 and the day is the ID plus one. ID 1 gives 2001 with day
  // 2, and ID 3 gives 2000 with day 4.
  r.Date = *fmt::TryEncodeDate(2000 + id % 3, 2, 1 + id);
  r.No = "1";
  r.Diver = diver;
  return r;
}

class MainSearchTest : public test::TestFolders {
 protected:
  void SetUp() override {
    test::TestFolders::SetUp();
    dm_ = std::make_unique<TVelmDataModule>();
    ASSERT_EQ(dm_->VelmDataModuleCreate(), 0);
    // O'Brien owns IDs 2 and 4 and Ann owns 1 and 5, so a name search has two hits, and O'Brien
    // carries an apostrophe into the condition.
    const char* divers[] = {"Ann", "O'Brien", "Bob", "O'Brien", "Ann"};
    for (int id = 1; id <= 5; ++id) {
      journal::AppendRecord(dm_->LogTable, Dive(id, divers[id - 1]));
      test::WriteAll(dm_->ProfilePath(id), "profile");
    }
    form_ = std::make_unique<TMainForm>();
    form_->show();
  }
  void TearDown() override {
    form_.reset();
    dm_.reset();
    test::TestFolders::TearDown();
  }
  // The dialog answered with `diver` typed (and `year`), OK clicked.
  void Search(const QString& diver, const QString& year = QString(), const QString& month = QString()) {
    ui_.OnModal([=](QDialog& d) {
      auto* form = dynamic_cast<TSerchForm*>(&d);
      if (form == nullptr) return int(QDialog::Rejected);
      form->DiverCombo->setEditText(diver);
      form->YearEdit->setText(year);
      form->MonthEdit->setText(month);
      form->OKButton->click();
      // The form's own result after the OK click is returned, so a rejected condition leaves the
      // dialog unaccepted.
      return form->result();
    });
    QTest::mouseClick(form_->Button("SerchSpdBtn"), Qt::LeftButton);
  }
  std::vector<int> Ids() {
    std::vector<int> ids;
    db::Table& t = dm_->LogTable;
    for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByName("ID").AsInteger());
    return ids;
  }
  std::vector<int> MirrorIds() {
    std::vector<int> ids;
    // A record whose ID cannot be read counts as -1.
    csv::ReadFile(dm_->CsvPath(), [&](const char* r) { ids.push_back(csv::RecordId(r).value_or(-1)); });
    return ids;
  }
  QString Total() { return form_->findChild<QLabel*>("TotalText")->text(); }

  test::ScriptedUi ui_;
  std::unique_ptr<TVelmDataModule> dm_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(MainSearchTest, SearchModeShowsTheResultsWithTheCreatingCommandsOffAndLeavesThemAgain) {
  Search("O'Brien");
  EXPECT_TRUE(ui_.Messages().empty());
  // In search mode the journal table holds only the hits, and the total label counts them.
  EXPECT_EQ(Ids(), std::vector<int>({2, 4}));
  EXPECT_EQ(Total(), "0002");
  EXPECT_EQ(dm_->SearchMode, 1);
  EXPECT_TRUE(form_->Item("Serch")->isChecked());
  EXPECT_TRUE(form_->Button("SerchSpdBtn")->isChecked());
  // The commands that create records are all off while results are shown.
  for (const char* name : {"NewEdit", "DataRecv", "Import"}) EXPECT_FALSE(form_->Item(name)->isEnabled()) << name;
  EXPECT_FALSE(form_->Button("NewSpdBtn")->isEnabled());

  // The menu item leaves search mode and keeps button and menu in step.
  form_->Item("Serch")->trigger();
  EXPECT_FALSE(form_->Button("SerchSpdBtn")->isChecked());
  EXPECT_FALSE(form_->Item("Serch")->isChecked());
  EXPECT_EQ(Ids(), std::vector<int>({1, 2, 3, 4, 5}));
  EXPECT_EQ(dm_->SearchMode, 0);
  EXPECT_TRUE(form_->Item("Import")->isEnabled());
  // Leaving search mode points the journal table back at the log book folder.
  EXPECT_EQ(dm_->LogTable.DatabaseName(), dm_->LogBookFolder);

  // An empty result, and back again.
  Search("nobody");
  EXPECT_TRUE(Ids().empty());
  EXPECT_EQ(Total(), "0000");
  // Clicking the checked button again also leaves search mode.
  QTest::mouseClick(form_->Button("SerchSpdBtn"), Qt::LeftButton);
  EXPECT_EQ(Ids(), std::vector<int>({1, 2, 3, 4, 5}));
}

TEST_F(MainSearchTest, AnEmptyConditionOrAMonthThatIsNoNumberKeepsTheDialogOpen) {
  int shown = 0;
  ui_.OnModal([&](QDialog& d) {
    auto* form = dynamic_cast<TSerchForm*>(&d);
    ++shown;
    // An empty condition draws 2030 and the dialog stays open.
    form->OKButton->click();  // nothing filled in
    EXPECT_NE(form->result(), QDialog::Accepted);
    form->YearEdit->setText("2001");
    // A year with a month that is not a number draws 5400.
    form->MonthEdit->setText("x");
    form->OKButton->click();
    EXPECT_NE(form->result(), QDialog::Accepted);
    form->HelpButton->click();
    return int(QDialog::Rejected);
  });
  QTest::mouseClick(form_->Button("SerchSpdBtn"), Qt::LeftButton);
  // The dialog stays open through both refusals and is shown only once.
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(ui_.MessageIds(), std::vector<int>({2030, 5400}));
  EXPECT_EQ(ui_.Messages()[0].captionId, 39);
  EXPECT_EQ(ui_.Messages()[0].icon, os::MsgIcon::Information);
  EXPECT_EQ(ui_.HelpContexts(), std::vector<int>({3013}));
  // Cancel: the journal as before, the button and the check mark released.
  EXPECT_FALSE(form_->Button("SerchSpdBtn")->isChecked());
  EXPECT_FALSE(form_->Item("Serch")->isChecked());
  EXPECT_EQ(Ids(), std::vector<int>({1, 2, 3, 4, 5}));
}

TEST_F(MainSearchTest, DeleteInSearchModeReachesTheLogBookAndTheMirrorStaysWhole) {
  Search("Ann");
  ASSERT_EQ(Ids(), std::vector<int>({1, 5}));
  form_->Item("Del")->trigger();  // the current record of the results
  const std::vector<int> left = Ids();
  ASSERT_EQ(left.size(), 1u);
  // Which result is current is not fixed, so the deleted ID is derived from the survivor: if 1
  // remains, 5 was deleted, and the reverse.
  const int deleted = left.front() == 1 ? 5 : 1;
  std::vector<int> book = {1, 2, 3, 4, 5};
  book.erase(std::find(book.begin(), book.end(), deleted));
  // The deletion reaches the log book, and the mirror lists the four IDs left there.
  EXPECT_EQ(MirrorIds(), book);
  QTest::mouseClick(form_->Button("SerchSpdBtn"), Qt::LeftButton);
  EXPECT_EQ(Ids(), book);
}

TEST_F(MainSearchTest, AnEmptyJournalIsNotSearched) {
  dm_->LogTable.EmptyTable();
  // The count is refreshed after emptying the table so the window knows the journal is empty
  // before the click.
  form_->RefreshRecordCount();
  QTest::mouseClick(form_->Button("SerchSpdBtn"), Qt::LeftButton);
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>({1861}));
  EXPECT_EQ(ui_.ModalCount(), 0);
  EXPECT_FALSE(form_->Button("SerchSpdBtn")->isChecked());
}

}  // namespace
