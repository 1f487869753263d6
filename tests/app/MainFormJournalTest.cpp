// The main window's journal display driven through the real TMainForm over a
// data module in a test folder.
#include <gtest/gtest.h>

#include <QDialog>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/DetailPanel.h"
#include "app/JournalGrid.h"
#include "app/JournalGridModel.h"
#include "app/Mainunit.h"
#include "platform/os/Formats.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "store/JournalTable.h"
#include "store/Velm.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

// Indexed by id % 5, so ids 1 to 5 get Ann, Bob, Eve, Dan and Carla as diver. The buddy is two
// names further on, so id 1 gets Dan.
const char* const kDivers[] = {"Carla", "Ann", "Bob", "Eve", "Dan"};

// Builds a Mode 1 dive whose fields vary with the id, so rows can be told apart. For id 2 the date
// is 2001/03/03 (month 1 + 2 % 12, day 1 + 2 % 28) and the entry time is 09:02:00. The encoders'
// results are dereferenced without a check; the modulo arithmetic keeps the month in 1..12 and the
// day in 1..28.
JournalRecord Dive(int id) {
  JournalRecord r;
  r.ID = id;
  r.Mode = 1;
  r.Date = *fmt::TryEncodeDate(2001, 1 + id % 12, 1 + id % 28);
  r.No = QString::number(id % 10);
  r.EntryTime = *fmt::TryEncodeTime(9, id % 60, 0);
  r.DiveTime = *fmt::TryEncodeTime(0, 40, 0);
  r.Diver = kDivers[id % 5];
  r.Buddy = kDivers[(id + 2) % 5];
  r.Site = QStringLiteral("Site %1").arg(id);
  r.MaxDepth = "20.5";
  r.Memo = QStringLiteral("memo %1").arg(id);
  return r;
}

class MainFormJournalTest : public test::TestFolders {
 protected:
  // A journal of 9999 records, written once for the whole program and
  // copied into the log-book folder of the tests that need it.
  static void SetUpTestSuite() {
    // Lives until TearDownTestSuite, so each test that calls UseFullJournal copies the same files
    // instead of appending 9999 records again.
    full_ = std::make_unique<QTemporaryDir>();
    db::Table t;
    t.SetDatabaseName(full_->path());
    t.SetTableName("LOG.DB");
    t.FieldDefs() = journal::FieldDefs();
    t.IndexDefs() = journal::IndexDefs();
    // The table is created with the journal's own field and index definitions, so the copied files
    // open as an ordinary log book.
    t.CreateTable();
    t.Open();
    for (int id = 1; id <= 9999; ++id) journal::AppendRecord(t, Dive(id));
    t.Close();
  }
  static void TearDownTestSuite() { full_.reset(); }

  // Called before Start, so the data module it creates finds the 9999 records in the LOG folder of
  // the program folder.
  void UseFullJournal() {
    QDir().mkpath(InProgram("LOG"));
    for (const QString& f : QDir(full_->path()).entryList(QDir::Files)) {
      // An ASSERT inside a void helper only returns from the helper. A failed copy still counts as
      // a failure, but the calling test goes on.
      ASSERT_TRUE(QFile::copy(full_->filePath(f), InProgram("LOG/" + f)));
    }
  }

  // Starts a data module and a shown main window over it.
  void Start(int records = 0) {
    // The data module is created first, and creation must report 0. The records go into its
    // journal before the window is built and shown.
    dm_ = std::make_unique<TVelmDataModule>();
    ASSERT_EQ(dm_->VelmDataModuleCreate(), 0);
    for (int id = 1; id <= records; ++id) journal::AppendRecord(dm_->LogTable, Dive(id));
    form_ = std::make_unique<TMainForm>();
    form_->show();
  }
  // Destroys the live module while the window still exists, then frees both and starts again with
  // no new records. The journal files stay in the test folder, so the new module reopens the same
  // records and the window can apply the sort it stored.
  void Restart() {
    dm_->VelmDataModuleDestroy();
    form_.reset();
    dm_.reset();
    Start();
  }
  // Frees the window before the data module, the reverse of Start's order, and only then lets the
  // base class tidy the folders.
  void TearDown() override {
    form_.reset();
    dm_.reset();
    test::TestFolders::TearDown();
  }

