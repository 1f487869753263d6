/*
 * Keeps a read-only QTableView and the journal model's record cursor in step in both directions,
 * without letting one move echo back as the other. Three flags break the loops: following_ marks a
 * move the grid copies from the model, moving_ one the grid makes itself, and resetting_ a model
 * reset in progress. Around each reset the grid saves column widths by field name and the record
 * IDs of a multi-row selection. After the reset it reapplies the widths, reselects those records
 * and puts the current cell back on the cursor's row, in that order.
 */
#include "app/JournalGrid.h"

#include <QHeaderView>
#include <algorithm>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "app/JournalGridModel.h"

namespace {

constexpr int kRowHeight = 19;
constexpr int kIndicatorWidth = 14;
constexpr int kMaxInitialWidth = 240;

}  // namespace

JournalGrid::JournalGrid(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("LogGrid"));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(true);
  setShowGrid(true);
  setWordWrap(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setMinimumWidth(kIndicatorWidth);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // The selection stays as visible when the grid has no focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);

  connect(this, &QAbstractItemView::clicked, this, [this] { emit CellClicked(); });
  connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit CellDoubleClicked(); });
  horizontalHeader()->setSortIndicatorShown(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Directly connected receivers run before the next line; one that sorts calls ShowSortColumn
    // with the new column, and the line after re-applies sortColumn_ either way, undoing the
    // header's own toggle when nothing sorted.
    emit TitleClicked(column);
    // The mark moves only when the click sorted; the title bar flips it by itself.
    ShowSortColumn(sortColumn_, sortDescending_);
  });
}

void JournalGrid::SetJournalModel(JournalGridModel* model) {
  model_ = model;
  // setModel replaces the selection model, so the selectionChanged connection below must come
  // after it or it would attach to the old one.
  setModel(model);
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    resetting_ = true;
    // Widths are read while the old columns still exist; after the reset the same column numbers
    // can hold other fields.
    RememberWidths();
  });
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    // Order matters: RestoreSelection runs while resetting_ is still set and before FollowCursor,
    // which then finds several rows selected and keeps them instead of selecting only the current
    // row.
    ApplyWidths();
    RestoreSelection();
    resetting_ = false;
    FollowCursor();
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &JournalGrid::RememberSelection);
  connect(model, &JournalGridModel::CurrentRowChanged, this, &JournalGrid::FollowCursor);
  ApplyWidths();
  FollowCursor();
}

void JournalGrid::RememberWidths() {
  // Overwrites the saved width of each field shown now; fields hidden now keep the width saved
  // earlier.
  for (int c = 0; c < model_->columnCount(); ++c) widths_.insert(model_->FieldName(c), columnWidth(c));
}

void JournalGrid::ApplyWidths() {
  const QFontMetrics titles = horizontalHeader()->fontMetrics();
  const int charWidth = fontMetrics().averageCharWidth();
  for (int c = 0; c < model_->columnCount(); ++c) {
    const QString name = model_->FieldName(c);
    const auto it = widths_.constFind(name);
    if (it != widths_.constEnd()) {
      setColumnWidth(c, *it);
    } else {
      // Without a saved width: the wider of the title and the values' character count times the
      // average character width, plus 12, capped at 240. Example: 10 characters at 7 pixels give
      // 70, and with a 40-pixel title that is 82; a 100-character text field caps at 240.
      const int values = model_->DisplayWidth(c) * charWidth;
      setColumnWidth(c, std::min(kMaxInitialWidth, std::max(titles.horizontalAdvance(name), values) + 12));
    }
  }
}

void JournalGrid::RememberSelection() {
  // A reset clears the view's selection and reports it here; returning early keeps the IDs saved
  // before the reset.
  if (resetting_) return;
  selectedIds_.clear();
  const QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.size() <= 1) return;  // one row follows the cursor anyway
  selectedIds_.reserve(static_cast<std::size_t>(rows.size()));
  for (const QModelIndex& row : rows) {
    // Rows whose ID reads as 0 are left out; keeping 0 would make RowsOf select every row without
    // a readable ID.
    if (const int id = model_->RecordId(row.row()); id != 0) selectedIds_.push_back(id);
  }
}

void JournalGrid::RestoreSelection() {
  // A journal closed (search mode, an import) or emptied ends the selection.
  if (model_->rowCount() == 0) selectedIds_.clear();
  if (selectedIds_.empty()) return;
  QItemSelection selection;
  const int lastColumn = std::max(0, model_->columnCount() - 1);
  // Records no longer present give no row; when none is found, ClearAndSelect leaves the selection
  // empty.
  for (const int row : model_->RowsOf(selectedIds_)) {
    selection.select(model_->index(row, 0), model_->index(row, lastColumn));
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void JournalGrid::FollowCursor() {
  const int row = model_->CurrentRow();
  if (row < 0 || model_->columnCount() == 0) return;
  // The saved column is clamped to the last column, so the current index stays in range after
  // columns were removed.
  const QModelIndex index = model_->index(row, std::min(selectedColumn_, model_->columnCount() - 1));
  // The current row is always shown selected: at start, after a sort and
  // after a move made elsewhere. A selection of several rows the user made
  // stays, and a move the grid makes itself selects as the grid decides.
  QItemSelectionModel::SelectionFlags command = QItemSelectionModel::NoUpdate;
  if (!moving_ && selectionModel()->selectedRows().size() <= 1) {
    command = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  }
  // following_ tells currentChanged that this move comes from the model, so it does not call
  // MoveTo back.
  following_ = true;
  selectionModel()->setCurrentIndex(index, command);
  following_ = false;
  scrollTo(index);
}

void JournalGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!current.isValid()) return;
  selectedColumn_ = current.column();
  if (following_) return;
  // While moving_ is set, a cursor notice arriving during MoveTo reaches FollowCursor with
  // NoUpdate, so the selection is left to the click or key that caused the move.
  moving_ = true;
  model_->MoveTo(current.row());
  moving_ = false;
}

void JournalGrid::SelectCurrentRow() {
  const int row = model_ == nullptr ? -1 : model_->CurrentRow();
  if (row < 0) return;
  // Select, not ClearAndSelect: rows already selected stay selected.
  selectionModel()->select(model_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int JournalGrid::SelectedRowCount() const {
  return selectionModel() == nullptr ? 0 : static_cast<int>(selectionModel()->selectedRows().size());
}

void JournalGrid::ShowSortColumn(int column, bool descending) {
  sortColumn_ = column;
  sortDescending_ = descending;
  QHeaderView* titles = horizontalHeader();
  titles->setSortIndicatorShown(column >= 0);
  titles->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void JournalGrid::SetSelectedColumn(int column) {
  // Negative columns become 0; a column past the end is clamped by FollowCursor.
  selectedColumn_ = std::max(0, column);
  FollowCursor();
}

void JournalGrid::keyPressEvent(QKeyEvent* event) {
  // Only a plain Delete is taken over; with any modifier the key goes to the base class.
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    emit DeleteKeyPressed();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}
