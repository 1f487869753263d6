#pragma once
// Taking over the data of the two predecessor programs, Orvane for Windows
// and Orvane for DOS: their dives (log data) and their lists (user
// preference). No widgets here: the main window's two commands and
// keldoran-tool run the same steps.
class QString;
class TVelmDataModule;

namespace predecessor {

enum class Kind { Windows = 1, Dos = 2 };

// String numbers of the commands' captions: "Data exchange from Orvane for
// Windows" and "... for DOS".
constexpr int CaptionId(Kind kind) { return kind == Kind::Windows ? 180 : 181; }

enum class LogResult {
  Done,         // the dives are in the journal, logtable.csv written
  NoCatalogue,  // the folder holds no catalogue of this kind (after 1861)
  Failed,       // refused or ended after a message; staged records stay staged
};

// The log-data conversion of `folder` (PredecessorLogImport.cpp): every
// dive the catalogue lists becomes a journal record with its profile file,
// staged in the temporary journal and appended at the end. Messages and
// the progress window go through the data module's seams.
LogResult ImportLog(TVelmDataModule& dataModule, const QString& folder, Kind kind);

// The user-preference conversion (PredecessorPreferences.cpp).
// Windows only: the user articles, common contents and default articles,
// through the user-article steps and their OK step. False when it stopped
// after a message, nothing of it saved then.
bool ImportUserArticles(TVelmDataModule& dataModule, const QString& folder);
// The divers and dive places appended to the lists and saved through the
// list save step: Windows "DIVER.LST" and "LOCA.LST", DOS "ZEPGRPH.COF".
// False when saving failed (after a message).
bool ImportLists(TVelmDataModule& dataModule, const QString& folder, Kind kind);

}  // namespace predecessor
