/*
 * Builds the user article dialog and passes every edit to its ArticleSession, which owns the
 * article names, their content files, the shown article's contents and the default slots. The
 * session is loaded once in the constructor. Each button handler changes the session and then
 * redraws a list through ShowItems or ShowEntries, which refill under filling_ so the refill's
 * selection signals do not re-enter the handlers, and then reapply the button rules. OK commits
 * through session_.Ok, while Cancel, Esc and the close box all go through reject to
 * session_.Cancel.
 */
#include "settings/Uitemreg.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "settings/Entrymove.h"
#include "settings/ListComboBox.h"
#include "settings/Regedit.h"
#include "store/Dataunit.h"

namespace {

// Also the caption of every message box the session raises through its Message callback.
constexpr int kCaption = 162;  // "Journal user defined article"
constexpr int kHelpContext = 3006;
constexpr int kAdd = 5;
constexpr int kModify = 165;
constexpr int kArticles = 163;
constexpr int kContents = 164;

}  // namespace

TUItemRegDlg::TUItemRegDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("UItemRegDlg"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(kCaption));

  auto* group = new QGroupBox(res::LoadStr(kArticles) + u'/' + res::LoadStr(kContents), this);
  group->setObjectName(QStringLiteral("ItemGroupBox"));
  auto* lists = new QGridLayout(group);
  // Builds one labelled list at column col, with its buttons stacked in column col + 1. Buttons
  // are named prefix + kinds[k] in the order given, so the list must follow Add, Modify, Delete,
  // Up, Down, Move; for example, the sixth Entry button becomes "EntryMoveButton".
  const auto column = [&](int col, const char* label, int labelId, const char* listName, QListWidget*& list,
                          const char* prefix, std::initializer_list<std::pair<QPushButton**, int>> buttons) {
    auto* l = new QLabel(res::LoadStr(labelId), group);
    l->setObjectName(QLatin1String(label));
    lists->addWidget(l, 0, col);
    list = new QListWidget(group);
    list->setObjectName(QLatin1String(listName));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(150, 200);
    lists->addWidget(list, 1, col);
    auto* side = new QVBoxLayout;
    static const char* const kinds[] = {"Add", "Modify", "Delete", "Up", "Down", "Move"};
    int k = 0;
    for (const auto& [button, textId] : buttons) {
      *button = new QPushButton(res::LoadStr(textId), group);
      (*button)->setObjectName(QLatin1String(prefix) + QLatin1String(kinds[k++]) + QStringLiteral("Button"));
      side->addWidget(*button);
    }
    side->addStretch(1);
    lists->addLayout(side, 1, col + 1);
  };
  // Articles use columns 0 and 1 and contents use columns 2 and 3; only the contents column gets a
  // Move button.
  column(0, "RItemLabel", kArticles, "ItemListBox", ItemListBox, "Item",
         {{&ItemAddButton, 5}, {&ItemModifyButton, 165}, {&ItemDeleteButton, 6}, {&ItemUpButton, 166},
          {&ItemDownButton, 167}});
  column(2, "REntryLabel", kContents, "EntryListBox", EntryListBox, "Entry",
         {{&EntryAddButton, 5}, {&EntryModifyButton, 165}, {&EntryDeleteButton, 6}, {&EntryUpButton, 166},
          {&EntryDownButton, 167}, {&EntryMoveButton, 196}});

  // Row 0 holds the column headings, so slot n sits in grid row n + 1, with its number in column
  // 0.
  auto* defaults = new QGroupBox(res::LoadStr(168), this);
  defaults->setObjectName(QStringLiteral("DefaultGroupBox"));
  auto* slotGrid = new QGridLayout(defaults);
  auto* dItem = new QLabel(res::LoadStr(kArticles), defaults);
  dItem->setObjectName(QStringLiteral("DItemLabel"));
  auto* dEntry = new QLabel(res::LoadStr(kContents), defaults);
  dEntry->setObjectName(QStringLiteral("DEntryLabel"));
  slotGrid->addWidget(dItem, 0, 1);
  slotGrid->addWidget(dEntry, 0, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKButton = new QPushButton(res::LoadStr(2), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton = new QPushButton(res::LoadStr(3), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  HelpButton = new QPushButton(res::LoadStr(4), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  for (QPushButton* b : {OKButton, CancelButton, HelpButton}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addWidget(defaults);
  layout->addLayout(buttons);

  // The load step.
  session_.Message = [](int id) {
    // Without VelmDataModule the session's messages are dropped and loading goes on silently.
    if (VelmDataModule != nullptr) VelmDataModule->ShowMessageId(id, kCaption, os::MsgIcon::Information);
  };
  // Even a failed load fills both lists; the caller checks Loaded() and closes the dialog before
  // it is shown.
  loaded_ = session_.Load();
  // With no article selected, Current stays empty, so ShowEntries leaves every content button
  // disabled.
  ShowItems(-1);
  ShowEntries(-1);

  for (int n = 0; n < userdef::kSlots; ++n) {
    const std::size_t s = static_cast<std::size_t>(n);
    // The choices come from a callback over the session rather than from a copy of Names taken
    // here.
    auto* item = new ListComboBox(defaults, [this] { return session_.Names; });
    item->setObjectName(QStringLiteral("Item%1ComboBox").arg(n + 1));
    item->setEditable(true);
    item->setInsertPolicy(QComboBox::NoInsert);
    item->lineEdit()->setMaxLength(userdef::kNameWidth);
    item->setEditText(session_.SlotItem[s]);
    // n is captured by value, so each content box asks for the contents of its own slot's chosen
    // article file.
    auto* entry = new ListComboBox(defaults, [this, n] { return session_.EntryChoices(n); });
    entry->setObjectName(QStringLiteral("Entry%1ComboBox").arg(n + 1));
    entry->setEditable(true);
    entry->setInsertPolicy(QComboBox::NoInsert);
    entry->lineEdit()->setMaxLength(userdef::kContentWidth);
    entry->setEditText(session_.SlotEntry[s]);
    entry->setMinimumWidth(180);
    slotGrid->addWidget(new QLabel(QString::number(n + 1), defaults), n + 1, 0);
    slotGrid->addWidget(item, n + 1, 1);
    slotGrid->addWidget(entry, n + 1, 2);
    ItemComboBox[s] = item;
    EntryComboBox[s] = entry;
    // Chosen from the drop-down: the article's content file goes with it.
    connect(item, &QComboBox::activated, this, [this, n, item](int index) {
      // The order matters: ChooseItem sets the session's Choice flag, so the ItemTextChanged that
      // follows keeps the chosen file. In the reverse order the text change would clear SlotFile,
      // and Choice would stay set for the next typed edit.
      session_.ChooseItem(n, index);
      session_.ItemTextChanged(n, item->currentText());
    });
    // Typed: an article without a content file.
    connect(item->lineEdit(), &QLineEdit::textEdited, this,
            [this, n](const QString& text) { session_.ItemTextChanged(n, text); });
    connect(entry, &QComboBox::editTextChanged, this,
            [this, n](const QString& text) { session_.EntryTextChanged(n, text); });
  }
  // Opening the dialog records no default change, so Ok rewrites the slot settings only after the
  // user touches one of them.
  session_.DefaultsChanged = false;

  // ItemListBoxClick saves the shown article and switches to another. Refills in ShowItems and
  // ItemModifyClick must not trigger it, so they set filling_.
  connect(ItemListBox, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_) ItemListBoxClick();
  });
  // A content selection only changes which buttons apply.
  connect(EntryListBox, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_) ApplyEntryRule();
  });
  connect(ItemAddButton, &QPushButton::clicked, this, &TUItemRegDlg::ItemAddClick);
  connect(ItemModifyButton, &QPushButton::clicked, this, &TUItemRegDlg::ItemModifyClick);
  connect(ItemDeleteButton, &QPushButton::clicked, this, &TUItemRegDlg::ItemDeleteClick);
  connect(ItemUpButton, &QPushButton::clicked, this, [this] { ItemMoveClick(-1); });
  connect(ItemDownButton, &QPushButton::clicked, this, [this] { ItemMoveClick(1); });
  connect(EntryAddButton, &QPushButton::clicked, this, &TUItemRegDlg::EntryAddClick);
  connect(EntryModifyButton, &QPushButton::clicked, this, &TUItemRegDlg::EntryModifyClick);
  connect(EntryDeleteButton, &QPushButton::clicked, this, &TUItemRegDlg::EntryDeleteClick);
  connect(EntryUpButton, &QPushButton::clicked, this, [this] { EntryMoveClick(-1); });
  connect(EntryDownButton, &QPushButton::clicked, this, [this] { EntryMoveClick(1); });
  connect(EntryMoveButton, &QPushButton::clicked, this, &TUItemRegDlg::EntryMoveButtonClick);
  connect(OKButton, &QPushButton::clicked, this, &TUItemRegDlg::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TUItemRegDlg::CancelButtonClick);
  connect(HelpButton, &QPushButton::clicked, this,
          [] { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); });
  // A dialog that could not load closes before it is shown: its work copies go.
  if (!loaded_) session_.Cancel();
}

