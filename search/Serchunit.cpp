/*
 * Builds and runs the journal search dialog. The constructor lays out the date edits, diver, buddy
 * and site combos filled from the data module's lists, and two keyword edits. OK gathers their
 * texts into search::Conditions, lets BuildStatement turn them into a statement, and hands that to
 * the data module's Search. Problems are reported through the platform message box under the
 * "Search" caption. The dialog closes only after a search ran without a database error.
 */
#include "search/Serchunit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/DbError.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "search/SearchStatement.h"
#include "store/Dataunit.h"

namespace {
constexpr int kCaption = 39;         // "Search"
constexpr int kCannotSearch = 2030;  // "Can't Search this condition"
constexpr int kNotANumber = 5400;    // a year or month that is no number
constexpr int kSearchFailed = 5401;  // the engine refused the statement
constexpr int kHelpContext = 3013;

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

// The combo is editable with NoInsert, so typed text is searched without joining the list. The
// edit text is cleared after filling, so no list entry starts out as a condition.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, int maxLength) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(items);
  c->setEditText(QString());
  if (maxLength > 0) c->lineEdit()->setMaxLength(maxLength);
  return c;
}

// When a detail is given, the resource text must hold a %1 place marker that receives it;
// otherwise the text is shown unchanged.
void Tell(QWidget* owner, int textId, os::MsgIcon icon, const QString& detail = QString()) {
  os::MessageRequest r;
  r.owner = owner;
  r.textId = textId;
  r.text = detail.isEmpty() ? res::LoadStr(textId) : res::LoadStr(textId).arg(detail);
  r.captionId = kCaption;
  r.caption = res::LoadStr(kCaption);
  r.icon = icon;
  os::Ui().MessageBox(r);
}

}  // namespace

TSerchForm::TSerchForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SerchForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(kCaption));
  // The lists are copied once, here; a dialog built without a data module shows empty combos.
  const QStringList divers = VelmDataModule != nullptr ? VelmDataModule->DiverList : QStringList();
  const QStringList places = VelmDataModule != nullptr ? VelmDataModule->PlaceList : QStringList();

  // Length limits: four characters for the year, two each for month and day, and twenty for the
  // diver; buddy and site have no limit.
  YearEdit = Edit(this, "YearEdit", 4);
  MonthEdit = Edit(this, "MonthEdit", 2);
  DayEdit = Edit(this, "DayEdit", 2);
  DiverCombo = Combo(this, "DiverCombo", divers, 20);
  BuddyCombo = Combo(this, "BuddyCombo", divers, 0);
  SiteCombo = Combo(this, "SiteCombo", places, 0);

  auto* date = new QHBoxLayout;
  date->addWidget(YearEdit);
  date->addWidget(new QLabel(QStringLiteral("/"), this));
  date->addWidget(MonthEdit);
  date->addWidget(new QLabel(QStringLiteral("/"), this));
  date->addWidget(DayEdit);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(res::LoadStr(50), this), 0, 0);
  grid->addLayout(date, 0, 1);
  grid->addWidget(new QLabel(res::LoadStr(54), this), 1, 0);
  grid->addWidget(DiverCombo, 1, 1);
  grid->addWidget(new QLabel(res::LoadStr(56), this), 2, 0);
  grid->addWidget(BuddyCombo, 2, 1);
  grid->addWidget(new QLabel(res::LoadStr(55), this), 3, 0);
  grid->addWidget(SiteCombo, 3, 1);

  auto* user = new QGroupBox(res::LoadStr(162), this);
  user->setObjectName(QStringLiteral("UserGroup"));
  ItemEdit1 = Edit(user, "ItemEdit1", 0);
  ItemEdit2 = Edit(user, "ItemEdit2", 0);
  auto* userRow = new QHBoxLayout(user);
  auto* itemLabel = new QLabel(res::LoadStr(221), user);
  itemLabel->setObjectName(QStringLiteral("ItemLabel"));
  userRow->addWidget(itemLabel);
  userRow->addWidget(ItemEdit1);
  userRow->addWidget(ItemEdit2);

  OKButton = new QPushButton(res::LoadStr(2), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton = new QPushButton(res::LoadStr(3), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  HelpButton = new QPushButton(res::LoadStr(4), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  connect(OKButton, &QPushButton::clicked, this, &TSerchForm::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, &TSerchForm::HelpButtonClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(user);
  layout->addLayout(buttons);
}

void TSerchForm::OKButtonClick() {
  search::Conditions c;
  c.year = YearEdit->text();
  c.month = MonthEdit->text();
  c.day = DayEdit->text();
  c.diver = DiverCombo->currentText();
  c.buddy = BuddyCombo->currentText();
  c.site = SiteCombo->currentText();
  c.keyword1 = ItemEdit1->text();
  c.keyword2 = ItemEdit2->text();
  const search::Statement s = search::BuildStatement(c);
  // The bad number is checked first, because the statement text is also empty then and would
  // otherwise be reported as an unsearchable condition.
  if (s.badNumber) {
    Tell(this, kNotANumber, os::MsgIcon::Warning);
    return;
  }
  if (s.text.isEmpty()) {
    Tell(this, kCannotSearch, os::MsgIcon::Information);
    return;
  }
  // Without a data module the dialog stays open and nothing is reported.
  if (VelmDataModule == nullptr) return;
  try {
    VelmDataModule->Search(s.text);
  } catch (const db::DbError& e) {
    Tell(this, kSearchFailed, os::MsgIcon::Warning, e.Message());
    return;
  }
  // This is reached only after Search returned without throwing.
  accept();
}

// Opens the help file at the search dialog's context.
void TSerchForm::HelpButtonClick() { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); }
