#pragma once
// The user-defined articles as their dialog edits them: article names with
// their content files ("USERDEF.LST"), the contents of one article at a
// time, and the four default article slots.
//
// While the dialog is open no content file is written: every article whose
// contents were shown lives in a work copy ("USER0003.TMP" beside
// "USER0003.LST"). OK puts the changed work copies in place, rewrites
// "USERDEF.LST" and the default slots; either exit deletes the work copies.
// A file is only ever replaced by one that was written completely; after a
// failed write the old file stays and the user is told.
//
// No widgets here: the dialog shows this state, and the predecessor import
// fills it and runs the OK step without a dialog.
#include <array>
#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "settings/ArticleLists.h"
#include "store/ListFiles.h"

namespace userdef {

inline constexpr int kMaxArticles = 1000;
inline constexpr int kMaxContents = 1000;
inline constexpr int kMaxFileNumber = 9999;
inline constexpr int kNameWidth = 12;
inline constexpr int kContentWidth = 20;
inline constexpr int kSlots = 4;

// Messages, all with caption 162 and the information icon.
inline constexpr int kNoFolder = 1980;       // "No applicable data saving folder"
inline constexpr int kCreateFailed = 1991;   // "File creation failed"
inline constexpr int kNoFreeNumber = 1992;   // "Reached maximum record"
inline constexpr int kSaveFailed = 2000;     // "File save failed"
inline constexpr int kReadFailed = 2010;     // "Data read failed"

QString CommonName();  // "[Common]"
QString CommonFile();  // "USERCOMN.LST"
// The work copy's name: the extension replaced by ".TMP".
QString WorkCopyName(const QString& fileName);

// The article list's buttons: the common rule, and "[Common]" (row 0)
// cannot be modified, deleted alone or moved; nothing moves above it.
articles::Buttons ArticleButtonRule(int count, QList<int> selected);

// The points where writing a file can fail; tests interrupt a write there.
enum class WriteStep { Create, Line, Finish };
using WriteFault = std::function<bool(WriteStep)>;  // false: the step fails

class ArticleSession {
 public:
  // Shows a message by string number. Unset: messages are dropped.
  std::function<void(int textId)> Message;
  WriteFault FailWrite;
  lists::ReplaceFault FailReplace;

  // The load step. False when the dialog has to close ("USERDEF.LST" could
  // not be read through, or an article's content file could not be made).
  bool Load();

  QString Folder;  // the user configuration folder; empty after message 1980
  QStringList Names;    // article names in display order; 0 is "[Common]"
  QStringList Files;    // their content file names, without folder
  QStringList Entries;  // the contents of the current article
  QString Current;      // content file name of the shown article, or empty
  QStringList Modified;  // content files whose article changed, each once
  QStringList Deleted;   // content files of deleted articles
  std::array<QString, kSlots> SlotItem;   // article box texts
  std::array<QString, kSlots> SlotEntry;  // content box texts
  std::array<QString, kSlots> SlotFile;   // the slots' content file names
  bool ListChanged = false;
  bool DefaultsChanged = false;
  bool Choice = false;  // the next article box change comes from its drop-down

  QString PathOf(const QString& fileName) const;

  // A new content file "USERnnnn.LST" (its work copy made with the header
  // line); nothing after message 1991 or 1992.
  std::optional<QString> NewContentFile();
  // The contents of an article, its work copy preferred.
  QStringList ReadContents(const QString& fileName);
  // The same, nothing after message 2010.
  std::optional<QStringList> TryReadContents(const QString& fileName);
  // Writes the shown contents to the current article's work copy. False
  // after message 1991 or 2000; the previous work copy then stays.
  bool SaveCurrent();
  void MarkChanged(const QString& fileName);

  // A click in the article list: `row` is the one selected article, or -1
  // when not exactly one is selected.
  void ShowArticle(int row);
  bool AddArticle(const QString& name);
  void ModifyArticle(int row, const QString& name);
  // Removes the rows; the row to select afterwards, or -1.
  int DeleteArticles(QList<int> rows);
  void SwapArticles(int row, int other);

  void AddContent(const QString& text);
  void ModifyContent(int row, const QString& text);
  int DeleteContents(QList<int> rows);
  void SwapContents(int row, int other);
  // Appends the rows' contents to article `target` and removes them here.
  // The row to select afterwards, or -2 when nothing was moved (same
  // article, no target, or the target's work copy failed).
  int MoveContents(QList<int> rows, int target);

  // Defaults.
  void ChooseItem(int slot, int article);  // chosen from the drop-down; -1 none
  void ItemTextChanged(int slot, const QString& text);
  void EntryTextChanged(int slot, const QString& text);
  // The content box's drop-down: only the slot's article's own contents.
  QStringList EntryChoices(int slot);

  // The OK step. True when everything was saved.
  bool Ok();
  void Cancel();

 private:
  void Tell(int textId) const;
  // Writes `lines` completely to `path` or leaves the file as it was.
  // `createId` is shown when the file cannot be created, 2000 when a line
  // or the end cannot be written.
  bool WriteFile(const QString& path, const QStringList& lines, int createId);
  bool Replace(const QString& current, const QString& temp);
  void RemoveWorkCopies(const QStringList& files);
};

}  // namespace userdef