  db::Table& Table() { return dm_->LogTable; }
  JournalGrid* Grid() { return form_->Grid(); }
  JournalGridModel* Model() { return Grid()->JournalModel(); }
  // The record count label. The tests show it padded to four digits, "0000" for an empty journal.
  QString Total() { return form_->findChild<QLabel*>("TotalText")->text(); }
  // Finds a column by its model field name rather than by position. An unknown field gives "<no
  // column>", which then shows in the failed expectation.
  QString Cell(int row, const QString& field) {
    for (int c = 0; c < Model()->columnCount(); ++c) {
      if (Model()->FieldName(c) == field) return Model()->index(row, c).data().toString();
    }
    return "<no column>";
  }
  // Same lookup as Cell, returning -1 when no column has that field.
  int Column(const QString& field) {
    for (int c = 0; c < Model()->columnCount(); ++c) {
      if (Model()->FieldName(c) == field) return c;
    }
    return -1;
  }
  // Scrolls the column into view first, because a section's viewport position only locates it
  // while it is visible. It then clicks the middle of that header section.
  void ClickTitle(const QString& field) {
    QHeaderView* header = Grid()->horizontalHeader();
    const int c = Column(field);
    ASSERT_GE(c, 0) << field.toStdString();
    Grid()->scrollTo(Model()->index(0, c));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
  }
  // Clicks the centre of the row's first cell after scrolling it into view. Modifiers such as
  // Control turn the click into a selection extension.
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    const QModelIndex index = Model()->index(row, 0);
    Grid()->scrollTo(index);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, modifiers, Grid()->visualRect(index).center());
  }
  // Sorted, so comparisons do not depend on the order in which the selection model reports its
  // rows.
  std::vector<int> SelectedRows() {
    std::vector<int> rows;
    for (const QModelIndex& i : Grid()->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Reads the id of the table's current record, not the grid's current index.
  int CurrentId() { return journal::ReadRecord(Table()).ID; }

  test::ScriptedUi ui_;
  std::unique_ptr<TVelmDataModule> dm_;
  std::unique_ptr<TMainForm> form_;
  static std::unique_ptr<QTemporaryDir> full_;
};

std::unique_ptr<QTemporaryDir> MainFormJournalTest::full_;

TEST_F(MainFormJournalTest, GridShowsTheVisibleFieldsInTableOrder) {
  Start(3);
  QStringList expected = journal_view::FieldNames();
  // ID, Mode and WatchData are the fields the grid leaves out; every other field keeps the table's
  // order.
  for (const char* hidden : {"ID", "Mode", "WatchData"}) expected.removeAll(hidden);
  const auto titles = [&] {
    QStringList out;
    for (int c = 0; c < Model()->columnCount(); ++c) {
      out << Model()->headerData(c, Qt::Horizontal).toString();
    }
    return out;
  };
  EXPECT_EQ(titles(), expected);
  EXPECT_EQ(Model()->rowCount(), 3);
  EXPECT_EQ(Cell(1, "Diver"), "Bob");
  // Row 1 is the record with id 2: month 1 + 2 % 12 = 3 and day 1 + 2 % 28 = 3.
  EXPECT_EQ(Cell(1, "Date"), "2001/03/03");
  EXPECT_EQ(Cell(1, "Entry Time"), "09:02:00");
  // Reopening the journal (a switch of log book) hides the control fields again.
  Table().Close();
  // A closed journal leaves the model with no columns until OpenJournalTable opens it again.
  EXPECT_EQ(Model()->columnCount(), 0);
  dm_->OpenJournalTable();
  EXPECT_EQ(titles(), expected);
  EXPECT_EQ(Model()->rowCount(), 3);
}

TEST_F(MainFormJournalTest, TitleClicksSortWithTheDescendingTogglePerField) {
  Start(5);  // divers of IDs 1 to 5: Ann, Bob, Eve, Dan, Carla
  struct Case {
    std::vector<const char*> clicks;
    const char* index;
    const char* firstDiver;  // nullptr: not checked
  };
  // A field's first click sorts ascending by its index, and a second click on the same field
  // switches to its REV_ index. A click on another field in between resets the toggle, so Diver,
  // Buddy, Diver ends ascending. With ids 1 to 5, ascending starts at Ann and descending at Eve.
  const std::vector<Case> cases = {
      {{"Diver"}, "Diver", "Ann"},
      {{"Diver", "Diver"}, "REV_DIVER", "Eve"},
      {{"Diver", "Diver", "Diver"}, "Diver", "Ann"},
      {{"Date"}, "DATE", nullptr},
      {{"Date", "Date"}, "REV_DATE", nullptr},
      {{"Diver", "Buddy", "Diver"}, "Diver", "Ann"},
      {{"Buddy", "Buddy"}, "REV_BUDDY", nullptr},
  };
  for (const Case& c : cases) {
    form_ = std::make_unique<TMainForm>();  // a fresh sort state
    form_->show();
    for (const char* field : c.clicks) ClickTitle(field);
    EXPECT_EQ(Table().IndexName(), c.index) << c.clicks.size() << " clicks on " << c.clicks[0];
    if (c.firstDiver != nullptr) {
      EXPECT_EQ(Cell(0, "Diver"), c.firstDiver) << c.index;
    }
    // After a sort the grid's current cell is row 0, in the column clicked last.
    EXPECT_EQ(Grid()->currentIndex().column(), Column(c.clicks.back()));
    EXPECT_EQ(Grid()->currentIndex().row(), 0);
  }
  // Date order: date, then the dive number of the day.
  ClickTitle("Date");
  // form_ is the last case's window, which was toggling Buddy, so one click on Date gives the
  // ascending DATE index.
  EXPECT_EQ(Table().IndexName(), "DATE");
  QStringList dates;
  for (int row = 0; row < Model()->rowCount(); ++row) dates << Cell(row, "Date");
  QStringList sorted = dates;
  std::sort(sorted.begin(), sorted.end());
  // Dates are yyyy/MM/dd text, so a plain string sort matches date order.
  EXPECT_EQ(dates, sorted);
}

TEST_F(MainFormJournalTest, SortSwitchesWithTheViewsQuiet) {
  Start(5);
  QSignalSpy scrolled(&dm_->LogDataSource, &db::DataSource::RecordScrolled);
  QSignalSpy changed(&dm_->LogDataSource, &db::DataSource::DataChanged);
  ClickTitle("Diver");
  // Switching the index must reach the views as a single DataChanged, with no RecordScrolled.
  EXPECT_EQ(scrolled.count(), 0);
  EXPECT_EQ(changed.count(), 1);
  // The detail panel follows the new first record.
  EXPECT_EQ(form_->Detail()->Text("DiverText"), "Ann");
}

TEST_F(MainFormJournalTest, RecordCountAndCreatingCommands) {
  Start();
  EXPECT_EQ(Total(), "0000");
  for (const char* name : {"NewSpdBtn", "RecvSpdBtn", "NewEdit", "DataRecv", "Import", "Ver1", "Dos"}) {
    // The seven commands reported here make up the seven entries that enabled() reads back through
    // kCreatingButtons and kCreatingItems.
    form_->CreatingCommandBuilt(name);
  }
  const auto enabled = [&] {
    std::vector<bool> out;
    for (const char* b : journal_view::kCreatingButtons) out.push_back(form_->Button(b)->isEnabled());
    for (const char* i : journal_view::kCreatingItems) out.push_back(form_->Item(i)->isEnabled());
    return out;
  };
  EXPECT_EQ(enabled(), std::vector<bool>(7, true));
  // Edit creates nothing: the count does not decide it.
  EXPECT_TRUE(form_->Item("Edit")->isEnabled());

  // While SearchMode is 1 the creating commands are off even though the journal has room.
  // RefreshRecordCount applies the mode, and setting it back to 0 turns them on again.
  dm_->SearchMode = 1;
  form_->RefreshRecordCount();
  EXPECT_EQ(enabled(), std::vector<bool>(7, false));
  dm_->SearchMode = 0;
  form_->RefreshRecordCount();
  EXPECT_EQ(enabled(), std::vector<bool>(7, true));
}

TEST_F(MainFormJournalTest, NewAndEditOpenTheEntryForm) {
  Start();
  std::vector<QString> shown;
  ui_.OnModal([&](QDialog& d) {
    shown.push_back(d.objectName() + " " + d.windowTitle());
    return static_cast<int>(QDialog::Rejected);
  });
  form_->EditSpdBtnClick();  // an empty journal has nothing to edit
  // Only the message id and its information icon are checked.
  EXPECT_EQ(ui_.MessageIds(), std::vector<int>({1861}));
  EXPECT_EQ(ui_.Messages()[0].icon, os::MsgIcon::Information);
  EXPECT_TRUE(shown.empty());

  // The New button opens the entry form titled "New edit". A record is then appended so that Edit
  // has something to open. The handler rejects every dialog, so neither form changes the journal.
  form_->Button("NewSpdBtn")->click();
  journal::AppendRecord(Table(), Dive(1));
  form_->Item("Edit")->trigger();
  EXPECT_EQ(shown, std::vector<QString>({"DiaryEditForm New edit", "DiaryEditForm Edit"}));
}

TEST_F(MainFormJournalTest, AFullJournalDisablesTheCreatingCommandsUntilARecordGoes) {
  UseFullJournal();
  Start();
  form_->CreatingCommandBuilt("NewSpdBtn");
  form_->CreatingCommandBuilt("DataRecv");
  // With the copied 9999 records the creating commands start disabled.
  EXPECT_EQ(Total(), "9999");
  EXPECT_EQ(Model()->rowCount(), 9999);
  EXPECT_FALSE(form_->Button("NewSpdBtn")->isEnabled());
  EXPECT_FALSE(form_->Item("DataRecv")->isEnabled());
  // LastSpdBtnClick makes the last record current so that Delete removes it. RefreshRecordCount
  // then recounts to 9998 and enables the commands again.
  form_->LastSpdBtnClick();
  Table().Delete();
  form_->RefreshRecordCount();
  EXPECT_EQ(Total(), "9998");
  EXPECT_EQ(Model()->rowCount(), 9998);
  EXPECT_TRUE(form_->Button("NewSpdBtn")->isEnabled());
  EXPECT_TRUE(form_->Item("DataRecv")->isEnabled());
}

TEST_F(MainFormJournalTest, DetailPanelFollowsTheCurrentRecord) {
  // Builds the module by hand rather than through Start, so the units can be set and the window
  // built before it is shown.
  dm_ = std::make_unique<TVelmDataModule>();
  ASSERT_EQ(dm_->VelmDataModuleCreate(), 0);
  dm_->PressureUnit = "bar";
  dm_->CapacityUnit = "l";
  dm_->WeightUnit = "kg";
  // Record 1 gets a zero date and Mode 2. The panel shows an empty date, the blank weekday "[
  // ]" and the ft and FAHR_BITMAP forms for it.
  JournalRecord zero = Dive(1);
  zero.Date = 0.0;
  zero.Mode = 2;
  journal::AppendRecord(Table(), zero);
  journal::AppendRecord(Table(), Dive(2));
  form_ = std::make_unique<TMainForm>();
  DetailPanel* panel = form_->Detail();
  EXPECT_EQ(panel->Text("DiverText"), "");  // cleared until the first show
  form_->show();

  form_->TopSpdBtnClick();
  EXPECT_EQ(panel->Text("DateText"), "");
  EXPECT_EQ(panel->Text("WeekText"), "[    ]");
  EXPECT_EQ(panel->Text("LengthUnitLabel1"), "ft");
  EXPECT_EQ(panel->Picture("TmpImage3"), "FAHR_BITMAP");
  EXPECT_EQ(panel->Text("DBMemo"), "memo 1");
  EXPECT_EQ(panel->Text("SiteText"), "Site 1");
  for (const auto& [label, unit] : std::vector<std::pair<const char*, const char*>>{
           {"CapaUnitLabel1", "l"}, {"PreUnitLabel1", "bar"}, {"PreUnitLabel2", "bar"},
           {"CapaUnitLabel2", "bar"}, {"WeightUnitLabel", "kg"}}) {
    EXPECT_EQ(panel->Text(label), unit) << label;
  }

  // Record 2 is a Mode 1 dive dated 2001/03/03, a Saturday, so the panel shows m and CENTI_BITMAP.
  form_->NextSpdBtnClick();
  EXPECT_EQ(panel->Text("DateText"), "2001/03/03");
  EXPECT_EQ(panel->Text("WeekText"), "[Sat]");
  EXPECT_EQ(panel->Text("LengthUnitLabel3"), "m");
  EXPECT_EQ(panel->Picture("TmpImage1"), "CENTI_BITMAP");
  EXPECT_EQ(panel->Text("EntryText"), "09:02:00");
  EXPECT_TRUE(form_->findChild<QWidget*>("DBMemo")->property("readOnly").toBool());

  // A record edited elsewhere shows at once.
  Table().Edit();
  Table().FieldByName("Diver").SetAsString("Zoe");
  Table().Post();
  // Both the panel and grid row 1 follow the posted change without any call on the window.
  EXPECT_EQ(panel->Text("DiverText"), "Zoe");
  EXPECT_EQ(Cell(1, "Diver"), "Zoe");

  dm_->WeightUnit = "lb";
  // RefreshUnitLabels reads the module's units into the labels again.
  form_->RefreshUnitLabels();
  EXPECT_EQ(panel->Text("WeightUnitLabel"), "lb");

  // Emptying the table clears the panel to the same blank texts as a zero date.
  Table().EmptyTable();
  EXPECT_EQ(panel->Text("DiverText"), "");
  EXPECT_EQ(panel->Text("WeekText"), "[    ]");
}

TEST_F(MainFormJournalTest, NavigationButtonsSelectOnlyTheNewRow) {
  Start(6);
  // Each navigation button moves the table and leaves exactly the new row selected.
  form_->Button("LastSpdBtn")->click();
  EXPECT_EQ(CurrentId(), 6);
  EXPECT_EQ(SelectedRows(), std::vector<int>({5}));
  form_->Button("PrevSpdBtn")->click();
  EXPECT_EQ(CurrentId(), 5);
  EXPECT_EQ(SelectedRows(), std::vector<int>({4}));
  form_->Button("TopSpdBtn")->click();
  EXPECT_EQ(SelectedRows(), std::vector<int>({0}));
  form_->Button("PrevSpdBtn")->click();  // already on the first: stays
  EXPECT_EQ(CurrentId(), 1);
  EXPECT_EQ(SelectedRows(), std::vector<int>({0}));
  form_->Button("NextSpdBtn")->click();
  EXPECT_EQ(CurrentId(), 2);
  EXPECT_EQ(SelectedRows(), std::vector<int>({1}));
  // The current row's vertical header shows a single U+25B6 mark, and other rows are blank.
  EXPECT_EQ(Model()->headerData(1, Qt::Vertical).toString(), QString(QChar(0x25B6)));
  EXPECT_EQ(Model()->headerData(0, Qt::Vertical).toString(), "");
}

TEST_F(MainFormJournalTest, ClickingRowsMovesTheJournalAndSelectsSeveral) {
  Start(8);
  QSignalSpy clicked(form_.get(), &TMainForm::CurrentRecordClicked);
  // Row 3 holds id 4 because the rows follow insertion order here.
  ClickRow(3);
  EXPECT_EQ(CurrentId(), 4);
  EXPECT_EQ(form_->Detail()->Text("SiteText"), "Site 4");
  EXPECT_EQ(clicked.count(), 1);
  // A Control click adds row 6 to the selection and still makes id 7 the current record.
  ClickRow(6, Qt::ControlModifier);
  EXPECT_EQ(CurrentId(), 7);
  EXPECT_EQ(SelectedRows(), std::vector<int>({3, 6}));
  EXPECT_EQ(Grid()->SelectedRowCount(), 2);
  ClickRow(1);
  EXPECT_EQ(SelectedRows(), std::vector<int>({1}));
  // Each of the three clicks emitted CurrentRecordClicked, the Control click included.
  EXPECT_EQ(clicked.count(), 3);
}

// The current row is always shown selected, and the sorted column carries
// the platform's sort mark.
TEST_F(MainFormJournalTest, TheCurrentRowIsShownAtStartAfterASortAndAfterAMoveElsewhere) {
  Start(5);
  QHeaderView* titles = Grid()->horizontalHeader();
  // Even before any click a current row exists, and it is the only one selected.
  ASSERT_GE(Model()->CurrentRow(), 0);
  EXPECT_EQ(SelectedRows(), std::vector<int>({Model()->CurrentRow()}));
  // No sort mark shows until a title is clicked. After that the mark follows the clicked column
  // and the Diver toggle.
  EXPECT_FALSE(titles->isSortIndicatorShown());
  ClickTitle("Diver");
  EXPECT_EQ(SelectedRows(), std::vector<int>({Model()->CurrentRow()}));
  EXPECT_TRUE(titles->isSortIndicatorShown());
  EXPECT_EQ(titles->sortIndicatorSection(), Column("Diver"));
  EXPECT_EQ(titles->sortIndicatorOrder(), Qt::AscendingOrder);
  ClickTitle("Diver");
  EXPECT_EQ(SelectedRows(), std::vector<int>({Model()->CurrentRow()}));
  EXPECT_EQ(titles->sortIndicatorOrder(), Qt::DescendingOrder);
  ClickTitle("Buddy");
  EXPECT_EQ(titles->sortIndicatorSection(), Column("Buddy"));
  EXPECT_EQ(titles->sortIndicatorOrder(), Qt::AscendingOrder);

  Table().First();  // a move made elsewhere (the entry form's Prev)
  EXPECT_EQ(SelectedRows(), std::vector<int>({0}));
  // Several rows the user selected stay selected.
  ClickRow(1);
  ClickRow(2, Qt::ControlModifier);
  // With two rows picked, moving the table's current record leaves the selection as the user made
  // it.
  Table().Last();
  EXPECT_EQ(SelectedRows(), std::vector<int>({1, 2}));
}

// The HTML page, printing and the graph read the selected records through
// the journal; the rows the user picked stay picked, also after a sort,
// until the journal is closed.
TEST_F(MainFormJournalTest, ASelectionOfSeveralRowsSurvivesReadingTheJournal) {
  Start(6);
  ClickRow(1);
  ClickRow(4, Qt::ControlModifier);
  // The record ids are kept because the rows move once the journal is sorted.
  const int first = Model()->RecordId(1), second = Model()->RecordId(4);
  // CopySelection copies the two selected records into TmpLogTable. Closing that table must not
  // disturb the grid's selection.
  dm_->CopySelection(form_->SelectedRecords());
  EXPECT_EQ(dm_->TmpLogTable.RecordCount(), 2);
  dm_->TmpLogTable.Close();
  EXPECT_EQ(SelectedRows(), std::vector<int>({1, 4}));

  // After the Diver sort the same two records are selected, at whatever rows they now hold.
  ClickTitle("Diver");
  std::vector<int> ids;
  for (const int row : SelectedRows()) ids.push_back(Model()->RecordId(row));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, std::vector<int>({std::min(first, second), std::max(first, second)}));

  // Reopening drops the picked rows and falls back to the current row alone.
  Table().Close();
  Table().Open();
  EXPECT_EQ(SelectedRows(), std::vector<int>({Model()->CurrentRow()}));
}

