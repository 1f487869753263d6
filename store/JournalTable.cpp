#include "store/JournalTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include <QRegularExpression>
#include <unordered_set>

#include "platform/db/MemoryDataSet.h"
#include "platform/os/FileFaults.h"
#include "platform/os/FreeSpace.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalCsv.h"
#include "store/JournalFiles.h"

namespace journal {
namespace {

// Field string numbers in table order with their types; size 0 for the
// fixed-size types.
struct FieldSpec {
  int id;
  db::FieldType type;
  int size;
};

constexpr db::FieldType kInt = db::FieldType::Long;
constexpr db::FieldType kStamp = db::FieldType::Timestamp;
constexpr db::FieldType kTime = db::FieldType::Time;
constexpr db::FieldType kText = db::FieldType::Alpha;

constexpr FieldSpec kFields[] = {
    {48, kInt, 4},   {49, kInt, 4},   {50, kStamp, 8},  {51, kText, 1},  {52, kTime, 4},
    {53, kTime, 4},  {54, kText, 20}, {55, kText, 20},  {56, kText, 20}, {57, kText, 5},
    {58, kText, 5},  {59, kText, 5},  {60, kText, 5},   {61, kTime, 4},  {62, kTime, 4},
    {63, kText, 12}, {64, kText, 4},  {65, kText, 4},   {66, kText, 10}, {67, kText, 4},
    {68, kText, 4},  {69, kText, 4},  {70, kText, 7},   {71, kText, 4},  {72, kText, 12},
    {73, kText, 20}, {74, kText, 12}, {75, kText, 20},  {76, kText, 12}, {77, kText, 20},
    {78, kText, 12}, {79, kText, 20}, {80, kText, 200}, {81, kInt, 4},
};

// "DATE" and "REV_DATE": date, number of the day, entry and surfacing
// times, then the depths and water temperatures.
constexpr int kDateFields[] = {50, 51, 52, 53, 57, 58, 59, 60};

// Indexes named after their one field, in creation order.
constexpr int kOwnNameFields[] = {51, 52, 53, 57, 58, 59, 60, 61, 62, 54, 56, 55, 63, 64, 65,
                                  67, 66, 71, 68, 69, 72, 73, 74, 75, 76, 77, 78, 79, 80, 70};

struct Reverse {
  const char* name;
  int field;
};
constexpr Reverse kReverse[] = {
    {"REV_NO", 51},       {"REV_ENTRY", 52},    {"REV_SURF", 53},     {"REV_AVEDEPTH", 57},
    {"REV_MAXDEPTH", 58}, {"REV_AVEWATER", 59}, {"REV_RESTTIME", 61}, {"REV_DIVETIME", 62},
    {"REV_DIVER", 54},    {"REV_BUDDY", 56},    {"REV_SITE", 55},     {"REV_WEATHER", 63},
    {"REV_TEMP", 64},     {"REV_VISI", 65},     {"REV_CAPA", 67},     {"REV_MAT", 66},
    {"REV_WEIGHT", 71},   {"REV_START", 68},    {"REV_FINISH", 69},   {"REV_UE1", 72},
    {"REV_UEV1", 73},     {"REV_UE2", 74},      {"REV_UEV2", 75},     {"REV_UE3", 76},
    {"REV_UEV3", 77},     {"REV_UE4", 78},      {"REV_UEV4", 79},     {"REV_MEMO", 80},
    {"REV_CONS", 70},     {"REV_MINWATER", 60},
};

}  // namespace

std::vector<db::FieldDef> FieldDefs() {
  std::vector<db::FieldDef> fields;
  for (const FieldSpec& f : kFields) fields.push_back({res::LoadStr(f.id), f.type, f.size});
  return fields;
}

std::vector<db::IndexDef> IndexDefs() {
  std::vector<db::IndexDef> indexes;
  indexes.push_back({QString(), {res::LoadStr(kIdField)}, true, false});
  QStringList dateFields;
  for (int id : kDateFields) dateFields << res::LoadStr(id);
  indexes.push_back({QStringLiteral("DATE"), dateFields, false, false});
  for (int id : kOwnNameFields)
    indexes.push_back({res::LoadStr(id), {res::LoadStr(id)}, false, false});
  indexes.push_back({QStringLiteral("REV_DATE"), dateFields, false, true});
  for (const Reverse& r : kReverse) {
    indexes.push_back({QLatin1String(r.name), {res::LoadStr(r.field)}, false, true});
  }
  return indexes;
}

}  // namespace journal

