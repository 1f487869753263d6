/*
 * Builds the main window: the menus, a tool bar of buttons at fixed positions, a scrolling detail
 * panel with the album strip on the left, and the journal grid on the right. It also handles the
 * window's navigation, sort, display and settings commands. Every menu item and tool button starts
 * disabled; the code enables those it wires to a command, and it hands the record-creating ones to
 * RefreshRecordCount through CreatingCommandBuilt. Widgets are found again by object name through
 * Item and Button, so the names given in CreateMenus and kToolButtons must match every later
 * lookup. The grid model is attached on the first show, and from then on, journal scrolls and data
 * changes drive RefreshDisplay.
 */
#include "app/Mainunit.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Aboutunit.h"
#include "app/DetailPanel.h"
#include "app/JournalGrid.h"
#include "app/JournalGridModel.h"
#include "graph/Graphunit.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"
#include "settings/Logreg.h"
#include "settings/Setunit.h"
#include "settings/Uitemreg.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "store/Velm.h"

namespace {

// One tool button: its object name, its x position on the button panel, its picture resource name,
// its tooltip string id and its group. A non-zero group makes the button checkable.
struct ToolButtonDef {
  const char* name;
  int left;
  const char* picture;
  int hintId;
  int group;  // 0: plain button; 1, 2: a toggle that may be all up
};

// Left to right, 29 x 26 pixels each.
constexpr ToolButtonDef kToolButtons[] = {
    {"DiarySpdBtn", 8, "SPLIT_WIN_BMP", 33, 1},  {"GraphSpdBtn", 48, "GRAPH_BMP", 34, 0},
    {"PrintSpdBtn", 88, "PRINT_BMP", 35, 0},     {"HTMLSpdBtn", 118, "HTML_BMP", 36, 0},
    {"NewSpdBtn", 148, "LOG_NEW_BMP", 37, 0},    {"EditSpdBtn", 178, "LOG_EDIT_BMP", 38, 0},
    {"SerchSpdBtn", 216, "SEARCH_BMP", 39, 2},   {"TopSpdBtn", 250, "LOG_TOP_BMP", 40, 0},
    {"PrevSpdBtn", 280, "LOG_PREV_BMP", 41, 0},  {"NextSpdBtn", 310, "LOG_NEXT_BMP", 42, 0},
    {"LastSpdBtn", 340, "LOG_END_BMP", 43, 0},   {"RecvSpdBtn", 378, "LOG_WATCH_BMP", 44, 0},
    {"ExpSpdBtn", 408, "DATA_SAVE_BMP", 45, 0},  {"AlbEditSpdBtn", 438, "ALBUM_BMP", 46, 0},
};

constexpr int kToolButtonWidth = 29;
constexpr int kToolButtonHeight = 26;
// Width of the left column before the vertical scroll bar's width is added to it.
constexpr int kDetailPanelWidth = 442;

// Switches the journal's order with the views quiet; they hear one change
// at the end.
void SwitchIndex(db::Table& table, const QString& index) {
  table.DisableControls();
  // If setting the index throws, the views are enabled again before the exception goes on, so they
  // are not left disabled.
  try {
    table.SetIndexName(index);
  } catch (...) {
    table.EnableControls();
    throw;
  }
  table.EnableControls();
}

}  // namespace

