/*
 * Keeps the user article data while the dialog is open: the list file USERDEF.LST as the parallel
 * lists Names and Files, with Load putting [Common] and USERCOMN.LST first, and the default slots
 * from the configuration. Edits never touch the real files. The shown article's contents live in
 * Entries, and SaveCurrent writes them to a .TMP work copy whenever another article is shown, read
 * or moved to. Each changed file is recorded in Modified. Load must run first; Ok puts the work
 * copies in place and rewrites the list, while Cancel deletes the work copies.
 */
#include "settings/UserArticles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "platform/os/Codec.h"
#include "platform/os/SaveFile.h"
#include "store/Velm.h"

namespace userdef {
namespace {

constexpr int kItemBuffer = 260;
// The default content holds 20 characters; its reading buffer has one more
// byte for the terminating zero, so a full-length default survives a save.
constexpr int kEntryBuffer = kContentWidth + 1;

// For example, 7 gives "USER0007.LST".
QString ContentFileName(int number) { return QStringLiteral("USER%1.LST").arg(number, 4, 10, QLatin1Char('0')); }

}  // namespace

QString CommonName() { return QStringLiteral("[Common]"); }
QString CommonFile() { return QStringLiteral("USERCOMN.LST"); }

// "USER0007.LST" becomes "USER0007.TMP", and a name without a dot gets ".TMP" appended.
QString WorkCopyName(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return (dot < 0 ? fileName : fileName.left(dot)) + QStringLiteral(".TMP");
}

// Row 0, [Common], can't be renamed, deleted or moved, and row 1 can't move up past it. These
// limits apply only when exactly one row is selected.
articles::Buttons ArticleButtonRule(int count, QList<int> selected) {
  articles::Buttons b = articles::ButtonRule(count, kMaxArticles, selected);
  if (selected.size() == 1) {
    if (selected.first() == 0) b.modify = b.remove = b.up = b.down = false;
    if (selected.first() == 1) b.up = false;
  }
  return b;
}

// Without a Message callback, messages are dropped.
void ArticleSession::Tell(int textId) const {
  if (Message) Message(textId);
}

// An empty Folder leaves the bare name, so the file is resolved against the current folder.
QString ArticleSession::PathOf(const QString& fileName) const {
  return Folder.isEmpty() ? fileName : velmq::MakePathname(Folder, fileName);
}

// Resets all session state, then rebuilds it. A missing list file is not an error and leaves only
// [Common]. Returns false when the list can't be read or a content file can't be made.
bool ArticleSession::Load() {
  const auto folder = velmq::UconfDir();
  Folder.clear();
  if (folder) {
    Folder = *folder;
  } else {
    Tell(kNoFolder);  // goes on in the current folder
  }
  Names = {CommonName()};
  Files = {CommonFile()};
  Entries.clear();
  Current.clear();
  Modified.clear();
  Deleted.clear();

  bool open = true;
  const QString list = PathOf(QStringLiteral("USERDEF.LST"));
  if (QFileInfo::exists(list)) {
    QFile file(list);
    // Opening only checks that the file is readable; the lines are read by TryReadLines below.
    if (!file.open(QIODevice::ReadOnly)) {
      Tell(kReadFailed);  // the articles end here; the default slots are still read
    } else {
      const auto lines = lists::TryReadLines(list);
      if (!lines) {
        Tell(kReadFailed);
        open = false;
      }
      for (const QString& line : lines.value_or(QStringList())) {
        // The split is at the last comma, so names may contain commas: "Tanks, steel,USER0003.LST"
        // gives the name "Tanks, steel".
        const qsizetype comma = line.lastIndexOf(u',');
        const QString name = comma < 0 ? line : line.left(comma);
        QString fileName = comma < 0 ? QString() : line.mid(comma + 1);
        // A line naming the common file is skipped, because row 0 already holds it.
        if (name.isEmpty() || fileName.compare(CommonFile(), Qt::CaseInsensitive) == 0) continue;
        // A line without a file gets a new content file, and loading stops at the first one that
        // can't be made.
        if (fileName.isEmpty()) {
          const std::optional<QString> made = NewContentFile();
          if (!made) {
            open = false;
            break;
          }
          fileName = *made;
        }
        Names << name;
        Files << fileName;
      }
    }
  }
  ListChanged = false;

  for (int n = 1; n <= kSlots; ++n) {
    const std::size_t s = static_cast<std::size_t>(n - 1);
    SlotItem[s].clear();
    SlotFile[s].clear();
    // The value is split like a list line; without a comma it is a typed article with no content
    // file.
    const QString item = velmq::GetUconfIndexData("User Item", n, kItemBuffer);
    if (!item.isEmpty()) {
      const qsizetype comma = item.lastIndexOf(u',');
      if (comma < 0) {
        SlotItem[s] = item;
      } else {
        SlotItem[s] = item.left(comma);
        SlotFile[s] = item.mid(comma + 1);
      }
    }
    SlotEntry[s] = velmq::GetUconfIndexData("User Entry", n, kEntryBuffer);
  }
  DefaultsChanged = false;
  Choice = false;
  return open;
}

bool ArticleSession::WriteFile(const QString& path, const QStringList& lines, int createId) {
  // The FailWrite hook can refuse the Create step, each Line step or the Finish step; with no
  // hook, every step goes ahead.
  const auto step = [this](WriteStep s) { return !FailWrite || FailWrite(s); };
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces path only on commit; with the fallback off,
  // path is never written in place.
  file.setDirectWriteFallback(false);
  if (!step(WriteStep::Create) || !file.open(QIODevice::WriteOnly)) {
    Tell(createId);
    return false;
  }
  for (const QString& line : lines) {
    // Each line is encoded with os::ToAnsi and ended by a single '\n'.
    const QByteArray bytes = os::ToAnsi(line) + '\n';
    if (!step(WriteStep::Line) || file.write(bytes) != bytes.size()) {
      file.cancelWriting();  // the file keeps its old contents
      Tell(kSaveFailed);
      return false;
    }
  }
  // A refused Finish step cancels the write before the commit, so path keeps its old contents.
  if (!step(WriteStep::Finish)) file.cancelWriting();
  if (!os::CommitComplete(file)) {
    Tell(kSaveFailed);
    return false;
  }
  return true;
}

// Takes the first number whose file and work copy are both absent. For example, with USER0001 and
// USER0002 present it creates USER0003.TMP holding only an empty header line, which reserves the
// number for later calls. Returns the .LST name, not a path.
std::optional<QString> ArticleSession::NewContentFile() {
  for (int n = 1; n <= kMaxFileNumber; ++n) {
    const QString name = ContentFileName(n);
    const QString work = PathOf(WorkCopyName(name));
    if (QFileInfo::exists(PathOf(name)) || QFileInfo::exists(work)) continue;
    if (!WriteFile(work, {QString()}, kCreateFailed)) return std::nullopt;
    return name;
  }
  Tell(kNoFreeNumber);
  return std::nullopt;
}

QStringList ArticleSession::ReadContents(const QString& fileName) {
  // A read failure is already reported and shows as no contents.
  return TryReadContents(fileName).value_or(QStringList());
}

// The work copy comes first, so edits made earlier in the session are seen. Line one is a header;
// SaveCurrent and MoveContents write it back as an empty line.
std::optional<QStringList> ArticleSession::TryReadContents(const QString& fileName) {
  QString path = PathOf(WorkCopyName(fileName));
  if (!QFileInfo::exists(path)) path = PathOf(fileName);
  std::optional<QStringList> lines = lists::TryReadLines(path);
  if (!lines) {
    Tell(kReadFailed);
    return std::nullopt;
  }
  if (!lines->isEmpty()) lines->removeFirst();  // the header line
  return lines;
}

bool ArticleSession::SaveCurrent() {
  // With no article shown there is nothing to save, and that counts as success.
  if (Current.isEmpty()) return true;
  return WriteFile(PathOf(WorkCopyName(Current)), QStringList{QString()} + Entries, kCreateFailed);
}

void ArticleSession::MarkChanged(const QString& fileName) {
  if (!fileName.isEmpty() && !Modified.contains(fileName)) Modified << fileName;
}

void ArticleSession::ShowArticle(int row) {
  // Saving first keeps the edits of the article being left. A failed save is only reported through
  // WriteFile's message.
  SaveCurrent();
  Entries.clear();
  if (row < 0 || row >= Files.size()) {
    Current.clear();
    return;
  }
  Current = Files[row];
  Entries = ReadContents(Current);
}

// On success, the new article is current with no contents, and its file exists only as a work copy
// until Ok.
bool ArticleSession::AddArticle(const QString& name) {
  SaveCurrent();
  Entries.clear();
  const std::optional<QString> file = NewContentFile();
  if (!file) {
    // The shown article stays current: show its contents again, so that
    // its next save does not write an empty list over them.
    if (!Current.isEmpty()) Entries = ReadContents(Current);
    return false;
  }
  Current = *file;
  Names << name;
  Files << *file;
  ListChanged = true;
  MarkChanged(*file);
  return true;
}

void ArticleSession::ModifyArticle(int row, const QString& name) {
  if (row < 0 || row >= Names.size()) return;
  Names[row] = name;
  ListChanged = true;
  MarkChanged(Files[row]);
}

// Duplicate and out-of-range rows are dropped, and rows are removed from the highest down so lower
// indices stay valid. Files go on disk only in Ok. Returns the row to select: with five names,
// deleting {1, 3} leaves three and returns min(1, 2) = 1.
int ArticleSession::DeleteArticles(QList<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.removeIf([this](int r) { return r < 0 || r >= Names.size(); });
  if (rows.isEmpty()) return Names.isEmpty() ? -1 : 0;
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
    Deleted << Files[*it];
    Names.removeAt(*it);
    Files.removeAt(*it);
  }
  ListChanged = true;
  if (Names.isEmpty()) return -1;
  return std::min(rows.first(), static_cast<int>(Names.size()) - 1);
}