namespace {

constexpr int kCaption = 1;            // "KELDORAN GRAPH 2"
constexpr int kNoSpace = 1830;         // "Unable to execute due to insufficient disk space"
constexpr int kJournalMended = 5000;   // a journal that could not be read was set aside
constexpr int kJournalRebuilt = 5001;  // "A new journal was created and filled from %1."
constexpr int kJournalEmpty = 5002;    // "A new, empty journal was created."
constexpr int kNotBuilt = 5050;        // the journal could not be written
constexpr int kSalvaged = 5052;        // records taken over from the damaged journal
const QString kTableName = QStringLiteral("LOG.DB");
const QString kBase = QStringLiteral("LOG");
const QString kCsvName = QStringLiteral("logtable.csv");

void Tell(int textId, const QString& text) {
  os::MessageRequest request;
  request.textId = textId;
  request.captionId = kCaption;
  request.caption = res::LoadStr(kCaption);
  request.icon = os::MsgIcon::Warning;
  request.text = text;
  os::Ui().MessageBox(request);
}

// Record numbers run from 1 to 9999. The primary order puts an empty or
// too small number first and a too large one last.
bool NumbersSound(db::Table& table) {
  if (table.RecordCount() == 0) return true;
  table.DisableControls();
  const QString idName = res::LoadStr(journal::kIdField);
  table.First();
  const db::Field first = table.FieldByName(idName);
  const bool low = !first.IsNull() && first.AsInteger() >= 1;
  table.Last();
  const db::Field last = table.FieldByName(idName);
  const bool high = !last.IsNull() && last.AsInteger() <= 9999;
  table.First();
  table.EnableControls();
  return low && high;
}

}  // namespace

void TVelmDataModule::CreateJournal(db::Table& table, bool withIndexes) {
  table.FieldDefs() = journal::FieldDefs();
  table.IndexDefs().clear();
  if (withIndexes) table.IndexDefs() = journal::IndexDefs();
  table.CreateTable();
}

// A new journal is built in a folder of its own and takes the name
// "LOG.DB" only once it is complete and on the disk: a build cut short by
// a crash or a full disk leaves no journal at all, so the next start builds
// it again, instead of an empty journal that would be taken for the real
// one.
int TVelmDataModule::BuildJournal(const QString& salvageFrom, int* salvaged) {
  const QDir folder(LogBookFolder);
  const QString buildName = QLatin1String(journal::kBuildFolder);
  const QDir build(folder.filePath(buildName));
  if (build.exists()) QDir(build).removeRecursively();
  const bool fromCsv = RebuildJournalFromCsv && QFileInfo::exists(CsvPath());
  if (fromCsv) {
    const qint64 records = QFileInfo(CsvPath()).size() / csv::kRecordSize;
    const qint64 free = os::FreeBytes(LogBookFolder);
    if (free >= 0 && free < journal::JournalBytes(records)) {
      ShowMessageId(kNoSpace, kCaption, os::MsgIcon::Warning);
      return 1;
    }
  }
  QString failure;
  if (!folder.mkpath(buildName)) {
    failure = QStringLiteral("%1 cannot be created").arg(QDir::toNativeSeparators(build.path()));
  } else {
    LogTable.SetDatabaseName(build.path());
    try {
      CreateJournal(LogTable, true);
      if (fromCsv) RebuildJournalFromCsv();
      if (!salvageFrom.isEmpty()) {
        LogTable.Open();
        const int taken = SalvageRecords(salvageFrom);
        if (salvaged) *salvaged = taken;
      }
      LogTable.Close();
    } catch (const db::DbError& error) {
      LogTable.Close();
      failure = error.Message();
    }
    LogTable.SetDatabaseName(LogBookFolder);
  }
  if (failure.isEmpty()) {
    QStringList names = journal::FamilyFiles(build, kBase);
    // The table file goes last: its companions are in place before it.
    std::stable_partition(names.begin(), names.end(), [](const QString& n) {
      return !n.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive);
    });
    for (const QString& name : names) {
      if (!journal::SyncFile(build.filePath(name))) {
        failure = QStringLiteral("%1 cannot be written to the disk")
                      .arg(QDir::toNativeSeparators(build.filePath(name)));
        break;
      }
    }
    for (const QString& name : names) {
      if (!failure.isEmpty()) break;
      QString reason;
      if (!os::ReplaceFile(build.filePath(name), folder.filePath(name.toUpper()), &reason)) {
        failure = QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(folder.filePath(name.toUpper())), reason);
      }
    }
    if (failure.isEmpty()) journal::SyncFile(LogBookFolder);
  }
  QDir(build).removeRecursively();
  if (failure.isEmpty()) return 0;
  Tell(kNotBuilt, res::LoadStr(kNotBuilt).arg(
                      QDir::toNativeSeparators(folder.filePath(kTableName)), failure));
  return 1;
}