// CreateMenus and CreateToolBar must run before the wiring below, because Item and Button find
// actions and buttons by name and the lookups are dereferenced directly.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(1));
  setWindowIcon(res::LoadIcon("KELDORAN_ICON"));
  resize(1000, 640);

  CreateMenus();

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  ToolPanel = new QWidget(central);
  ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
  // Matches the 34-pixel height of the button panel; the buttons sit at y 4 with height 26.
  ToolPanel->setFixedHeight(34);
  CreateToolBar(ToolPanel);
  column->addWidget(ToolPanel);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(2);

  auto* left = new QWidget(central);
  left->setObjectName(QStringLiteral("LeftPanel"));
  // Provisional width; it is replaced once the scroll bar's size hint is known.
  left->setFixedWidth(kDetailPanelWidth);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  leftColumn->setSpacing(2);
  // One scrolling box over the full height: the detail panel with the
  // album strip below it.
  LogScrollBox = new QScrollArea(left);
  LogScrollBox->setObjectName(QStringLiteral("LogScrollBox"));
  LogScrollBox->setWidgetResizable(true);
  auto* scrolled = new QWidget;
  scrolled->setObjectName(QStringLiteral("LogScrollContents"));
  auto* scrolledColumn = new QVBoxLayout(scrolled);
  scrolledColumn->setContentsMargins(0, 0, 0, 0);
  scrolledColumn->setSpacing(0);
  Panel1 = new DetailPanel;
  scrolledColumn->addWidget(Panel1);
  CreateAlbumStrip(scrolledColumn);
  // Keeps the panel and the album strip at the top when they are shorter than the box.
  scrolledColumn->addStretch(1);
  LogScrollBox->setWidget(scrolled);
  leftColumn->addWidget(LogScrollBox, 1);
  // The box scrolls up and down only: room for its scroll bar beside the panels.
  left->setFixedWidth(kDetailPanelWidth + LogScrollBox->verticalScrollBar()->sizeHint().width());
  LogScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body->addWidget(left);

  LogGrid = new JournalGrid(central);
  connect(LogGrid, &JournalGrid::TitleClicked, this, &TMainForm::LogGridTitleClick);
  connect(LogGrid, &JournalGrid::CellClicked, this, &TMainForm::LogGridCellClick);
  // A double click on a cell runs the same command as the Edit button.
  connect(LogGrid, &JournalGrid::CellDoubleClicked, this, &TMainForm::EditSpdBtnClick);
  body->addWidget(LogGrid, 1);

  column->addLayout(body, 1);
  setCentralWidget(central);

  // Commands that create records follow the record count.
  const auto attach = [this](const char* button, const char* item, void (TMainForm::*handler)()) {
    connect(Button(button), &QToolButton::clicked, this, handler);
    connect(Item(item), &QAction::triggered, this, handler);
  };
  // New is connected but not enabled here; registering it below leaves its enabled state to
  // RefreshRecordCount.
  attach("NewSpdBtn", "NewEdit", &TMainForm::NewSpdBtnClick);
  attach("EditSpdBtn", "Edit", &TMainForm::EditSpdBtnClick);
  Button("EditSpdBtn")->setEnabled(true);
  Item("Edit")->setEnabled(true);
  attach("HTMLSpdBtn", "HTML", &TMainForm::HTMLSpdBtnClick);
  Button("HTMLSpdBtn")->setEnabled(true);
  Item("HTML")->setEnabled(true);
  attach("PrintSpdBtn", "Print", &TMainForm::PrintSpdBtnClick);
  Button("PrintSpdBtn")->setEnabled(true);
  Item("Print")->setEnabled(true);
  attach("ExpSpdBtn", "Export", &TMainForm::ExpSpdBtnClick);
  Button("ExpSpdBtn")->setEnabled(true);
  Item("Export")->setEnabled(true);
  // RecvSpdBtn and DataRecv were connected in CreateToolBar and CreateMenus but left disabled.
  // Registering them, with New, makes RefreshRecordCount set their enabled state, and each
  // registration runs that refresh at once.
  for (const char* name : {"NewSpdBtn", "NewEdit", "RecvSpdBtn", "DataRecv"}) CreatingCommandBuilt(name);

  // Record commands and help.
  const auto item = [this](const char* name, void (TMainForm::*handler)()) {
    QAction* action = Item(name);
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, handler);
  };
  item("Del", &TMainForm::DelClick);
  item("Cont", &TMainForm::ContClick);
  // The Delete key in the grid runs the same command as the menu item.
  connect(LogGrid, &JournalGrid::DeleteKeyPressed, this, &TMainForm::DelClick);
  connect(Item("Import"), &QAction::triggered, this, &TMainForm::ImportClick);
  // Import, Ver1 and Dos stay disabled until registered here; their state then follows
  // RefreshRecordCount.
  CreatingCommandBuilt("Import");
  CreatingCommandBuilt("Ver1");
  CreatingCommandBuilt("Dos");

  // The menu item flips the button's check state and then runs the button's handler. The button's
  // own click has already flipped the check state, so it connects straight to the handler.
  QAction* serch = Item("Serch");
  serch->setCheckable(true);
  serch->setEnabled(true);
  connect(serch, &QAction::triggered, this, &TMainForm::SerchClick);
  QToolButton* serchButton = Button("SerchSpdBtn");
  serchButton->setEnabled(true);
  connect(serchButton, &QToolButton::clicked, this, &TMainForm::SerchSpdBtnClick);
}

