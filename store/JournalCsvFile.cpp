// The journal's CSV mirror "logtable.csv": written after every change of
// the journal, read back when the journal table had to be created anew.
#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "platform/db/MemoryDataSet.h"
#include "platform/db/Table.h"
#include "platform/os/FileFaults.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalFiles.h"
#include "store/JournalTable.h"

namespace {
constexpr int kCaption = 1;        // "KELDORAN GRAPH 2"
constexpr int kSaveFailed = 2000;  // "File save failed"
constexpr int kRenumbered = 5051;  // records given new numbers
}  // namespace

QString TVelmDataModule::CsvPath() const {
  return QDir(LogBookFolder).filePath(QStringLiteral("logtable.csv"));
}

// Keeps the mirror about to be replaced as "logtable.csv.bak", one
// generation: a journal that went wrong and was written out once does not
// take the last good copy with it. The old file is linked, not copied, and
// the link takes the backup's name in one step.
void TVelmDataModule::KeepCsvBackup() {
  const QString current = CsvPath();
  if (!QFileInfo::exists(current)) return;
  const QString backup = current + QStringLiteral(".bak");
  const QString staged = backup + QStringLiteral(".new");
  QFile::remove(staged);
  std::error_code error;
  std::filesystem::create_hard_link(QFile::encodeName(current).constData(),
                                    QFile::encodeName(staged).constData(), error);
  if (error && !QFile::copy(current, staged)) return;
  if (!os::ReplaceFile(staged, backup)) QFile::remove(staged);
}

int TVelmDataModule::WriteCsvFile() {
  bool ok = false;
  QString reason;
  if (!SearchReturnDatabase.isEmpty()) {
    // The journal shows search results: the mirror is the log book's own
    // journal, read in the order the results are shown in.
    try {
      db::Table book;
      book.SetDatabaseName(SearchReturnDatabase);
      book.SetTableName(SearchReturnTable);
      book.SetReadOnly(true);
      book.Open();
      const QString index = LogTable.IndexName();
      if (!index.isEmpty() && book.IndexNames().contains(index, Qt::CaseInsensitive))
        book.SetIndexName(index);
      ok = WriteMirror(book, reason);
    } catch (const db::DbError& error) {
      ok = false;
      reason = error.Message();
    }
  } else {
    if (!LogTable.Active()) return 0;  // no journal open: the mirror stays as it is
    LogTable.DisableControls();
    const db::Bookmark mark = LogTable.RecordCount() > 0 ? LogTable.GetBookmark() : db::Bookmark{};
    ok = WriteMirror(LogTable, reason);
    if (mark.serial != 0 && LogTable.BookmarkValid(mark)) LogTable.GotoBookmark(mark);
    LogTable.EnableControls();
  }
  if (!ok) {
    // The previous mirror is still in place; the user must know that this
    // one was not written, and why.
    os::MessageRequest request;
    request.textId = kSaveFailed;
    request.captionId = kCaption;
    request.caption = res::LoadStr(kCaption);
    request.icon = os::MsgIcon::Warning;
    request.text = res::LoadStr(kSaveFailed) + QStringLiteral("\n\n") +
                   QDir::toNativeSeparators(CsvPath()) + QStringLiteral("\n") + reason;
    os::Ui().MessageBox(request);
    return -1;
  }
  return 0;
}

bool TVelmDataModule::WriteMirror(db::Table& table, QString& reason) {
  try {
    const csv::Columns columns(table);
    table.First();
    KeepCsvBackup();
    return csv::WriteFile(
        CsvPath(),
        [&table, &columns](char* record) {
          if (table.Eof()) return false;
          columns.Encode(table, record);
          table.Next();
          return true;
        },
        &reason);
  } catch (const db::DbError& error) {
    reason = error.Message();
    return false;
  }
}

