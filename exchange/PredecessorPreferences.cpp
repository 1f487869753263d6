// The user-preference conversion: the predecessors' user articles, common
// contents, default articles, divers and dive places, added to this
// program's lists through the same load and save steps the list dialogs use.
#include "exchange/PredecessorPreferences.h"

#include <QStringList>
#include <optional>

#include "exchange/PredecessorRecordList.h"
#include "exchange/ZepgrphFile.h"
#include "platform/os/Codec.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "settings/ArticleLists.h"
#include "settings/FolderCreate.h"
#include "settings/UserArticles.h"
#include "store/Dataunit.h"
#include "watchlink/Progress.h"

namespace predecessor {
namespace {

constexpr int kUserArticleCaption = 162;  // "Journal user defined article"
constexpr int kNoImportData = 1862;       // "No import data found"
constexpr int kReadFailed = 2010;         // "Data read failed"
constexpr int kSaveFailed = 2000;         // "File save failed"
constexpr int kImportingUserData = 1524;  // "Importing user data"
constexpr int kImportingJournal = 1521;   // "Importing journal data"
constexpr int kPreference = 212;          // "Conversion of user preference"

// Blank padding removed at the end; an all-blank text is empty.
QString WithoutPadding(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return text.left(end);
}

// Appends the non-empty `entries`, each cut to the list's width; true when
// something was added.
bool Append(QStringList& list, const QStringList& entries, int width) {
  bool added = false;
  for (const QString& entry : entries) {
    if (entry.isEmpty()) continue;
    list << os::CutToWidth(entry, width);
    added = true;
  }
  return added;
}

struct ImportedLists {
  QStringList divers;
  QStringList places;
};

// The predecessor's divers and places; nothing when a file that is there
// cannot be read.
std::optional<ImportedLists> ReadLists(const QString& folder, Kind kind) {
  if (kind == Kind::Dos) {
    const std::optional<DosLists> dos = ReadZepgrph(folder);
    if (!dos) return std::nullopt;
    return ImportedLists{dos->divers, dos->places};
  }
  const auto divers = ReadRecordList(folder, QStringLiteral("DIVER.LST"), kTextRecord);
  const auto places = ReadRecordList(folder, QStringLiteral("LOCA.LST"), kTextRecord);
  if (!divers || !places) return std::nullopt;
  return ImportedLists{*divers, *places};
}

}  // namespace

bool ImportUserArticles(TVelmDataModule& dataModule, const QString& folder) {
  userdef::ArticleSession session;
  session.Message = [&dataModule](int id) {
    dataModule.ShowMessageId(id, kUserArticleCaption, os::MsgIcon::Information);
  };
  // The session's own files are read first, as the dialog's load step does.
  if (!session.Load()) {
    session.Cancel();
    return false;
  }
  // Everything of the predecessor is read before anything is made, so that
  // an unreadable file stops the import with nothing changed.
  const auto names = ReadRecordList(folder, QStringLiteral("USERSET.LST"), kArticleRecord);
  const auto common = ReadRecordList(folder, QStringLiteral("USERSEL.LST"), kTextRecord);
  const auto defaults = ReadRecordList(folder, QStringLiteral("USERDRF.LST"), kArticleRecord, kDefaultSlots);
  if (!names || !common || !defaults) {
    dataModule.ShowMessageId(kReadFailed, kUserArticleCaption, os::MsgIcon::Information);
    session.Cancel();
    return false;
  }

  // 1. Each article name gets a new, empty content file.
  for (const QString& name : *names) {
    if (name.isEmpty()) continue;
    if (!session.AddArticle(name)) {  // after 1991 or 1992
      session.Cancel();
      return false;
    }
  }

  // 2. The common contents: this program's own, then the predecessor's.
  session.SaveCurrent();
  const std::optional<QStringList> own = session.TryReadContents(userdef::CommonFile());
  if (!own) {  // after 2010
    session.Cancel();
    return false;
  }
  session.Current = userdef::CommonFile();
  session.Entries.clear();
  for (const QString& line : *own) {
    const QString content = WithoutPadding(line);
    if (!content.isEmpty()) session.Entries << content;
  }
  bool added = false;
  for (const QString& content : *common) {
    if (content.isEmpty()) continue;
    session.Entries << content;
    added = true;
  }
  if (added) {
    session.ListChanged = true;
    session.MarkChanged(userdef::CommonFile());
  }

  // 3. Default articles: a slot takes the content file of the article of
  // exactly that name, or none. The slot's article box takes the name too,
  // so that the stored default names the article whose contents it offers.
  for (int slot = 0; slot < defaults->size() && slot < userdef::kSlots; ++slot) {
    const QString& name = (*defaults)[slot];
    if (name.isEmpty()) continue;
    const qsizetype article = session.Names.indexOf(name);
    const std::size_t s = static_cast<std::size_t>(slot);
    session.SlotItem[s] = name;
    session.SlotFile[s] = article < 0 ? QString() : session.Files[article];
    session.DefaultsChanged = true;
  }

  // 4. The dialog's OK step.
  const bool saved = session.Ok();
  dataModule.ReloadUserArticles();
  return saved;
}

bool ImportLists(TVelmDataModule& dataModule, const QString& folder, Kind kind) {
  const int caption = CaptionId(kind);
  const std::optional<ImportedLists> imported = ReadLists(folder, kind);
  if (!imported) {
    dataModule.ShowMessageId(kReadFailed, caption, os::MsgIcon::Warning);
    return false;
  }
  articles::ArticleLists lists;
  if (articles::Load(lists) != articles::LoadResult::Loaded) {
    dataModule.ShowMessageId(kReadFailed, caption, os::MsgIcon::Warning);
    return false;
  }
  // Appended after the existing entries, unchecked: importing twice adds
  // everything twice, as the lists' editor would after two additions.
  if (Append(lists.Divers, imported->divers, articles::kPersonWidth)) lists.DiversChanged = true;
  if (Append(lists.Places, imported->places, articles::kPlaceWidth)) lists.PlacesChanged = true;
  if (!articles::Save(lists, dataModule)) {
    dataModule.ShowMessageId(kSaveFailed, caption, os::MsgIcon::Warning);
    return false;
  }
  return true;
}

QString PreferenceCaption(Kind kind) {
  return res::LoadStr(CaptionId(kind)) + u'(' + res::LoadStr(kPreference) + u')';
}

bool ImportPreferences(TVelmDataModule& dataModule, const QString& folder, Kind kind,
                       ProgressDisplay* progress, const QString& caption) {
  const int purpose = kind == Kind::Windows ? folders::kWindowsPredecessor : folders::kDosPredecessor;
  if (!folders::HoldsMarker(folder, purpose)) {
    dataModule.ShowMessageId(kNoImportData, CaptionId(kind), os::MsgIcon::Warning);
    return false;
  }
  if (kind == Kind::Dos) return ImportLists(dataModule, folder, kind);

  int token = -1;
  if (progress != nullptr) {
    token = progress->ShowProgress(caption, res::LoadStr(kImportingUserData), QString(), 0, QString());
    if (token < 0) token = -1;
  }
  const bool articlesDone = ImportUserArticles(dataModule, folder);
  if (progress != nullptr) {
    progress->UpdateProgress(QString(), res::LoadStr(kImportingJournal), QString(), 50, QString(), token);
  }
  const bool listsDone = ImportLists(dataModule, folder, kind);
  if (progress != nullptr) progress->HideProgress(token);
  return articlesDone && listsDone;
}

}  // namespace predecessor