TMainForm::~TMainForm() = default;

// Parented to the window so that Item can find it by object name.
QAction* TMainForm::AddItem(QMenu* menu, const char* name, int captionId) {
  auto* action = new QAction(res::LoadStr(captionId), this);
  action->setObjectName(QLatin1String(name));
  action->setEnabled(false);  // enabled once its command exists
  menu->addAction(action);
  return action;
}

// The numbers are string ids for the captions. Exit, LogDisp, Config, User, Log, UddfExport,
// UddfImport and Version are enabled here. The other items stay disabled until the constructor or
// later code enables them.
void TMainForm::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  const auto addMenu = [&](const char* name, int captionId) {
    QMenu* m = bar->addMenu(res::LoadStr(captionId));
    m->setObjectName(QLatin1String(name));
    return m;
  };
  const auto separator = [](QMenu* m, const char* name) {
    m->addSeparator()->setObjectName(QLatin1String(name));
  };

  QMenu* file = addMenu("File", 7);
  AddItem(file, "NewEdit", 8);
  AddItem(file, "Edit", 9);
  AddItem(file, "Del", 192);
  AddItem(file, "AlbMenu", 10);
  separator(file, "N1");
  AddItem(file, "HTML", 11);
  AddItem(file, "Print", 12);
  separator(file, "N2");
  QAction* exit = AddItem(file, "Exit", 13);
  exit->setEnabled(true);
  connect(exit, &QAction::triggered, this, &TMainForm::ExitClick);

  QMenu* display = addMenu("Display", 14);
  AddItem(display, "Serch", 15);
  AddItem(display, "GraphDisp", 17);
  separator(display, "N5");
  QAction* logDisp = AddItem(display, "LogDisp", 16);
  logDisp->setCheckable(true);
  logDisp->setChecked(true);
  logDisp->setEnabled(true);
  // Passes true so that DiarySpdBtnClick also sets the tool button's check state.
  connect(logDisp, &QAction::triggered, this, [this] { DiarySpdBtnClick(true); });
  // Checkable but left disabled here; its check state is set by FormFirstShow and ConfigClick.
  AddItem(display, "AlbumMenu", 18)->setCheckable(true);

  QMenu* setting = addMenu("Setting", 19);
  QAction* config = AddItem(setting, "Config", 20);
  config->setEnabled(true);
  connect(config, &QAction::triggered, this, &TMainForm::ConfigClick);
  QAction* user = AddItem(setting, "User", 21);
  user->setEnabled(true);
  connect(user, &QAction::triggered, this, &TMainForm::UserClick);
  QAction* log = AddItem(setting, "Log", 22);
  log->setEnabled(true);
  connect(log, &QAction::triggered, this, &TMainForm::LogClick);

  QMenu* option = addMenu("Option", 23);
  connect(AddItem(option, "DataRecv", 24), &QAction::triggered, this, &TMainForm::RecvSpdBtnClick);
  AddItem(option, "Export", 25);
  AddItem(option, "Import", 26);
  connect(AddItem(option, "UddfExport", 5600), &QAction::triggered, this, &TMainForm::UddfExportClick);
  connect(AddItem(option, "UddfImport", 5601), &QAction::triggered, this, &TMainForm::UddfImportClick);
  Item("UddfExport")->setEnabled(true);
  Item("UddfImport")->setEnabled(true);
  separator(option, "N3");
  connect(AddItem(option, "Ver1", 27), &QAction::triggered, this, &TMainForm::Ver1Click);
  connect(AddItem(option, "Dos", 28), &QAction::triggered, this, &TMainForm::DosClick);

  QMenu* help = addMenu("Help", 29);
  AddItem(help, "Cont", 30);
  separator(help, "N4");
  QAction* version = AddItem(help, "Version", 32);
  version->setEnabled(true);
  connect(version, &QAction::triggered, this, &TMainForm::VersionClick);
}

