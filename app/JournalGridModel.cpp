/*
 * Presents a db::Table as a flat Qt table model, reading each cell as the table's display text by
 * row and field position. On every data change Reset rebuilds two parallel vectors: columns_ maps
 * a view column to a field position, and fieldIds_ maps it to the field's string number, which
 * decides whether a unit is appended. Scrolled repaints only the old and new row headers when the
 * cursor moves. Detach drops the table pointer when the data source goes away, after which every
 * count is zero.
 */
#include "app/JournalGridModel.h"

#include <unordered_set>

#include "app/JournalDisplay.h"
#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

namespace {

// Shown in the row header of the current record.
constexpr char16_t kIndicator = u'\u25B6';
constexpr int kFirstField = 48;  // "ID"
constexpr int kModeField = 49;   // "Mode"

}  // namespace

JournalGridModel::JournalGridModel(db::Table& table, db::DataSource& source, QObject* parent)
    : QAbstractTableModel(parent), table_(&table) {
  connect(&source, &db::DataSource::DataChanged, this, &JournalGridModel::Reset);
  connect(&source, &db::DataSource::RecordScrolled, this, &JournalGridModel::Scrolled);
  connect(&source, &QObject::destroyed, this, &JournalGridModel::Detach);
  Reset();
}

void JournalGridModel::Reset() {
  beginResetModel();
  columns_.clear();
  fieldIds_.clear();
  modeField_ = -1;
  idField_ = -1;
  if (table_ != nullptr && table_->Active()) {
    const QStringList names = journal_view::FieldNames();
    for (int f = 0; f < table_->FieldCount(); ++f) {
      // A name's position in FieldNames is its string number minus 48, so position 0 is "ID" and
      // position 1 is "Mode"; -1 means a name that is no journal field.
      const qsizetype id = names.indexOf(table_->FieldList()[static_cast<std::size_t>(f)].name);
      // Mode and ID positions are taken before the visibility check, so units and record IDs still
      // work when those columns are hidden.
      if (id == kModeField - kFirstField) modeField_ = f;
      if (id == 0) idField_ = f;
      if (!table_->Fields(f).Visible()) continue;
      columns_.push_back(f);
      fieldIds_.push_back(id < 0 ? 0 : static_cast<int>(id) + kFirstField);
    }
  }
  // Set inside the reset so the row indicator is already right when the view redraws.
  indicatorRow_ = CurrentRow();
  endResetModel();
}

void JournalGridModel::Detach() {
  beginResetModel();
  table_ = nullptr;
  columns_.clear();
  fieldIds_.clear();
  modeField_ = -1;
  idField_ = -1;
  indicatorRow_ = -1;
  endResetModel();
}

void JournalGridModel::Scrolled() {
  const int before = indicatorRow_;
  indicatorRow_ = CurrentRow();
  // Example: a move from row 3 to row 7 repaints the headers of rows 3 and 7 only; a -1 or a row
  // past the end is skipped.
  if (before == indicatorRow_) return;
  const int rows = rowCount();
  for (const int row : {before, indicatorRow_}) {
    if (row >= 0 && row < rows) emit headerDataChanged(Qt::Vertical, row, row);
  }
  emit CurrentRowChanged(indicatorRow_);
}

int JournalGridModel::RecordId(int row) const {
  if (idField_ < 0 || row < 0 || row >= rowCount()) return 0;
  // Trimmed text that is not a number converts to 0, the same value as no record.
  return table_->DisplayText(row, idField_).trimmed().toInt();
}

std::vector<int> JournalGridModel::RowsOf(const std::vector<int>& ids) const {
  std::vector<int> rows;
  if (ids.empty()) return rows;
  // The set makes each row's test constant time; duplicate IDs collapse, and rows come out in
  // ascending order.
  const std::unordered_set<int> wanted(ids.begin(), ids.end());
  const int count = rowCount();
  for (int row = 0; row < count; ++row) {
    if (wanted.count(RecordId(row)) != 0) rows.push_back(row);
  }
  return rows;
}

int JournalGridModel::rowCount(const QModelIndex& parent) const {
  // No visible column means no rows, even when the table holds records.
  if (parent.isValid() || table_ == nullptr || !table_->Active() || columns_.empty()) return 0;
  return table_->RecordCount();
}

int JournalGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant JournalGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
    return {};
  }
  const auto column = static_cast<std::size_t>(index.column());
  const QString value = table_->DisplayText(index.row(), columns_[column]);
  // Without a Mode field, or for a field that takes no unit, the text is shown as stored;
  // otherwise the row's Mode text decides the unit.
  if (modeField_ < 0 || !journal_view::ShowsUnit(fieldIds_[column])) return value;
  return journal_view::CellText(fieldIds_[column], value, table_->DisplayText(index.row(), modeField_).toInt());
}

QVariant JournalGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return FieldName(section);
  // Only the indicator row gets the glyph; every other row header is empty.
  return section == indicatorRow_ ? QString(QChar(kIndicator)) : QString();
}

QString JournalGridModel::FieldName(int column) const {
  if (column < 0 || column >= columnCount()) return {};
  return table_->FieldList()[static_cast<std::size_t>(columns_[static_cast<std::size_t>(column)])].name;
}

int JournalGridModel::DisplayWidth(int column) const {
  if (column < 0 || column >= columnCount()) return 0;
  const db::FieldDef& f = table_->FieldList()[static_cast<std::size_t>(columns_[static_cast<std::size_t>(column)])];
  switch (f.type) {
    case db::FieldType::Alpha:
      // Three extra characters leave room for " m", " ft" or " °C". Example: a 5-character depth
      // field needs 8.
      return f.size + (journal_view::ShowsUnit(fieldIds_[static_cast<std::size_t>(column)]) ? 3 : 0);
    case db::FieldType::Date:
    case db::FieldType::Timestamp:
      return 10;  // "yyyy/mm/dd"
    case db::FieldType::Time:
      return 8;  // "hh:nn:ss"
    default:
      return 11;
  }
}

int JournalGridModel::CurrentRow() const {
  if (table_ == nullptr || !table_->Active() || table_->RecordCount() == 0) return -1;
  // RecNo counts from 1 and rows count from 0, so record 1 is row 0.
  return table_->RecNo() - 1;
}

void JournalGridModel::MoveTo(int row) {
  // Out-of-range rows and the current row are ignored, so the table's cursor is not moved for
  // them.
  if (row < 0 || row >= rowCount() || row == CurrentRow()) return;
  table_->GotoBookmark(table_->BookmarkAt(row));
}
