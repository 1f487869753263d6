/*
 * Edits four lists (divers, places, weather, tank material) and three default texts in one dialog.
 * Each list is a Group: a list widget with Add, Modify, Delete, Up and Down buttons, its maximum
 * size, its entry width, the string id of its name, and a pointer to the flag in lists_ that
 * records a change. The constructor builds the groups, loads lists_ through articles::Load and
 * fills the widgets from it. OK copies the widgets back into lists_ and saves them through the
 * data module, closing only when saving succeeds.
 */
#include "settings/Logreg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>
#include <QVBoxLayout>

#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "settings/ListComboBox.h"
#include "settings/Regedit.h"
#include "store/Dataunit.h"

namespace {

constexpr int kHelpContext = 3007;
constexpr int kAdd = 5;       // "Add"
constexpr int kModify = 165;  // "Modify"
}  // namespace

TLogItemRegDlg::TLogItemRegDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LogItemRegDlg"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(169));

  // The six widget pointers stay null here and are set by MakeGroup. The remaining fields are the
  // maximum count, the edit width, the name string id used in edit captions, and the change flag
  // in lists_.
  weather_ = Group{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   articles::kMaxWeather, articles::kWeatherWidth, 63, &lists_.WeatherChanged};
  tank_ = Group{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                articles::kMaxTank, articles::kTankWidth, 66, &lists_.TankChanged};
  divers_ = Group{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  articles::kMaxDivers, articles::kPersonWidth, 54, &lists_.DiversChanged};
  places_ = Group{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  articles::kMaxPlaces, articles::kPlaceWidth, 55, &lists_.PlacesChanged};

  auto* grid = new QGridLayout;
  // MakeGroup has to run for each group before the default boxes and Fill below, because both use
  // the list and buttons it creates.
  grid->addWidget(MakeGroup(divers_, "Diver", res::LoadStr(54)), 0, 0);
  grid->addWidget(MakeGroup(places_, "Location", res::LoadStr(55)), 0, 1);
  grid->addWidget(MakeGroup(weather_, "Weather", u' ' + res::LoadStr(63)), 1, 0);
  grid->addWidget(MakeGroup(tank_, "TankMat", res::LoadStr(66)), 1, 1);
  divers_.list->setObjectName(QStringLiteral("DiverListBox"));
  places_.list->setObjectName(QStringLiteral("LocationListBox"));
  weather_.list->setObjectName(QStringLiteral("WeatherListBox"));
  tank_.list->setObjectName(QStringLiteral("TankMatListBox"));

  auto* defaults = new QGridLayout;
  // The diver and buddy boxes both take their drop-down entries from the divers list, each with
  // its own change flag.
  DiverComboBox = MakeDefaultBox("DiverComboBox", divers_, &lists_.DefaultDiverChanged);
  BuddyComboBox = MakeDefaultBox("BuddyComboBox", divers_, &lists_.DefaultBuddyChanged);
  LocationComboBox = MakeDefaultBox("LocationComboBox", places_, &lists_.DefaultPlaceChanged);
  defaults->addWidget(new QLabel(res::LoadStr(193), this), 0, 0);
  defaults->addWidget(DiverComboBox, 0, 1);
  defaults->addWidget(new QLabel(res::LoadStr(194), this), 1, 0);
  defaults->addWidget(BuddyComboBox, 1, 1);
  defaults->addWidget(new QLabel(res::LoadStr(195), this), 2, 0);
  defaults->addWidget(LocationComboBox, 2, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(res::LoadStr(2), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(res::LoadStr(3), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  auto* help = new QPushButton(res::LoadStr(4), this);
  help->setObjectName(QStringLiteral("HelpButton"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  connect(ok, &QPushButton::clicked, this, &TLogItemRegDlg::OKButtonClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &TLogItemRegDlg::HelpButtonClick);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(defaults);
  layout->addLayout(buttons);

  // The load step.
  loaded_ = articles::Load(lists_) == articles::LoadResult::Loaded;
  // Fill also sets each group's button states. loaded_ records whether Load reported Loaded, but
  // the widgets are filled from lists_ either way.
  Fill(weather_, lists_.Weather);
  Fill(tank_, lists_.Tank);
  Fill(divers_, lists_.Divers);
  Fill(places_, lists_.Places);
  DiverComboBox->setEditText(lists_.DefaultDiver);
  BuddyComboBox->setEditText(lists_.DefaultBuddy);
  LocationComboBox->setEditText(lists_.DefaultPlace);
  // The setEditText calls above may fire editTextChanged, which marks the defaults as changed.
  // Clearing the flags here means only the user's edits count.
  lists_.DefaultDiverChanged = lists_.DefaultBuddyChanged = lists_.DefaultPlaceChanged = false;
}

QWidget* TLogItemRegDlg::MakeGroup(Group& g, const char* prefix, const QString& title) {
  auto* box = new QGroupBox(title, this);
  box->setObjectName(QLatin1String(prefix) + QStringLiteral("GroupBox"));
  auto* row = new QHBoxLayout(box);
  g.list = new QListWidget(box);
  g.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  row->addWidget(g.list, 1);
  auto* column = new QVBoxLayout;
  const auto button = [&](const char* kind, int captionId) {
    auto* b = new QPushButton(res::LoadStr(captionId), box);
    b->setObjectName(QLatin1String(prefix) + QLatin1String(kind) + QStringLiteral("Button"));
    column->addWidget(b);
    return b;
  };
  g.add = button("Add", 5);
  g.modify = button("Modify", 165);
  g.remove = button("Delete", 6);
  g.up = button("Up", 166);
  g.down = button("Down", 167);
  column->addStretch(1);
  row->addLayout(column);

  // The lambdas hold a pointer to a Group member of this dialog. It stays valid as long as the
  // connections do, because the widgets, the connection context and the Group all belong to the
  // dialog.
  Group* group = &g;
  connect(g.list, &QListWidget::itemSelectionChanged, this, [this, group] { ApplyButtonRule(*group); });
  connect(g.add, &QPushButton::clicked, this, [this, group] { AddClick(*group); });
  connect(g.modify, &QPushButton::clicked, this, [this, group] { ModifyClick(*group); });
  connect(g.remove, &QPushButton::clicked, this, [this, group] { DeleteClick(*group); });
  connect(g.up, &QPushButton::clicked, this, [this, group] { MoveClick(*group, -1); });
  connect(g.down, &QPushButton::clicked, this, [this, group] { MoveClick(*group, +1); });
  return box;
}

QComboBox* TLogItemRegDlg::MakeDefaultBox(const char* name, Group& source, bool* changed) {
  Group* g = &source;
  // The box is refilled from the current list each time its drop-down opens, so entries added in
  // this dialog show up at once.
  auto* box = new ListComboBox(this, [g] { return Entries(*g); });
  box->setObjectName(QLatin1String(name));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->lineEdit()->setMaxLength(articles::kPersonWidth);
  box->setMinimumWidth(200);
  // Any edit sets the flag, including one made by code, which is why the constructor clears the
  // flags after its own setEditText calls.
  connect(box, &QComboBox::editTextChanged, this, [changed] { *changed = true; });
  return box;
}

void TLogItemRegDlg::Fill(Group& g, const QStringList& entries) {
  g.list->clear();
  g.list->addItems(entries);
  ApplyButtonRule(g);
}

QStringList TLogItemRegDlg::Entries(const Group& g) {
  QStringList out;
  for (int i = 0; i < g.list->count(); ++i) out << g.list->item(i)->text();
  return out;
}

QList<int> TLogItemRegDlg::SelectedRows(const Group& g) {
  QList<int> rows;
  for (int i = 0; i < g.list->count(); ++i) {
    if (g.list->item(i)->isSelected()) rows << i;
  }
  return rows;
}

void TLogItemRegDlg::ApplyButtonRule(Group& g) {
  // articles::ButtonRule decides each button's state from the entry count, the group's maximum and
  // the selected rows.
  const auto b = articles::ButtonRule(g.list->count(), g.maximum, SelectedRows(g));
  g.add->setEnabled(b.add);
  g.modify->setEnabled(b.modify);
  g.remove->setEnabled(b.remove);
  g.up->setEnabled(b.up);
  g.down->setEnabled(b.down);
}

QString TLogItemRegDlg::EditCaption(int actionId, int nameId) const {
  // Gives text such as "Add - [ name ]", where name is the group's name string.
  return res::LoadStr(actionId) + QStringLiteral(" - [ ") + res::LoadStr(nameId) +
         QStringLiteral(" ]");
}

void TLogItemRegDlg::AddClick(Group& g) {
  TRegistEditDlg edit(this);
  edit.SetEntry(EditCaption(kAdd, g.nameId), g.width);
  if (os::ShowModal(edit) != QDialog::Accepted) return;
  // The new entry is appended and becomes the only selection. The edit dialog's Text() is taken as
  // it is.
  g.list->addItem(edit.Text());
  g.list->clearSelection();
  g.list->setCurrentRow(g.list->count() - 1, QItemSelectionModel::ClearAndSelect);
  *g.changed = true;
  ApplyButtonRule(g);
  g.list->setFocus();
}

void TLogItemRegDlg::ModifyClick(Group& g) {
  const QList<int> rows = SelectedRows(g);
  // When several rows are selected, only the first one is edited.
  if (rows.isEmpty()) return;
  QListWidgetItem* item = g.list->item(rows.first());
  TRegistEditDlg edit(this);
  edit.SetEntry(EditCaption(kModify, g.nameId), g.width, item->text());
  // Cancel leaves both the entry and the change flag untouched.
  if (os::ShowModal(edit) != QDialog::Accepted) return;
  item->setText(edit.Text());
  g.list->setCurrentRow(rows.first(), QItemSelectionModel::ClearAndSelect);
  ApplyButtonRule(g);
  g.list->setFocus();
  *g.changed = true;
}

void TLogItemRegDlg::DeleteClick(Group& g) {
  QStringList entries = Entries(g);
  // DeleteRows removes the selected rows from the copy and returns the row to select next,
  // negative for none. The list is then rebuilt from the copy.
  const int next = articles::DeleteRows(entries, SelectedRows(g));
  Fill(g, entries);
  if (next >= 0) g.list->setCurrentRow(next, QItemSelectionModel::ClearAndSelect);
  *g.changed = true;
  ApplyButtonRule(g);
  g.list->setFocus();
}

void TLogItemRegDlg::MoveClick(Group& g, int step) {
  const QList<int> rows = SelectedRows(g);
  // Moving needs exactly one selected row. With none or several selected, or at either end of the
  // list, nothing changes; for example row 0 with step -1 gives to = -1 and returns.
  if (rows.size() != 1) return;
  const int from = rows.first();
  const int to = from + step;
  if (to < 0 || to >= g.list->count()) return;
  // takeItem removes the item without deleting it, so the same item object is reinserted at the
  // target row.
  QListWidgetItem* item = g.list->takeItem(from);
  g.list->insertItem(to, item);
  g.list->setCurrentRow(to, QItemSelectionModel::ClearAndSelect);
  *g.changed = true;
  ApplyButtonRule(g);
  g.list->setFocus();
}

void TLogItemRegDlg::OKButtonClick() {
  lists_.Weather = Entries(weather_);
  lists_.Tank = Entries(tank_);
  lists_.Divers = Entries(divers_);
  lists_.Places = Entries(places_);
  lists_.DefaultDiver = DiverComboBox->currentText();
  lists_.DefaultBuddy = BuddyComboBox->currentText();
  lists_.DefaultPlace = LocationComboBox->currentText();
  // Without a data module, or when Save fails, the dialog stays open, though lists_ already holds
  // the widget contents.
  if (VelmDataModule == nullptr || !articles::Save(lists_, *VelmDataModule)) return;
  accept();
}

void TLogItemRegDlg::HelpButtonClick() {
  os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext);
}