// The button panel is placed by geometry, not by layout. It is 470 pixels wide, so the last
// button, at x 438 and 29 pixels wide, ends at 467. The 480-pixel spacing in the row below keeps
// the count labels clear of it.
void TMainForm::CreateToolBar(QWidget* toolPanel) {
  ToolBtnPanel = new QWidget(toolPanel);
  ToolBtnPanel->setObjectName(QStringLiteral("ToolBtnPanel"));
  ToolBtnPanel->setGeometry(0, 0, 470, 34);
  for (const ToolButtonDef& def : kToolButtons) {
    auto* b = new QToolButton(ToolBtnPanel);
    b->setObjectName(QLatin1String(def.name));
    b->setGeometry(def.left, 4, kToolButtonWidth, kToolButtonHeight);
    b->setIcon(res::LoadIcon(def.picture));
    b->setIconSize(QSize(20, 18));
    b->setToolTip(res::LoadStr(def.hintId));
    b->setAutoRaise(true);
    // Only DiarySpdBtn (group 1) and SerchSpdBtn (group 2) become checkable.
    b->setCheckable(def.group != 0);
    b->setEnabled(false);  // enabled once its command exists
  }
  QToolButton* diary = Button("DiarySpdBtn");
  // Starts checked, matching the checked LogDisp item and the visible left column.
  diary->setChecked(true);
  diary->setEnabled(true);
  connect(diary, &QToolButton::clicked, this, [this] { DiarySpdBtnClick(false); });
  connect(Button("RecvSpdBtn"), &QToolButton::clicked, this, &TMainForm::RecvSpdBtnClick);
  connect(Button("TopSpdBtn"), &QToolButton::clicked, this, &TMainForm::TopSpdBtnClick);
  connect(Button("PrevSpdBtn"), &QToolButton::clicked, this, &TMainForm::PrevSpdBtnClick);
  connect(Button("NextSpdBtn"), &QToolButton::clicked, this, &TMainForm::NextSpdBtnClick);
  connect(Button("LastSpdBtn"), &QToolButton::clicked, this, &TMainForm::LastSpdBtnClick);

  auto* count = new QWidget(toolPanel);
  // The row holds only the spacing, the stretch and the count widget, which pushes the total to
  // the right edge, 8 pixels in.
  auto* row = new QHBoxLayout(toolPanel);
  row->setContentsMargins(0, 0, 8, 0);
  row->addSpacing(480);
  row->addStretch(1);
  row->addWidget(count);
  auto* countRow = new QHBoxLayout(count);
  countRow->setContentsMargins(0, 0, 0, 0);
  TotalLabel = new QLabel(res::LoadStr(47), count);
  TotalLabel->setObjectName(QStringLiteral("TotalLabel"));
  TotalText = new QLabel(count);
  TotalText->setObjectName(QStringLiteral("TotalText"));
  TotalText->setMinimumWidth(40);
  countRow->addWidget(TotalLabel);
  countRow->addWidget(TotalText);
}

// Returns nullptr when no action has that name.
QAction* TMainForm::Item(const char* name) const {
  return findChild<QAction*>(QLatin1String(name));
}

QToolButton* TMainForm::Button(const char* name) const {
  return findChild<QToolButton*>(QLatin1String(name));
}

void TMainForm::ExitClick() { close(); }

void TMainForm::VersionClick() {
  TAboutBox about(this);
  os::ShowModal(about);
}