void ArticleSession::SwapArticles(int row, int other) {
  if (row < 0 || other < 0 || row >= Names.size() || other >= Names.size()) return;
  Names.swapItemsAt(row, other);
  Files.swapItemsAt(row, other);
  ListChanged = true;
}

void ArticleSession::AddContent(const QString& text) {
  if (Current.isEmpty()) return;
  Entries << text;
  ListChanged = true;
  MarkChanged(Current);
}

void ArticleSession::ModifyContent(int row, const QString& text) {
  if (Current.isEmpty() || row < 0 || row >= Entries.size()) return;
  Entries[row] = text;
  MarkChanged(Current);
}

int ArticleSession::DeleteContents(QList<int> rows) {
  if (Current.isEmpty()) return -1;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.removeIf([this](int r) { return r < 0 || r >= Entries.size(); });
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) Entries.removeAt(*it);
  MarkChanged(Current);
  if (Entries.isEmpty()) return -1;
  // With four entries, deleting {3} leaves three and returns min(3, 2) = 2.
  return rows.isEmpty() ? 0 : std::min(rows.first(), static_cast<int>(Entries.size()) - 1);
}

void ArticleSession::SwapContents(int row, int other) {
  if (Current.isEmpty() || row < 0 || other < 0 || row >= Entries.size() || other >= Entries.size()) return;
  Entries.swapItemsAt(row, other);
  MarkChanged(Current);
}

