#pragma once
// The data module: the one shared service object of the program. It keeps
// the settings, folders and in-memory lists, offers the free-space check and
// the message box by string number, and owns the journal's database
// components.
#include <array>
#include <functional>
#include <vector>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/db/BatchMove.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/UiServices.h"
#include "platform/os/WindowPlacement.h"
#include "store/DiveProfile.h"
#include "store/GraphSettings.h"
#include "store/JournalRecord.h"
#include "store/ProfileTables.h"

namespace chart {
struct Chart;
}

namespace csv {
class Columns;
}

namespace os {
class SingleInstance;
}

class TVelmDataModule : public QObject {
  Q_OBJECT

 public:
  explicit TVelmDataModule(QObject* parent = nullptr);
  ~TVelmDataModule() override;

  // Creation: reads KELDORAN.INI and the stores, creates missing folders and
  // loads the lists. Returns 0, or the exit code the process must end with
  // (1 when there is too little free space, nothing but KELDORAN.INI having
  // been touched then; 1 when the journal had to be built anew and could
  // not be, after telling the user why).
  int VelmDataModuleCreate();
  // Destruction: writes the placements, counters, graph settings and sort
  // field back.
  void VelmDataModuleDestroy();

  // Message box by string numbers, with no owner window.
  int ShowMessageId(int textId, int captionId, os::MsgIcon icon,
                    os::MsgButtons buttons = os::MsgButtons::Ok) const;

  // 1 (> 6 MiB free), 2 (> 3 MiB) or -1.
  int CheckProgramFolderSpace() const;
  int CheckLogBookFolderSpace() const;
  // The check most commands run first: false after showing message 1830.
  bool EnsureProgramFolderSpace() const;

  // Takes the lock of the log-book folder, so that no second program (a
  // Keldoran with another Windows folder, keldoran-tool) writes the same
  // journal. Held until the destruction handler has written everything
  // back, the data module ends, or another folder is locked. Locking the
  // folder held already succeeds at once.
  // False after a message: 5080 when another process holds it, 5081 with
  // the system's reason when the lock file cannot be made.
  bool LockLogBookFolder();

  // The most entries the weather and tank-material lists hold.
  static constexpr int kMaxWeatherEntries = 100;
  static constexpr int kMaxTankEntries = 100;

  // Settings save: log-book folder, unit texts, depth unit mode, serial port.
  void SaveSettings();
  // Empties the article name and file lists and reads "USERDEF.LST" again.
  void ReloadUserArticles();

  // The next free profile number, searched from Serial upwards (wrapping
  // from 9999 to 1); Serial moves past it. -1 after message 1992 when all
  // 9999 numbers are taken.
  int NextFreeProfileNumber();
  // "VELM%04d.LOG" of `number` in the log-book folder.
  QString ProfilePath(int number) const;

  // The main window's placement, taken and applied through these (set by the
  // process entry); the data module knows no windows.
  std::function<os::WindowPlacement()> TakeMainPlacement;
  std::function<void(const os::WindowPlacement&)> ApplyMainPlacement;
  // Points LogTable at "LOG.DB" of the log-book folder, creating the table
  // (and rebuilding it from "logtable.csv") when it is missing, opens it and
  // hides the control fields. A table that cannot be read is kept aside
  // and replaced (see MendDamagedJournal); other database errors (a folder
  // that cannot be written, ...) are thrown as db::DbError. Returns 0, or
  // 1 after telling the user when a new journal could not be built (too
  // little disk space, a write that failed); the journal is then closed.
  int OpenJournalTable();
  // Leaves TmpLogTable pointing at the work folder's "LOG.DB" (created
  // when missing, with the journal's fields and no indexes), closed.
  void PrepareTmpLogTable();
  // Points SearchLogTable at "LOG.DB" of the log-book folder's "SEARCH"
  // folder, creating folder and table when missing, and opens it.
  void OpenSearchTable();
  // Makes "ID", "Mode" and "WatchData" of the journal invisible.
  void HideControlFields();
  // Reads "logtable.csv" of the log-book folder into the freshly created
  // journal. Installed by the journal CSV module; OpenJournalTable calls it
  // when the table has just been created and the file exists.
  std::function<void()> RebuildJournalFromCsv;

  // The journal CSV mirror "logtable.csv" of the log-book folder.
  QString CsvPath() const;
  // Writes the whole journal in its current order to the mirror, the
  // cursor and the views left as they were. 0, or -1 after message 2000
  // when the file could not be written (the previous file then stays).
  int WriteCsvFile();
  // Reads the mirror into the journal just created; Total and Serial follow
  // each record's ID so numbering continues after the last one.
  void RebuildFromCsv();
  // Appends one 545-byte record read from a mirror or a package to
  // `table`; false when it has no readable ID or the table refused it (its
  // ID is taken already). `columns`, when given, are the table's columns
  // looked up once.
  bool ReadCsvRecord(db::Table& table, const char* record, const csv::Columns* columns = nullptr);