// The dialog is shown only when it reports that it loaded.
void TMainForm::LogClick() {
  if (VelmDataModule == nullptr || !VelmDataModule->EnsureProgramFolderSpace()) return;
  TLogItemRegDlg dialog(this);
  if (dialog.Loaded()) os::ShowModal(dialog);
}

// AlbumMode 2 corresponds to a checked album box; anything else shows it unchecked. Accepting
// stores 2 or 1 under Album/Mode. Unit labels and the display refresh even after a cancel.
void TMainForm::ConfigClick() {
  if (VelmDataModule == nullptr || !VelmDataModule->EnsureProgramFolderSpace()) return;
  TVelmDataModule& dm = *VelmDataModule;
  {
    TConfDlg dialog(this);
    dialog.AlbCheckBox->setChecked(dm.AlbumMode == 2);
    if (os::ShowModal(dialog) == QDialog::Accepted) {
      const bool thumbnails = dialog.AlbCheckBox->isChecked();
      Item("AlbumMenu")->setChecked(thumbnails);
      dm.AlbumMode = thumbnails ? 2 : 1;
      velmq::SetUconfInt("Album", "Mode", dm.AlbumMode);
    }
  }
  RefreshUnitLabels();
  RefreshDisplay();
}

void TMainForm::UserClick() {
  if (VelmDataModule == nullptr || !VelmDataModule->EnsureProgramFolderSpace()) return;
  {
    // The user articles are reloaded after the dialog whether or not it loaded or was accepted.
    TUItemRegDlg dialog(this);
    if (dialog.Loaded()) os::ShowModal(dialog);
  }
  VelmDataModule->ReloadUserArticles();
}

void TMainForm::DiarySpdBtnClick(bool fromMenu) {
  QWidget* left = LogScrollBox->parentWidget();
  // The new state is the opposite of the current one: a hidden column is shown, and a shown column
  // is hidden.
  const bool show = left->isHidden();
  left->setVisible(show);
  Item("LogDisp")->setChecked(show);
  // A click on the button changes its own state; the menu item does not.
  if (fromMenu) Button("DiarySpdBtn")->setChecked(show);
}

// Returns an empty list when there is no data module or the journal is closed or empty. Before the
// grid has a model, the list holds only the current record's bookmark. Otherwise the current row
// is added to the selection first, and each selected row below RecordCount gives one bookmark, in
// the order selectedRows returns them.
std::vector<db::Bookmark> TMainForm::SelectedRecords() {
  std::vector<db::Bookmark> selected;
  if (VelmDataModule == nullptr) return selected;
  db::Table& log = VelmDataModule->LogTable;
  if (!log.Active() || log.RecordCount() == 0) return selected;
  if (gridModel_ == nullptr) return {log.GetBookmark()};  // the grid shows no journal yet
  LogGrid->SelectCurrentRow();  // the current row joins the selection
  for (const QModelIndex& row : LogGrid->selectionModel()->selectedRows()) {
    if (row.row() < log.RecordCount()) selected.push_back(log.BookmarkAt(row.row()));
  }
  return selected;
}

void TMainForm::GraphSpdBtnClick() {
  if (graphForm_ == nullptr || VelmDataModule == nullptr) return;
  graphForm_->GraphSpdBtnClick(SelectedRecords());
}