void TVelmDataModule::RebuildFromCsv() {
  // The records are staged in memory and moved into the journal at once, so
  // the table's files are written once, not once per record.
  db::MemoryDataSet staged(journal::FieldDefs());
  staged.Reserve(static_cast<int>(QFileInfo(CsvPath()).size() / csv::kRecordSize));
  const csv::Columns columns(staged);
  std::unordered_set<int> numbers;
  // Records without a number of their own (none readable, or one an
  // earlier record has) are kept too: they get free numbers afterwards.
  std::vector<std::pair<int, QByteArray>> homeless;  // position in the file, bytes
  int position = 0;
  csv::ReadFile(CsvPath(), [&](const char* record) {
    ++position;
    const std::optional<int> id = csv::RecordId(record);
    if (!id || !numbers.insert(*id).second) {
      homeless.emplace_back(position, QByteArray(record, csv::kRecordSize));
      return;
    }
    staged.AppendRecord();
    columns.Decode(record, staged);
    Total = *id;
    Serial = *id + 1;
  });
  QStringList renumbered;
  int next = Serial;
  for (auto& [at, bytes] : homeless) {
    int number = -1;
    for (int tries = 0; tries < 9999 && number < 0; ++tries, ++next) {
      if (next < 1 || next > 9999) next = 1;
      if (!numbers.count(next) && !QFileInfo::exists(ProfilePath(next))) number = next;
    }
    if (number < 0) break;  // every number taken: the rest stay in the kept file
    numbers.insert(number);
    const std::optional<int> old = csv::RecordId(bytes.constData());
    const QByteArray digits = QByteArray::number(number).rightJustified(4, ' ');
    std::memcpy(bytes.data(), digits.constData(), 4);
    staged.AppendRecord();
    columns.Decode(bytes.constData(), staged);
    renumbered << (old ? QStringLiteral("record %1 (number %2 again): %3").arg(at).arg(*old).arg(number)
                       : QStringLiteral("record %1 (no number): %2").arg(at).arg(number));
  }
  if (!renumbered.isEmpty()) Serial = next > 9999 ? 1 : next;  // numbering goes on after them
  if (!homeless.empty()) {
    // The file as it was stays beside the journal before anything rewrites it.
    const QDir folder(LogBookFolder);
    const QString kept =
        QStringLiteral("logtable.csv") +
        journal::FreeSuffix(folder, QStringLiteral("logtable"), QStringLiteral("renumbered"));
    QFile::copy(CsvPath(), folder.filePath(kept));
    os::MessageRequest request;
    request.textId = kRenumbered;
    request.captionId = kCaption;
    request.caption = res::LoadStr(kCaption);
    request.icon = os::MsgIcon::Warning;
    request.text = res::LoadStr(kRenumbered)
                       .arg(QStringLiteral("logtable.csv"), renumbered.join(u'\n'), kept);
    os::Ui().MessageBox(request);
  }
  LogTable.Open();
  try {
    AppendAll(staged, LogTable);
  } catch (...) {
    LogTable.Close();
    throw;
  }
  LogTable.Close();
}

void TVelmDataModule::AppendAll(db::DataSet& source, db::Table& destination) {
  BatchMove.SetMode(db::BatchMove::Mode::Append);
  BatchMove.SetSource(&source);
  BatchMove.SetDestination(&destination);
  BatchMove.SetRecordCount(0);
  try {
    BatchMove.Execute();
  } catch (...) {
    BatchMove.SetMode(db::BatchMove::Mode::Copy);
    BatchMove.SetSource(nullptr);
    throw;
  }
  BatchMove.SetMode(db::BatchMove::Mode::Copy);
  BatchMove.SetSource(nullptr);
}

bool TVelmDataModule::ReadCsvRecord(db::Table& table, const char* record,
                                    const csv::Columns* columns) {
  const std::optional<int> id = csv::RecordId(record);
  if (!id) return false;
  try {
    table.Append();
    try {
      if (columns != nullptr) columns->Decode(record, table);
      else csv::Columns(table).Decode(record, table);
      table.Post();
    } catch (...) {
      table.Cancel();
      throw;
    }
  } catch (const db::DbError&) {
    return false;  // a number the journal has already: the first record keeps it
  }
  if (&table == &LogTable) {
    Total = *id;
    Serial = *id + 1;
  }
  return true;
}