  // Record operations, each in a file of its own beside this one.
  //
  // Fills the temporary journal (prepared anew in the work folder) with the
  // journal records of `selected`, in that order (CopySelection.cpp).
  void CopySelection(const std::vector<db::Bookmark>& selected);
  // Appends every record of the temporary journal to the journal; 0, or -1
  // when the journal refused them (a number it has already), nothing added.
  int AppendTmpLogTable();
  // Imports the journal package in `folder` (PackageImport.cpp): its
  // records get fresh numbers, their profiles, album files and capture
  // folders follow them, and the mirror is written. 0; -11 after message
  // 1862 when the folder holds no "logtable.csv"; -15 after a message when
  // the import was refused or failed, the log book then as it was.
  int ImportPackage(const QString& folder);
  // Copies the records a Local SQL SELECT finds in the journal into the
  // search result table (SearchCopy.cpp). The journal is closed.
  void Search(const QString& statement);
  // In search mode: deletes the record numbered `id` from the log book the
  // journal returns to; outside search mode nothing.
  void DeleteInLogBook(int id);
  // Points the journal back at the log book remembered when search mode
  // was entered and opens it (shutdown, leaving search mode).
  void ReturnToLogBook();
  // Deletes the records of `selected` from the journal with their profile,
  // album file and capture folder (and, in search mode, from the log book),
  // then writes the mirror (RecordDelete.cpp). Returns the records deleted.
  int DeleteSelectedRecords(const std::vector<db::Bookmark>& selected);

  // What long record operations tell the progress window: show (caption,
  // first line by string number, bar 0-100), update, hide. Unset parts show
  // nothing.
  struct ProgressHooks {
    std::function<void(const QString& caption, int lineId, int bar)> show;
    std::function<void(int lineId, int bar)> update;
    std::function<void()> hide;
  };
  ProgressHooks Progress;

  // While the journal shows search results: the folder and table name of
  // the log book it returns to. Empty outside search mode.
  QString SearchReturnDatabase;
  QString SearchReturnTable;

  // The graph work tables (ProfileTables.cpp). A load sequence: reset the
  // extremes, load slots 1.. n, scale the axes.
  void ResetExtremes();
  void ResetMaxMin();
  // Loads the profile of `record` (a journal record; "ID" names its file)
  // into slot 0 and copies it to `slot` (1-8), in `target` units (0: the
  // record's own). The result is the record's "Mode", or -10 when it has
  // no watch profile, no file or no depth sample.
  store::GraphLoad LoadProfile(db::DataSet& record, int slot, int target);
  // Closes the tables of slots 1-8.
  void CloseGraphTables();
  // Sets the chart's three axes from the extremes for unit mode `unit`;
  // returns the seconds the time axis covers.
  int ScaleAxes(int unit, chart::Chart& chart);
  store::MAXMIN MaxMin;
  store::ProfileExtremes Extremes;

  // The database components.
  db::Table LogTable;
  db::Table TmpLogTable;
  db::Table SearchLogTable;
  std::array<db::Table, 9> DepthTable;  // DepthTable[n] is the component DepthTable<n>
  std::array<db::Table, 9> WaterTable;  // WaterTable[n] is the component WaterTable<n>
  db::BatchMove BatchMove;
  db::Query LogQuery;
  db::DataSource LogDataSource;
  db::DataSource TmpLogDataSource;

  // Folders.
  QString ProgramFolder;
  QString LogBookFolder;
  QString WorkFolder;

  int SerialPort = 1;
  int Total = 0;
  int Serial = 1;
  // 4: a system with the 64-bit free-space query (every system we run on).
  int PlatformKind = 4;
  os::WindowPlacement GraphPlacement;
  os::WindowPlacement MainPlacement;

  int DiverCount = 0;
  QStringList DiverList;
  QString DefaultDiver;
  QString DefaultBuddy;
  int PlaceCount = 0;
  QStringList PlaceList;
  QString DefaultPlace;
  int UserArticleCount = 0;
  QStringList ArticleNames;
  QStringList ArticleFiles;

  int AlbumMode = 2;      // 1 list, 2 thumbnails
  int DepthUnitMode = 1;  // 1 metres and Celsius, 2 feet and Fahrenheit
  int GraphKind = 0;      // 0 none, 1 one dive, 2 several dives
  int SearchMode = 0;     // 1 while the journal shows search results

  QString WeightUnit;
  QString PressureUnit;
  QString CapacityUnit;

  std::array<GraphLine, 8> GraphLines;
  GraphConf Graph;

  int WeatherCount = 0;
  QStringList WeatherList;
  int TankCount = 0;
  QStringList TankList;

 private:
  // Appends every record of `source` to `destination` with the batch move,
  // which is left in its copying mode without a source.
  void AppendAll(db::DataSet& source, db::Table& destination);
  // Writes `table` from its first record on to the mirror, keeping the
  // previous file as its backup; false when the file could not be written,
  // with the reason in `reason`.
  bool WriteMirror(db::Table& table, QString& reason);
  void ReadSettingsFile();
  void CreateFolders();
  void ReadSettings();
  void ReadDiverList();
  void ReadPlaceList();
  void ReadKeyedList(const char* section, int bufferSize, int maxEntries, int& count,
                     QStringList& list);
  // Message 5082 for each settings store that is there but cannot be read.
  void ReportUnreadableStores();
  // A message by string number with a detail (a path, a reason) below it.
  void ShowMessageDetail(int textId, const QString& detail) const;
  void CreateJournal(db::Table& table, bool withIndexes);
  // Builds a new journal (from the mirror when there is one, and taking
  // over what the damaged table `salvageFrom` holds beyond it) and puts it
  // in place; 0, or 1 after telling the user why it could not be done.
  int BuildJournal(const QString& salvageFrom = {}, int* salvaged = nullptr);
  int MendDamagedJournal(const db::DbError& error);
  int SalvageRecords(const QString& path);
  void KeepCsvBackup();

  std::unique_ptr<os::SingleInstance> logBookLock_;
};

// The one global instance, set while a data module exists.
extern TVelmDataModule* VelmDataModule;
