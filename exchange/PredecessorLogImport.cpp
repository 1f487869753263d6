// The log-data conversion: every dive a predecessor's catalogue lists
// becomes a journal record with its profile file. Records are staged in
// the temporary journal and join the journal at the end; profile files go
// straight into the log-book folder.
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <unordered_set>

#include "exchange/BinaryDiveFile.h"
#include "exchange/DosCatalogue.h"
#include "exchange/PredecessorFiles.h"
#include "exchange/PredecessorLog.h"
#include "exchange/TextDiveFile.h"
#include "exchange/WindowsCatalogue.h"
#include "platform/db/DbError.h"
#include "platform/os/Codec.h"
#include "platform/os/Formats.h"
#include "platform/os/FreeSpace.h"
#include "platform/os/SaveFile.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "store/JournalTable.h"

namespace predecessor {
namespace {

constexpr int kProgramCaption = 1;       // "KELDORAN GRAPH 2"
constexpr int kImportCaption = 220;      // "Import"
constexpr int kLogData = 211;            // "Conversion of log data"
constexpr int kImportingJournal = 1521;  // "Importing journal data"
constexpr int kCompleted = 1525;         // "Importing data completed"
constexpr int kNoRecord = 1861;          // "No journal record found"
constexpr int kMaxRecord = 1992;         // "Reached maximum record"
constexpr int kReadFailed = 2010;        // "Data read failed"
constexpr int kMaxRecords = 10000;
// A catalogue beyond this many entries lists more dives than a journal holds.
constexpr qint64 kWindowsCatalogueLimit =
    kWindowsCatalogueHeader + static_cast<qint64>(kWindowsCatalogueEntry) * kMaxRecords;
constexpr qint64 kDosCatalogueLimit = static_cast<qint64>(kMaxRecords + 2) * kLineBuffer;

// Journal field widths (bytes).
constexpr int kNameWidth = 20, kWeatherWidth = 12, kTempWidth = 4, kValueWidth = 5;
constexpr int kArticleWidth = 12, kContentWidth = 20, kMemoWidth = 200;

QString TrimEnd(QString text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1].isSpace()) --n;
  text.truncate(n);
  return text;
}

QString Text(const QByteArray& bytes, int width) {
  return os::CutToWidth(TrimEnd(os::FromAnsi(bytes)), width);
}

std::optional<double> TimeOf(const QByteArray& h, const QByteArray& m, const QByteArray& s) {
  const QString text = os::FromAnsi(h) + u':' + os::FromAnsi(m) + u':' + os::FromAnsi(s);
  return fmt::StrToTime(text);
}

// A header value in the profile's header line: as it stands, without the
// bytes that would break the line apart.
QByteArray LineValue(const QByteArray& value) {
  QByteArray out;
  out.reserve(value.size());
  for (const char c : value) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != ',' && c != 0x7F) out += c;
  }
  return out;
}

class Importer {
 public:
  Importer(TVelmDataModule& dm, Kind kind, QWidget* owner)
      : dm_(dm), kind_(kind), owner_(owner), caption_(LogCaption(kind)) {
    if (dm_.LogTable.Active()) {
      const int idField = dm_.LogTable.FieldIndex(res::LoadStr(journal::kIdField));
      for (int row = 0; row < dm_.LogTable.RecordCount(); ++row)
        taken_.insert(dm_.LogTable.DisplayText(row, idField).toInt());
    }
  }

  int JournalCount() const { return dm_.LogTable.Active() ? dm_.LogTable.RecordCount() : 0; }

  void Show(int textId, int captionId, const QString& caption, os::MsgIcon icon) const {
    os::MessageRequest request;
    request.owner = owner_;
    request.textId = textId;
    request.text = res::LoadStr(textId);
    request.captionId = captionId;
    request.caption = caption;
    request.icon = icon;
    os::Ui().MessageBox(request);
  }
  // 2010 after a dive file could not become a record: with the command's
  // caption for Windows, the log data caption for DOS.
  LogResult ReadFailed() const {
    Hide();
    const QString caption = kind_ == Kind::Windows ? res::LoadStr(CaptionId(kind_)) : caption_;
    Show(kReadFailed, CaptionId(kind_), caption, os::MsgIcon::Warning);
    return LogResult::Failed;
  }
  void Hide() const {
    if (dm_.Progress.hide) dm_.Progress.hide();
  }