int TVelmDataModule::OpenJournalTable() {
  LogTable.Close();
  // The sort is applied again once the index definitions are sure to be there.
  const QString indexName = LogTable.IndexName();
  LogTable.SetIndexName(QString());
  LogTable.SetDatabaseName(LogBookFolder);
  LogTable.SetTableName(kTableName);
  journal::ClearLeftovers(QDir(LogBookFolder));
  if (!LogTable.Exists()) {
    // Something under the journal's name that is no file (a link to
    // nothing) is never replaced by a new journal.
    const QStringList standing = journal::FamilyFiles(QDir(LogBookFolder), kBase).filter(
        QRegularExpression(QStringLiteral("\\.DB$"), QRegularExpression::CaseInsensitiveOption));
    if (!standing.isEmpty()) {
      throw db::DbError(db::ErrorKind::Io,
                        QStringLiteral("%1 cannot be opened").arg(QDir::toNativeSeparators(
                            QDir(LogBookFolder).filePath(standing.first()))));
    }
    if (const int result = BuildJournal(); result != 0) return result;
  }
  // The index definitions are only the program's own: damaged ones are
  // made again below rather than costing the journal.
  LogTable.SetTolerateIndexDefs(true);
  try {
    LogTable.Open();
    if (!NumbersSound(LogTable)) {
      LogTable.Close();
      throw db::DbError(db::ErrorKind::Corruption,
                        QStringLiteral("Table %1 is damaged: a record has no number from 1 to 9999")
                            .arg(QDir::toNativeSeparators(LogTable.FilePath())));
    }
  } catch (const db::DbError& error) {
    if (error.Kind() != db::ErrorKind::Corruption) throw;
    if (const int result = MendDamagedJournal(error); result != 0) return result;
  }
  if (LogTable.IndexDefsLost()) {
    const QDir folder(LogBookFolder);
    QStringList kix = journal::FamilyFiles(folder, kBase).filter(
        QRegularExpression(QStringLiteral("\\.KIX$"), QRegularExpression::CaseInsensitiveOption));
    std::vector<std::pair<QString, QString>> moved;
    QString reason;
    journal::SetAside(folder, kix, journal::FreeSuffix(folder, kBase, QStringLiteral("damaged")),
                      moved, reason);
  }
  // A journal brought from elsewhere without its index definitions (they
  // live beside the table) gets them back, so that every sort works.
  for (const db::IndexDef& index : journal::IndexDefs()) {
    if (index.primary) continue;
    const auto& present = LogTable.Indexes();
    if (std::none_of(present.begin(), present.end(), [&](const db::IndexDef& p) {
          return p.name.compare(index.name, Qt::CaseInsensitive) == 0;
        })) {
      LogTable.AddIndex(index);
    }
  }
  if (!indexName.isEmpty()) LogTable.SetIndexName(indexName);
  HideControlFields();
  return 0;
}

// A journal that cannot be read must not leave the program unusable: its
// files are kept aside under a name that says what they are, a new journal
// is built (from the CSV mirror when there is one, with the records the
// damaged one still shows that the mirror lacks) and takes the damaged
// one's place in one step, and the user is told. Nothing is lost at any
// moment: until the new journal stands, the damaged one keeps its name,
// so an interrupted mend is simply done again at the next start.
int TVelmDataModule::MendDamagedJournal(const db::DbError& error) {
  LogTable.Close();
  const QDir folder(LogBookFolder);
  const QStringList family = journal::FamilyFiles(folder, kBase);
  std::vector<std::pair<QString, QString>> kept;
  QString reason;
  if (!journal::KeepAside(folder, family,
                          journal::FreeSuffix(folder, kBase, QStringLiteral("damaged")), kept,
                          reason)) {
    throw error;  // nothing could be kept aside: the error reaches the exception box
  }
  QString damagedTable;
  for (const auto& [name, copy] : kept) {
    if (name.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive)) damagedTable = copy;
  }
  const bool rebuilt = RebuildJournalFromCsv && QFileInfo::exists(CsvPath());
  int salvaged = 0;
  const QString salvageFrom = damagedTable.isEmpty() ? QString() : folder.filePath(damagedTable);
  if (const int result = BuildJournal(salvageFrom, &salvaged); result != 0) return result;
  // Names of the damaged family the new journal did not take over (another
  // letter case, a blob file) are only second links to the kept copies.
  const QStringList current = journal::FamilyFiles(folder, kBase);
  for (const auto& [name, copy] : kept) {
    if (!current.contains(name)) continue;
    if (name != name.toUpper() || name.endsWith(QStringLiteral(".MB"), Qt::CaseInsensitive))
      QFile::remove(folder.filePath(name));
  }
  LogTable.Open();

  QStringList copies;
  for (const auto& [name, copy] : kept) copies << copy;
  QString text = res::LoadStr(kJournalMended)
                     .arg(QDir::toNativeSeparators(folder.filePath(kTableName)), error.Message(),
                          copies.join(QStringLiteral(", ")),
                          rebuilt ? res::LoadStr(kJournalRebuilt).arg(kCsvName) : res::LoadStr(kJournalEmpty));
  if (salvaged > 0) text += u' ' + res::LoadStr(kSalvaged).arg(salvaged).arg(kCsvName);
  Tell(kJournalMended, text);
  return 0;
}