// Returns -2 when nothing moved. The rows are appended in ascending order after the target's own
// contents, and written to its work copy before they leave Entries, so a failed write loses
// nothing.
int ArticleSession::MoveContents(QList<int> rows, int target) {
  if (Current.isEmpty() || target < 0 || target >= Files.size() || Files[target] == Current) return -2;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.removeIf([this](int r) { return r < 0 || r >= Entries.size(); });
  if (rows.isEmpty()) return -2;
  const QString targetFile = Files[target];
  // The target's contents as they stand (work copy preferred); an unreadable
  // target is left alone rather than rewritten with the moved rows only.
  const std::optional<QStringList> existing = TryReadContents(targetFile);
  if (!existing) return -2;
  QStringList lines = QStringList{QString()} + *existing;
  for (int r : rows) lines << Entries[r];
  if (!WriteFile(PathOf(WorkCopyName(targetFile)), lines, kCreateFailed)) return -2;
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) Entries.removeAt(*it);
  MarkChanged(Current);
  MarkChanged(targetFile);
  if (Entries.isEmpty()) return -1;
  // This is where the entry after the last moved row now sits. With rows {1, 4, 6} of eight it is
  // 6 - 2 = 4, and the old entry 7 is now at index 4.
  const int lastMoved = rows.last() - static_cast<int>(rows.size() - 1);
  return std::min(lastMoved, static_cast<int>(Entries.size()) - 1);
}