  // One dive: its number, its profile file, its staged record. False when
  // the import must end (after its message).
  bool Add(const Dive& dive, bool checkSpace, LogResult& failure) {
    if (checkSpace && dm_.CheckLogBookFolderSpace() == -1) {
      failure = ReadFailed();
      return false;
    }
    int n = dm_.NextFreeProfileNumber();
    // A number the journal holds without its profile file is not free.
    for (int tries = 0; n > 0 && taken_.count(n) != 0 && tries < kMaxRecords; ++tries)
      n = dm_.NextFreeProfileNumber();
    if (n < 0 || taken_.count(n) != 0) {
      Hide();
      // The numbering has said so when no file number was left; numbers
      // the journal holds ran out here.
      if (n > 0) dm_.ShowMessageId(kMaxRecord, kProgramCaption, os::MsgIcon::Warning);
      failure = LogResult::Failed;
      return false;
    }
    taken_.insert(n);
    const QByteArray text = ProfileText(dive);
    QSaveFile file(dm_.ProfilePath(n));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !os::CommitComplete(file)) {
      failure = ReadFailed();
      return false;
    }
    try {
      journal::AppendRecord(dm_.TmpLogTable, RecordOf(dive.header, n));
    } catch (const db::DbError&) {
      failure = ReadFailed();
      return false;
    }
    return true;
  }

  // A text dive file; one that is not there, cannot be read or holds no
  // dive is passed over.
  bool AddText(const QString& path, const QByteArray& name, LogResult& failure) {
    if (path.isEmpty()) return true;
    const std::optional<QByteArray> bytes = ReadFileStart(path, kTextFileLimit);
    if (!bytes) return true;
    const std::optional<Dive> dive = ReadTextDive(*bytes, name);
    if (!dive) return true;
    return Add(*dive, false, failure);
  }

  bool AddBinary(const QString& path, LogResult& failure) {
    if (path.isEmpty()) return true;
    const std::optional<QByteArray> bytes = ReadFileStart(path, kBinaryFileLimit);
    if (!bytes) return true;
    const std::optional<Dive> dive = ReadBinaryDive(*bytes);
    if (!dive) return true;  // another unit letter: passed over without a word
    return Add(*dive, true, failure);
  }

  // The staged records join the journal, the mirror follows.
  bool Finish() {
    if (dm_.AppendTmpLogTable() != 0) {
      ReadFailed();
      return false;
    }
    // They are in the journal now: a second import in the same run must
    // not bring them again.
    try {
      dm_.TmpLogTable.Close();
      dm_.TmpLogTable.EmptyTable();
      dm_.TmpLogTable.Open();
    } catch (const db::DbError&) {
      dm_.PrepareTmpLogTable();  // a fresh, empty one; closed
    }
    dm_.WriteCsvFile();
    return true;
  }

  void Completed() const { Show(kCompleted, CaptionId(kind_), caption_, os::MsgIcon::Information); }

 private:
  TVelmDataModule& dm_;
  Kind kind_;
  QWidget* owner_;
  QString caption_;
  std::unordered_set<int> taken_;
};

// The IDs of the records of `table` (open), the cursor left where it is.
std::unordered_set<int> IdsOf(db::Table& table) {
  std::unordered_set<int> ids;
  const int idField = table.FieldIndex(res::LoadStr(journal::kIdField));
  for (int row = 0; row < table.RecordCount(); ++row) ids.insert(table.DisplayText(row, idField).toInt());
  return ids;
}