// Takes over from the damaged table at `path` every record with a number
// from 1 to 9999 that the journal does not hold: what was received or
// entered after the mirror was last written. The number of records taken.
int TVelmDataModule::SalvageRecords(const QString& path) {
  db::MemoryDataSet staged(journal::FieldDefs());
  try {
    db::Table damaged;
    damaged.SetDatabaseName(QFileInfo(path).absolutePath());
    damaged.SetTableName(QFileInfo(path).fileName());
    damaged.SetSalvage(true);
    damaged.Open();
    const QString idName = res::LoadStr(journal::kIdField);
    std::unordered_set<int> held;
    for (LogTable.First(); !LogTable.Eof(); LogTable.Next())
      held.insert(LogTable.FieldByName(idName).AsInteger());
    const csv::Columns from(damaged);
    const csv::Columns to(staged);
    std::vector<char> bytes(csv::kRecordSize);
    for (damaged.First(); !damaged.Eof(); damaged.Next()) {
      try {
        const db::Field id = damaged.FieldByName(idName);
        if (id.IsNull() || id.AsInteger() < 1 || id.AsInteger() > 9999) continue;
        if (held.count(id.AsInteger())) continue;
        from.Encode(damaged, bytes.data());
        held.insert(id.AsInteger());
        staged.AppendRecord();
        to.Decode(bytes.data(), staged);
      } catch (const db::DbError&) {
        // a record whose values cannot be read stays in the damaged table
      }
    }
  } catch (const db::DbError&) {
    return 0;  // nothing readable: the kept files are still there
  }
  if (staged.RecordCount() == 0) return 0;
  // A failure to write them fails the whole build: the damaged journal
  // then keeps its place and the mend runs again at the next start.
  AppendAll(staged, LogTable);
  return staged.RecordCount();
}

void TVelmDataModule::HideControlFields() {
  if (!LogTable.Active()) return;
  for (int id : {journal::kModeField, journal::kWatchDataField, journal::kIdField}) {
    LogTable.FieldByName(res::LoadStr(id)).SetVisible(false);
  }
}

void TVelmDataModule::PrepareTmpLogTable() {
  if (!TmpLogTable.TableName().isEmpty()) {
    TmpLogTable.Close();
    if (TmpLogTable.Exists()) TmpLogTable.DeleteTable();
  }
  if (TmpLogTable.TableName() == kTableName) {
    TmpLogTable.SetDatabaseName(QString());
    TmpLogTable.SetTableName(QString());
    const QString stale = QDir(WorkFolder).filePath(kTableName);
    if (QFileInfo::exists(stale)) QFile::remove(stale);
  }
  TmpLogTable.SetDatabaseName(WorkFolder);
  TmpLogTable.SetTableName(kTableName);
  if (!TmpLogTable.Exists()) CreateJournal(TmpLogTable, false);
}

void TVelmDataModule::OpenSearchTable() {
  const QString search = QStringLiteral("SEARCH");
  QDir(LogBookFolder).mkdir(search);
  SearchLogTable.Close();
  SearchLogTable.SetDatabaseName(QDir(LogBookFolder).filePath(search));
  SearchLogTable.SetTableName(kTableName);
  if (!SearchLogTable.Exists()) CreateJournal(SearchLogTable, true);
  try {
    SearchLogTable.Open();
  } catch (const db::DbError& error) {
    // The search result is only a copy of journal records: a damaged one is
    // made anew rather than blocking every later search.
    if (error.Kind() != db::ErrorKind::Corruption) throw;
    CreateJournal(SearchLogTable, true);
    SearchLogTable.Open();
  }
}