// selectedItems() gives no row order, so the rows are sorted; callers treat rows.first() as the
// lowest selected row.
QList<int> TUItemRegDlg::Selected(const QListWidget* list) {
  QList<int> rows;
  for (const QListWidgetItem* item : list->selectedItems()) rows << list->row(item);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Any row outside the list, such as -1, leaves nothing selected; otherwise the row becomes the
// only selection and the current item.
void TUItemRegDlg::SelectOnly(QListWidget* list, int row) {
  list->clearSelection();
  if (row >= 0 && row < list->count()) {
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
}

// Does not change the shown article; callers follow with ShowEntries or ItemListBoxClick. The rule
// is applied here because the guarded selection handler was skipped.
void TUItemRegDlg::ShowItems(int select) {
  filling_ = true;
  ItemListBox->clear();
  ItemListBox->addItems(session_.Names);
  SelectOnly(ItemListBox, select);
  filling_ = false;
  ApplyItemRule();
}

void TUItemRegDlg::ShowEntries(int select) {
  filling_ = true;
  EntryListBox->clear();
  EntryListBox->addItems(session_.Entries);
  SelectOnly(EntryListBox, select);
  filling_ = false;
  ApplyEntryRule();
}

// On top of the general rule, ArticleButtonRule locks row 0 and keeps row 1 from moving up.
void TUItemRegDlg::ApplyItemRule() {
  const articles::Buttons b = userdef::ArticleButtonRule(ItemListBox->count(), Selected(ItemListBox));
  ItemAddButton->setEnabled(b.add);
  ItemModifyButton->setEnabled(b.modify);
  ItemDeleteButton->setEnabled(b.remove);
  ItemUpButton->setEnabled(b.up);
  ItemDownButton->setEnabled(b.down);
}

void TUItemRegDlg::ApplyEntryRule() {
  // Contents belong to one article: without it, nothing can be done here.
  const bool shown = !session_.Current.isEmpty();
  const articles::Buttons b =
      shown ? articles::ButtonRule(EntryListBox->count(), userdef::kMaxContents, Selected(EntryListBox))
            : articles::Buttons{};
  EntryAddButton->setEnabled(b.add);
  EntryModifyButton->setEnabled(b.modify);
  EntryDeleteButton->setEnabled(b.remove);
  EntryUpButton->setEnabled(b.up);
  EntryDownButton->setEnabled(b.down);
  // Move needs the same kind of selection as Delete, so it follows Delete's state.
  EntryMoveButton->setEnabled(b.remove);
}

// Exactly one selected row shows that article. No selection, or several, shows none: Current is
// cleared and the contents list empties with its buttons off.
void TUItemRegDlg::ItemListBoxClick() {
  ApplyItemRule();
  const QList<int> rows = Selected(ItemListBox);
  session_.ShowArticle(rows.size() == 1 ? rows.first() : -1);
  ShowEntries(-1);
}

// The title reads like "<action> - [ <list> ]" and is built from the two text ids.
std::optional<QString> TUItemRegDlg::EditEntry(int actionId, int listId, int maxLength, const QString& text) {
  TRegistEditDlg edit(this);
  edit.SetEntry(res::LoadStr(actionId) + QStringLiteral(" - [ ") + res::LoadStr(listId) + QStringLiteral(" ]"),
                maxLength, text);
  if (os::ShowModal(edit) != QDialog::Accepted) return std::nullopt;
  return edit.Text();
}

void TUItemRegDlg::ItemAddClick() {
  const auto name = EditEntry(kAdd, kArticles, userdef::kNameWidth, QString());
  if (!name) return;
  if (!session_.AddArticle(*name)) {
    // AddArticle cleared Entries and, on failure, reloaded the still-current article from its
    // file, so the contents list is redrawn to match.
    ShowEntries(-1);
    return;
  }
  // AddArticle made the new, last article current with no contents; selecting it under filling_
  // avoids a second ShowArticle.
  ShowItems(static_cast<int>(session_.Names.size()) - 1);
  ShowEntries(-1);
  ItemListBox->setFocus();
}

void TUItemRegDlg::ItemModifyClick() {
  const QList<int> rows = Selected(ItemListBox);
  if (rows.isEmpty()) return;
  // Only the lowest selected row is renamed, even when several rows are selected.
  const auto name = EditEntry(kModify, kArticles, userdef::kNameWidth, session_.Names[rows.first()]);
  if (!name) return;
  session_.ModifyArticle(rows.first(), *name);
  // The one item's text is set in place instead of refilling the list, so the shown article stays
  // as it is.
  filling_ = true;
  ItemListBox->item(rows.first())->setText(*name);
  SelectOnly(ItemListBox, rows.first());
  filling_ = false;
  ApplyItemRule();
  ItemListBox->setFocus();
}

void TUItemRegDlg::ItemDeleteClick() {
  const int select = session_.DeleteArticles(Selected(ItemListBox));
  ShowItems(select);
  ItemListBox->setFocus();
  // ShowItems suppressed the selection handler, so it is called here to make the shown contents
  // follow the new selection. For example, deleting rows 2 and 3 of five selects row 2.
  ItemListBoxClick();
}

void TUItemRegDlg::ItemMoveClick(int step) {
  const QList<int> rows = Selected(ItemListBox);
  if (rows.size() != 1) return;
  const int row = rows.first();
  const int other = row + step;
  // The check on other < 1 stops row 1 from swapping with row 0: row 1 with step -1 gives other 0
  // and returns.
  if (row == 0 || other < 1 || other >= ItemListBox->count()) return;  // "[Common]" stays first
  session_.SwapArticles(row, other);
  ShowItems(other);
  ItemListBox->setFocus();
}

// Contents always belong to the shown article.
void TUItemRegDlg::EntryAddClick() {
  if (session_.Current.isEmpty()) return;
  const auto text = EditEntry(kAdd, kContents, userdef::kContentWidth, QString());
  if (!text) return;
  session_.AddContent(*text);
  ShowEntries(static_cast<int>(session_.Entries.size()) - 1);
  EntryListBox->setFocus();
}

void TUItemRegDlg::EntryModifyClick() {
  const QList<int> rows = Selected(EntryListBox);
  if (rows.isEmpty()) return;
  const auto text = EditEntry(kModify, kContents, userdef::kContentWidth, session_.Entries[rows.first()]);
  if (!text) return;
  session_.ModifyContent(rows.first(), *text);
  ShowEntries(rows.first());
  EntryListBox->setFocus();
}

void TUItemRegDlg::EntryDeleteClick() {
  const int select = session_.DeleteContents(Selected(EntryListBox));
  ShowEntries(select);
  EntryListBox->setFocus();
}

void TUItemRegDlg::EntryMoveClick(int step) {
  const QList<int> rows = Selected(EntryListBox);
  if (rows.size() != 1) return;
  const int other = rows.first() + step;
  // Contents have no fixed first row, so other may be 0.
  if (other < 0 || other >= EntryListBox->count()) return;
  session_.SwapContents(rows.first(), other);
  ShowEntries(other);
  EntryListBox->setFocus();
}

void TUItemRegDlg::EntryMoveButtonClick() {
  // The target dialog lists every article, including the shown one; MoveContents refuses that one.
  TEntryMoveDlg move(session_.Names, this);
  if (os::ShowModal(move) != QDialog::Accepted) return;
  const int select = session_.MoveContents(Selected(EntryListBox), move.Target());
  // -2 means nothing moved: the target was the same article or out of range, no rows were valid,
  // or the target could not be read or written. The list then stays as it is.
  if (select == -2) return;
  ShowEntries(select);
  EntryListBox->setFocus();
}

void TUItemRegDlg::OKButtonClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Ok's result is not checked here; its failures reach the user through session messages, and the
  // dialog closes as accepted either way.
  session_.Ok();
  QApplication::restoreOverrideCursor();
  done(Accepted);
}

void TUItemRegDlg::CancelButtonClick() { reject(); }

void TUItemRegDlg::reject() {
  // Every close path except OK passes here, so the work copies are removed before the dialog goes.
  session_.Cancel();
  QDialog::reject();
}