// The staging table, empty. Records an earlier attempt staged before it
// failed go with their profile files: this attempt reads their dives
// again, and appending both would put those dives in the journal twice.
void PrepareStaging(TVelmDataModule& dm) {
  db::Table& staged = dm.TmpLogTable;
  if (staged.Active() && staged.RecordCount() == 0) return;  // as the command left it
  if (staged.Active()) {
    const std::unordered_set<int> journal =
        dm.LogTable.Active() ? IdsOf(dm.LogTable) : std::unordered_set<int>{};
    for (const int id : IdsOf(staged)) {
      if (id > 0 && journal.count(id) == 0) QFile::remove(dm.ProfilePath(id));
    }
  }
  if (!staged.Active()) dm.PrepareTmpLogTable();
  staged.Close();
  staged.EmptyTable();
  staged.Open();
}

LogResult ImportWindows(TVelmDataModule& dm, FolderFiles& files, const QString& catalogue, QWidget* owner) {
  Importer importer(dm, Kind::Windows, owner);
  if (dm.Progress.show) dm.Progress.show(LogCaption(Kind::Windows), kImportingJournal, 0);
  const std::optional<QByteArray> bytes = ReadFileStart(catalogue, kWindowsCatalogueLimit);
  if (!bytes) return importer.ReadFailed();
  const WindowsCatalogue list = ReadWindowsCatalogue(*bytes);
  if (static_cast<qint64>(importer.JournalCount()) + list.count > kMaxRecords) {
    importer.Hide();
    dm.ShowMessageId(kMaxRecord, CaptionId(Kind::Windows), os::MsgIcon::Warning);
    return LogResult::Failed;
  }
  LogResult failure = LogResult::Failed;
  for (const QByteArray& name : list.names) {
    if (name.trimmed().isEmpty()) continue;
    const QString path = files.Find(name);
    const bool ok = IsTextDiveName(name) ? importer.AddText(path, name, failure)
                                          : importer.AddBinary(path, failure);
    if (!ok) return failure;
  }
  if (dm.Progress.update) dm.Progress.update(0, 50);
  if (!importer.Finish()) return LogResult::Failed;
  if (dm.Progress.update) dm.Progress.update(0, 100);
  importer.Hide();
  importer.Completed();
  return LogResult::Done;
}

LogResult ImportDos(TVelmDataModule& dm, FolderFiles& files, const QString& catalogue, QWidget* owner) {
  Importer importer(dm, Kind::Dos, owner);
  const std::optional<QByteArray> bytes = ReadFileStart(catalogue, kDosCatalogueLimit);
  if (dm.Progress.show) dm.Progress.show(LogCaption(Kind::Dos), kImportingJournal, 0);
  if (!bytes) return importer.ReadFailed();
  const DosCatalogue list = ReadDosCatalogue(*bytes);
  if (static_cast<qint64>(importer.JournalCount()) + list.count > kMaxRecords) {
    importer.Hide();
    dm.ShowMessageId(kMaxRecord, kImportCaption, os::MsgIcon::Warning);
    return LogResult::Failed;
  }
  LogResult failure = LogResult::Failed;
  for (std::size_t i = 0; i < list.names.size(); ++i) {
    if (dm.Progress.update)
      dm.Progress.update(0, static_cast<int>(static_cast<qint64>(i) * 100 / list.count));
    const QByteArray& name = list.names[i];
    if (name.isEmpty()) continue;
    if (!importer.AddText(files.Find(name), name, failure)) return failure;
  }
  importer.Hide();
  // The records join the journal before the user is told it is done.
  if (!importer.Finish()) return LogResult::Failed;
  importer.Completed();
  return LogResult::Done;
}

}  // namespace

QString LogCaption(Kind kind) {
  return res::LoadStr(CaptionId(kind)) + u'(' + res::LoadStr(kLogData) + u')';
}

QString MetricText(const QByteArray& tenths) {
  const QByteArray t = tenths.trimmed();
  qsizetype i = t.startsWith('-') || t.startsWith('+') ? 1 : 0;
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return {};
  const long long v = LeadingNumber(t);
  const long long a = v < 0 ? -v : v;
  return QStringLiteral("%1%2.%3").arg(v < 0 ? QStringLiteral("-") : QString()).arg(a / 10).arg(a % 10);
}