TEST_F(MainFormJournalTest, DoubleClickingARowEditsItsRecord) {
  Start(3);
  std::vector<QString> shown;
  ui_.OnModal([&](QDialog& d) {
    shown.push_back(d.windowTitle());
    return static_cast<int>(QDialog::Rejected);
  });
  const QModelIndex index = Model()->index(2, 0);
  // A double click reaches a widget as a click and then a double click.
  ClickRow(2);
  // The double click on row 2 opens the entry form once, titled "Edit", and leaves id 3 current.
  QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(index).center());
  EXPECT_EQ(shown, std::vector<QString>({"Edit"}));
  EXPECT_EQ(CurrentId(), 3);
}

// One journal may hold metric and imperial dives: each cell says its unit.
TEST_F(MainFormJournalTest, DepthsAndTemperaturesShowTheirRecordsUnit) {
  Start();
  JournalRecord metric = Dive(1);
  // Mode 1 values get "m" and "°C", and Mode 2 values get "ft" and "°F". An empty field stays
  // empty, with no unit.
  metric.AveDepth = "12.4";
  metric.MaxDepth = "18.7";
  metric.AveWater = "23.5";
  metric.Temp = "-2";
  JournalRecord imperial = Dive(2);
  imperial.Mode = 2;
  imperial.MaxDepth = "66";
  imperial.MinWater = "74";
  imperial.AveDepth = "";
  journal::AppendRecord(Table(), metric);
  journal::AppendRecord(Table(), imperial);
  ASSERT_EQ(Model()->rowCount(), 2);
  EXPECT_EQ(Cell(0, "Ave.Depth"), "12.4 m");
  EXPECT_EQ(Cell(0, "Max.Depth"), "18.7 m");
  EXPECT_EQ(Cell(0, "Ave.Water"), "23.5 \u00B0C");
  EXPECT_EQ(Cell(0, "Temp."), "-2 \u00B0C");
  EXPECT_EQ(Cell(0, "Min.Water"), "");
  EXPECT_EQ(Cell(1, "Max.Depth"), "66 ft");
  EXPECT_EQ(Cell(1, "Min.Water"), "74 \u00B0F");
  EXPECT_EQ(Cell(1, "Ave.Depth"), "");
  EXPECT_EQ(Cell(1, "Diver"), "Bob");  // other fields as they are
  Table().Last();
  // The unit is only added for display; the table keeps the bare text.
  EXPECT_EQ(journal::ReadRecord(Table()).MaxDepth, "66");  // stored as before
}