// An index outside Files clears the file but keeps the typed name. Choice tells the next
// ItemTextChanged to keep the file.
void ArticleSession::ChooseItem(int slot, int article) {
  if (slot < 0 || slot >= kSlots) return;
  const std::size_t s = static_cast<std::size_t>(slot);
  if (article >= 0 && article < Files.size()) {
    SlotFile[s] = Files[article];
    SlotItem[s] = Names[article];
  } else {
    SlotFile[s].clear();
  }
  DefaultsChanged = true;
  Choice = true;
}

void ArticleSession::ItemTextChanged(int slot, const QString& text) {
  if (slot < 0 || slot >= kSlots) return;
  const std::size_t s = static_cast<std::size_t>(slot);
  SlotItem[s] = text;
  // Choice is used up by exactly one call.
  if (!Choice) {
    SlotFile[s].clear();  // a typed article has no content file
    DefaultsChanged = true;
  }
  Choice = false;
}

void ArticleSession::EntryTextChanged(int slot, const QString& text) {
  if (slot < 0 || slot >= kSlots) return;
  SlotEntry[static_cast<std::size_t>(slot)] = text;
  DefaultsChanged = true;
}

QStringList ArticleSession::EntryChoices(int slot) {
  // Saving first means that when the slot's file is the shown article, the work copy, which
  // ReadContents prefers, holds its unsaved Entries.
  SaveCurrent();
  if (slot < 0 || slot >= kSlots) return {};
  const QString& file = SlotFile[static_cast<std::size_t>(slot)];
  return file.isEmpty() ? QStringList() : ReadContents(file);
}

bool ArticleSession::Replace(const QString& current, const QString& temp) {
  // USERDEF.MOV is the move file, and the FailReplace hook is passed through; Ok removes a
  // leftover move file before replacing anything.
  return lists::ReplaceThroughMoveFile(current, temp, PathOf(QStringLiteral("USERDEF.MOV")), FailReplace);
}

void ArticleSession::RemoveWorkCopies(const QStringList& files) {
  for (const QString& f : files) QFile::remove(PathOf(WorkCopyName(f)));
}

// Slots are written only when changed, as "name,file". A typed article gives "name," and reads
// back with an empty file. Each changed file with a work copy replaces the real one. Returns true
// only when every step succeeded.
bool ArticleSession::Ok() {
  QFile::remove(PathOf(QStringLiteral("USERDEF.MOV")));
  // A failed save of the shown article leaves its previous work copy, which
  // is complete, to be put in place below.
  bool saved = SaveCurrent();

  if (DefaultsChanged) {
    for (int n = 1; n <= kSlots; ++n) {
      const std::size_t s = static_cast<std::size_t>(n - 1);
      velmq::SetUconfIndexData("User Item", n, SlotItem[s] + u',' + SlotFile[s]);
      velmq::SetUconfIndexData("User Entry", n, SlotEntry[s]);
    }
  }

  bool replaced = true;
  for (const QString& f : Modified) {
    const QString work = PathOf(WorkCopyName(f));
    if (QFileInfo::exists(work) && !Replace(PathOf(f), work)) replaced = false;
  }

  bool listWritten = true;
  if (ListChanged) {
    QStringList lines;
    for (qsizetype i = 0; i < Names.size(); ++i) lines << Names[i] + u',' + Files[i];
    // ContentFileName starts at 1, so this temporary list never shares a name with a content
    // file's work copy.
    const QString temp = PathOf(QStringLiteral("USER0000.TMP"));
    listWritten = WriteFile(temp, lines, kSaveFailed);
    if (listWritten && !Replace(PathOf(QStringLiteral("USERDEF.LST")), temp)) {
      QFile::remove(temp);
      listWritten = replaced = false;
    }
  }
  if (!replaced) Tell(kSaveFailed);

  // Deleted articles lose their files only when the new list no longer
  // names them.
  if (listWritten) {
    // If the list write failed, the old list still names these files, so they are kept.
    for (const QString& f : Deleted) QFile::remove(PathOf(f));
  }
  RemoveWorkCopies(Deleted);
  // Every work copy left, including ones that failed to replace, is removed.
  RemoveWorkCopies(Files);
  return saved && replaced && listWritten;
}

void ArticleSession::Cancel() {
  // The real files are untouched, and new articles existed only as work copies, so they vanish
  // here as well.
  RemoveWorkCopies(Modified);
  RemoveWorkCopies(Files);
  // Work copies of articles deleted before Cancel would otherwise stay and
  // block their numbers.
  RemoveWorkCopies(Deleted);
}

}  // namespace userdef