// A null graph disables the graph button and menu item and wires nothing. UniqueConnection keeps a
// repeated attach from connecting the handlers twice.
void TMainForm::AttachGraphForm(TGraphForm* graph) {
  graphForm_ = graph;
  QToolButton* graphButton = Button("GraphSpdBtn");
  QAction* graphItem = Item("GraphDisp");
  graphButton->setEnabled(graph != nullptr);
  graphItem->setEnabled(graph != nullptr);
  if (graph == nullptr) return;
  connect(graphButton, &QToolButton::clicked, this, &TMainForm::GraphSpdBtnClick, Qt::UniqueConnection);
  connect(graphItem, &QAction::triggered, this, &TMainForm::GraphSpdBtnClick, Qt::UniqueConnection);
  graph->ActivateMain = [this] {
    raise();
    activateWindow();
  };
  // Switched off while the graph shows; afterwards each gets back its own state.
  graph->SetMainOutputEnabled = [this](bool enabled) {
    QWidget* buttons[] = {Button("PrintSpdBtn"), Button("HTMLSpdBtn")};
    QAction* items[] = {Item("Print"), Item("HTML")};
    // The four states are saved only on the first disable; a second disable would otherwise save
    // all false. Enabling restores them only while locked. For example, with Print enabled and
    // HTML disabled, a lock followed by an unlock leaves Print enabled and HTML disabled.
    if (!enabled && !outputLocked_) {
      outputEnabled_ = {buttons[0]->isEnabled(), buttons[1]->isEnabled(), items[0]->isEnabled(), items[1]->isEnabled()};
      for (QWidget* b : buttons) b->setEnabled(false);
      for (QAction* a : items) a->setEnabled(false);
      outputLocked_ = true;
    } else if (enabled && outputLocked_) {
      buttons[0]->setEnabled(outputEnabled_[0]);
      buttons[1]->setEnabled(outputEnabled_[1]);
      items[0]->setEnabled(outputEnabled_[2]);
      items[1]->setEnabled(outputEnabled_[3]);
      outputLocked_ = false;
    }
  };
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The flag limits FormFirstShow to the first show; later show events, such as after a restore,
  // skip it.
  if (!shownOnce_) {
    shownOnce_ = true;
    FormFirstShow();
  }
}

// ApplyStoredSort needs the grid model, so it runs after AttachJournal; FirstShown is emitted once
// the grid follows the journal.
void TMainForm::FormFirstShow() {
  Item("AlbumMenu")->setChecked(ApplyStoredAlbumMode() == 2);
  AttachJournal();
  emit FirstShown();
  RefreshRecordCount();
  ApplyStoredSort();
}

// The grid and the detail panel follow the journal from the first show on.
void TMainForm::AttachJournal() {
  // Runs once: the model, once made, is never replaced here.
  if (VelmDataModule == nullptr || gridModel_ != nullptr) return;
  gridModel_ = new JournalGridModel(VelmDataModule->LogTable, VelmDataModule->LogDataSource, this);
  LogGrid->SetJournalModel(gridModel_);
  connect(&VelmDataModule->LogDataSource, &db::DataSource::RecordScrolled, this, &TMainForm::RefreshDisplay);
  connect(&VelmDataModule->LogDataSource, &db::DataSource::DataChanged, this, &TMainForm::RefreshDisplay);
  // The navigation buttons are enabled only now, matching MoveRecord's early return while no model
  // exists.
  for (const char* name : {"TopSpdBtn", "PrevSpdBtn", "NextSpdBtn", "LastSpdBtn"}) Button(name)->setEnabled(true);
  RefreshDisplay();
  RefreshUnitLabels();
}

// The sort the journal had at the last shutdown. A stored name the journal
// has no index of (the store edited or damaged) leaves the primary order.
void TMainForm::ApplyStoredSort() {
  // The index switch happens only when the stored name matches one of the journal's index names,
  // ignoring case.
  if (gridModel_ == nullptr || VelmDataModule == nullptr) return;
  const std::optional<QString> stored = velmq::GetUconfString("Default", "Sort Field", 1024);
  if (!stored || stored->isEmpty()) return;
  db::Table& table = VelmDataModule->LogTable;
  if (!table.IndexNames().contains(*stored, Qt::CaseInsensitive)) return;
  SwitchIndex(table, *stored);
}

// A closed or empty journal shows the empty texts. The scroll box returns to the top and the album
// mode is applied again before DisplayRefreshed is emitted.
void TMainForm::RefreshDisplay() {
  if (VelmDataModule == nullptr) return;
  db::Table& table = VelmDataModule->LogTable;
  const bool hasRecord = table.Active() && table.RecordCount() > 0;
  Panel1->ShowTexts(hasRecord ? journal_view::RecordTexts(journal::ReadRecord(table)) : journal_view::EmptyTexts());
  LoadAlbum();
  LogScrollBox->verticalScrollBar()->setValue(0);
  ApplyStoredAlbumMode();
  emit DisplayRefreshed();
}