TEST_F(MainFormJournalTest, ColumnWidthsSurviveAReset) {
  Start(3);
  const int c = Column("Loc./Site");
  ASSERT_GE(c, 0);
  Grid()->setColumnWidth(c, 177);
  // The sort resets the model, yet the width set by hand on Loc./Site stays 177.
  ClickTitle("Diver");
  EXPECT_EQ(Grid()->columnWidth(Column("Loc./Site")), 177);
}

TEST_F(MainFormJournalTest, ARestartAppliesTheStoredSort) {
  Start(5);
  ClickTitle("Diver");
  ClickTitle("Diver");
  ASSERT_EQ(Table().IndexName(), "REV_DIVER");
  // Two clicks on Diver leave REV_DIVER, and the new window applies it after Restart. So Eve comes
  // first and row 0 is current.
  Restart();
  EXPECT_EQ(Table().IndexName(), "REV_DIVER");
  EXPECT_EQ(Cell(0, "Diver"), "Eve");
  EXPECT_EQ(Model()->CurrentRow(), 0);
  // The toggle is not stored: the first click sorts ascending.
  ClickTitle("Diver");
  EXPECT_EQ(Table().IndexName(), "Diver");
}

TEST_F(MainFormJournalTest, AStoredSortTheJournalLacksKeepsThePrimaryOrder) {
  Start(3);
  // Stores a sort name that matches no index. On restart the table keeps its primary order (an
  // empty index name) and no message is shown.
  velmq::SetUconfString("Default", "Sort Field", "NO_SUCH_INDEX");
  Restart();
  EXPECT_EQ(Table().IndexName(), "");
  EXPECT_TRUE(ui_.Messages().empty());
}

}  // namespace