JournalRecord RecordOf(const DiveHeader& h, int id) {
  JournalRecord r;
  r.ID = id;
  r.Mode = h.unit == 'F' ? 2 : 1;
  r.Date = fmt::StrToDate(os::FromAnsi(h.year) + u'/' + os::FromAnsi(h.month) + u'/' + os::FromAnsi(h.day));
  const QByteArray number = h.number.trimmed();
  r.No = number.size() == 1 && number[0] >= '1' && number[0] <= '9' ? QString(QLatin1Char(number[0]))
                                                                     : QStringLiteral("-");
  r.EntryTime = TimeOf(h.entry[0], h.entry[1], h.entry[2]);
  r.SurfTime = TimeOf(h.surface[0], h.surface[1], h.surface[2]);
  r.DiveTime = TimeOf(h.dive[0], h.dive[1], h.dive[2]);
  r.RestTime = TimeOf(h.rest[0], h.rest[1], "00");
  const auto value = [&](const QByteArray& v) {
    return h.unit == 'F' ? os::CutToWidth(os::FromAnsi(v), kValueWidth) : MetricText(v);
  };
  r.MaxDepth = value(h.maxDepth);
  r.MinWater = value(h.minWater);
  r.AveWater = value(h.aveWater);
  r.AveDepth = value(h.aveDepth);
  r.Diver = Text(h.diver, kNameWidth);
  r.Buddy = Text(h.buddy, kNameWidth);
  r.Site = Text(h.place, kNameWidth);
  r.Weather = Text(h.weather, kWeatherWidth);
  r.Temp = Text(h.temperature, kTempWidth);
  for (std::size_t i = 0; i < 4; ++i) {
    r.UserArticle[i] = Text(h.article[i], kArticleWidth);
    r.UserContent[i] = Text(h.content[i], kContentWidth);
  }
  r.WatchData = 1;
  r.Memo = Text(h.memo, kMemoWidth);
  return r;
}

QByteArray ProfileText(const Dive& dive) {
  const DiveHeader& h = dive.header;
  QByteArray text;
  text.reserve(static_cast<qsizetype>(80 + 5 * (dive.depth.size() + dive.water.size())));
  text += h.unit;
  for (const QByteArray* v : {&h.year, &h.month, &h.day, &h.number, &h.entry[0], &h.entry[1], &h.entry[2],
                              &h.surface[0], &h.surface[1], &h.surface[2], &h.rest[0], &h.rest[1],
                              &h.maxDepth, &h.minWater, &h.aveDepth}) {
    text += ',';
    text += LineValue(*v);
  }
  const long long minutes = static_cast<long long>(LeadingNumber(h.dive[0])) * 60 + LeadingNumber(h.dive[1]);
  text += ',';
  text += QByteArray::number(minutes);
  text += "\r\n\r\n";
  for (const QByteArray& s : dive.depth) text += s + "\r\n";
  text += "\r\n";
  for (const QByteArray& s : dive.water) text += s + "\r\n";
  return text;
}

LogResult ImportLog(TVelmDataModule& dm, const QString& folder, Kind kind, QWidget* owner) {
  FolderFiles files(folder);
  const QString catalogue =
      files.Find(kind == Kind::Windows ? QByteArrayLiteral("BSKWGM.CCC") : QByteArrayLiteral("BSKHGM.CCC"));
  if (catalogue.isEmpty()) {
    dm.ShowMessageId(kNoRecord, CaptionId(kind), os::MsgIcon::Warning);
    return LogResult::NoCatalogue;
  }
  try {
    PrepareStaging(dm);
  } catch (const db::DbError&) {
    dm.ShowMessageId(kReadFailed, CaptionId(kind), os::MsgIcon::Warning);
    return LogResult::Failed;
  }
  return kind == Kind::Windows ? ImportWindows(dm, files, catalogue, owner)
                               : ImportDos(dm, files, catalogue, owner);
}

LogResult ImportLog(TVelmDataModule& dm, const QString& folder, Kind kind) {
  return ImportLog(dm, folder, kind, nullptr);
}

}  // namespace predecessor