void TMainForm::RefreshRecordCount() {
  if (VelmDataModule == nullptr) return;
  const db::Table& table = VelmDataModule->LogTable;
  // A closed journal counts as 0 records.
  const int count = table.Active() ? table.RecordCount() : 0;
  TotalText->setText(journal_view::RecordCountText(count));
  const bool allowed = journal_view::CreatingCommandsAllowed(count, VelmDataModule->SearchMode != 0);
  // Only commands registered through CreatingCommandBuilt are touched, so a listed command that
  // has not been built keeps its disabled state.
  for (const char* name : journal_view::kCreatingButtons) {
    if (builtCreatingCommands_.contains(QLatin1String(name))) Button(name)->setEnabled(allowed);
  }
  for (const char* name : journal_view::kCreatingItems) {
    if (builtCreatingCommands_.contains(QLatin1String(name))) Item(name)->setEnabled(allowed);
  }
}

// The set holds names, so registering the same name twice has no further effect beyond the
// refresh.
void TMainForm::CreatingCommandBuilt(const char* name) {
  builtCreatingCommands_.insert(QLatin1String(name));
  RefreshRecordCount();
}

void TMainForm::RefreshUnitLabels() {
  if (VelmDataModule == nullptr) return;
  Panel1->ShowUnits(journal_view::UnitLabels(VelmDataModule->CapacityUnit, VelmDataModule->PressureUnit,
                                             VelmDataModule->WeightUnit));
}

// The selection is cleared before the move and the current row is selected after it, so the
// selection follows the cursor as a single row.
void TMainForm::MoveRecord(void (*move)(db::Table&)) {
  if (gridModel_ == nullptr || VelmDataModule == nullptr) return;
  LogGrid->clearSelection();
  move(VelmDataModule->LogTable);
  LogGrid->SelectCurrentRow();
}

void TMainForm::TopSpdBtnClick() {
  MoveRecord([](db::Table& t) { t.First(); });
}
void TMainForm::PrevSpdBtnClick() {
  MoveRecord([](db::Table& t) { t.Prior(); });
}
void TMainForm::NextSpdBtnClick() {
  MoveRecord([](db::Table& t) { t.Next(); });
}
void TMainForm::LastSpdBtnClick() {
  MoveRecord([](db::Table& t) { t.Last(); });
}

void TMainForm::LogGridTitleClick(int column) {
  if (gridModel_ == nullptr || VelmDataModule == nullptr) return;
  // A column out of range falls back to column 0.
  if (column < 0 || column >= gridModel_->columnCount()) column = 0;
  const QString index = sort_.Click(gridModel_->FieldName(column));
  // An empty index name from the sort state leaves the order and the sort mark unchanged, but the
  // column is still selected.
  if (!index.isEmpty()) {
    SwitchIndex(VelmDataModule->LogTable, index);
    LogGrid->ShowSortColumn(column, sort_.Descending());
  }
  LogGrid->SetSelectedColumn(column);
}

// The graph reloads only when the graph window is visible, GraphKind is 1 and exactly one row is
// selected. A LoadGraph result of -10 shows message 1860; any other result activates the graph
// window. The scroll reset, the album mode and the signal happen on every click.
void TMainForm::LogGridCellClick() {
  // A graph of one dive follows the record clicked.
  if (graphForm_ != nullptr && graphForm_->isVisible() && VelmDataModule != nullptr &&
      VelmDataModule->GraphKind == 1 && LogGrid->selectionModel()->selectedRows().size() == 1) {
    const db::Table& log = VelmDataModule->LogTable;
    if (graphForm_->LoadGraph({log.GetBookmark()}) == -10) {
      VelmDataModule->ShowMessageId(1860, 1, os::MsgIcon::Information);
    } else {
      graphForm_->activateWindow();
    }
  }
  LogScrollBox->verticalScrollBar()->setValue(0);
  ApplyStoredAlbumMode();
  emit CurrentRecordClicked();
}
