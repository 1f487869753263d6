/*
 * Runs the data module's start and end. Creation completes KELDORAN.INI, restores the main window
 * placement, checks free space, creates missing folders, locks the log-book folder, loads settings
 * and lists, and then opens the journal. Destruction writes the journal mirror, the placements,
 * counters, list counts and graph settings back before it releases the lock. ProgramFolder,
 * LogBookFolder and WorkFolder are set in the first step and used by every later one, so the steps
 * must keep this order. Messages go through ShowMessageId by string number.
 */
#include "store/Dataunit.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <bit>

#include "platform/os/FreeSpace.h"
#include "platform/os/SingleInstance.h"
#include "profile_library/velm.h"
#include "resources/Strings.h"
#include "store/ListFiles.h"
#include "store/Velm.h"

// Set by the constructor; the destructor clears it only while it still points at that instance.
TVelmDataModule* VelmDataModule = nullptr;

namespace {

constexpr int kCaption = 1;               // "KELDORAN GRAPH 2"
constexpr int kNoSpace = 1830;            // "Unable to execute due to insufficient disk space"
constexpr int kNoUserEnvironment = 1930;  // "No user environment setting"

QString DefaultLogBookFolder(const QString& programFolder) {
  return programFolder + QStringLiteral("/LOG");
}

// Both are the Windows layout of a placement.
os::WindowPlacement FromVelm(const VelmWindowPlacement& v) {
  // bit_cast compiles only when both types have the same size; the bytes are copied as they are,
  // not field by field.
  return std::bit_cast<os::WindowPlacement>(v);
}

VelmWindowPlacement ToVelm(const os::WindowPlacement& p) {
  return std::bit_cast<VelmWindowPlacement>(p);
}

os::WindowPlacement ReadPlacement(const char* name) {
  // Zero-initialized, so if nothing is filled in, length stays 0, which the callers read as no
  // stored placement.
  VelmWindowPlacement v{};
  get_window_place(name, &v);
  return FromVelm(v);
}

}  // namespace

TVelmDataModule::TVelmDataModule(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("VelmDataModule"));
  // Defaults to this module's own RebuildFromCsv until another module installs its own.
  RebuildJournalFromCsv = [this] { RebuildFromCsv(); };
  LogDataSource.SetDataSet(&LogTable);
  TmpLogDataSource.SetDataSet(&TmpLogTable);
  VelmDataModule = this;
}

TVelmDataModule::~TVelmDataModule() {
  if (VelmDataModule == this) VelmDataModule = nullptr;
}

int TVelmDataModule::ShowMessageId(int textId, int captionId, os::MsgIcon icon,
                                   os::MsgButtons buttons) const {
  os::MessageRequest request;
  request.textId = textId;
  request.captionId = captionId;
  request.text = res::LoadStr(textId);
  request.caption = res::LoadStr(captionId);
  request.icon = icon;
  request.buttons = buttons;
  return os::Ui().MessageBox(request);
}

int TVelmDataModule::CheckProgramFolderSpace() const { return os::CheckFreeSpace(ProgramFolder); }

int TVelmDataModule::CheckLogBookFolderSpace() const { return os::CheckFreeSpace(LogBookFolder); }

bool TVelmDataModule::EnsureProgramFolderSpace() const {
  if (CheckProgramFolderSpace() != -1) return true;
  ShowMessageId(kNoSpace, kCaption, os::MsgIcon::Warning);
  return false;
}

int TVelmDataModule::VelmDataModuleCreate() {
  ReadSettingsFile();

  MainPlacement = ReadPlacement("Main");
  // Applied only when a placement was stored and the process entry set the hook.
  if (MainPlacement.length != 0 && ApplyMainPlacement) ApplyMainPlacement(MainPlacement);

  // Checked after ReadSettingsFile, so KELDORAN.INI is the only thing touched when creation ends
  // with exit code 1.
  if (CheckProgramFolderSpace() == -1) {
    ShowMessageId(kNoSpace, kCaption, os::MsgIcon::Warning);
    return 1;
  }

  CreateFolders();
  // Taken before any settings or journal are read, so a second program never opens the same
  // journal; the message has already been shown when this fails.
  if (!LockLogBookFolder()) return 1;
  ReportUnreadableStores();
  ReadSettings();
  return OpenJournalTable();
}

// Step 1: KELDORAN.INI, created or completed.
void TVelmDataModule::ReadSettingsFile() {
  // The current directory becomes the program folder; WORK and the default LOG folder sit under
  // it.
  ProgramFolder = QDir::currentPath();
  // Checked before the writes below, so a missing file gets the default log folder and serial port
  // 1.
  const bool present =
      QFileInfo::exists(os::WindowsFolder() + u'/' + QLatin1String(velmq::kIniName));
  velmq::SetProfPath("Config", "Top Dir", ProgramFolder);
  if (!present) {
    LogBookFolder = DefaultLogBookFolder(ProgramFolder);
    velmq::SetProfPath("Config", "Log Dir", LogBookFolder);
    SerialPort = 1;
    velmq::SetProfInt("Config", "Serial Port", SerialPort);
  } else {
    if (const auto logDir = velmq::GetProfPath("Config", "Log Dir")) {
      LogBookFolder = *logDir;
    } else {
      LogBookFolder = DefaultLogBookFolder(ProgramFolder);
      velmq::SetProfPath("Config", "Log Dir", LogBookFolder);
    }
    SerialPort = velmq::GetProfInt("Config", "Serial Port");
    // A stored serial port of 0 becomes 1 and is written back.
    if (SerialPort == 0) {
      SerialPort = 1;
      velmq::SetProfInt("Config", "Serial Port", SerialPort);
    }
  }
  WorkFolder = ProgramFolder + QStringLiteral("/WORK");
}

// Step 5: USERCONF, the log-book folder (falling back to LOG) and WORK.
void TVelmDataModule::CreateFolders() {
  QDir root(ProgramFolder);
  const QFileInfo uconf(root.filePath(QStringLiteral("USERCONF")));
  // When USERCONF can neither be found nor made, LOG and WORK are not tried either.
  if (!uconf.exists() && !root.mkdir(QStringLiteral("USERCONF"))) return;

  // A stored log-book folder that is not a directory falls back to LOG; only then is the INI
  // updated.
  if (!QFileInfo(LogBookFolder).isDir()) {
    LogBookFolder = DefaultLogBookFolder(ProgramFolder);
    const QFileInfo log(LogBookFolder);
    if (!log.exists() && !root.mkdir(QStringLiteral("LOG"))) return;
    velmq::SetProfPath("Config", "Log Dir", LogBookFolder);
  }

  if (!QFileInfo(WorkFolder).exists()) root.mkdir(QStringLiteral("WORK"));
}

// Step 6: settings and lists, in their stored order.
void TVelmDataModule::ReadSettings() {
  DepthUnitMode = velmq::GetUconfInt("Measure", "Mode");
  // Any mode other than 1 or 2 becomes 1 (metres and Celsius).
  if (DepthUnitMode != 1 && DepthUnitMode != 2) DepthUnitMode = 1;

  // The remainder keeps both counters to four digits, as in the "VELM%04d" names; for example,
  // 12345 becomes 2345. Serial starts at 1, so 0 becomes 1.
  Total = get_log_int("Count", "Total", 10) % 10000;
  Serial = get_log_int("Count", "Serial", 10) % 10000;
  if (Serial == 0) Serial = 1;

  DiverCount = velmq::GetUconfInt("Count", "Diver Lst");
  // Each count is read before its list, in stored order.
  ReadDiverList();
  PlaceCount = velmq::GetUconfInt("Count", "Loca Lst");
  ReadPlaceList();
  UserArticleCount = velmq::GetUconfInt("Count", "Userdef Lst");
  ReloadUserArticles();

  AlbumMode = velmq::GetUconfInt("Album", "Mode");
  if (AlbumMode == 0) AlbumMode = 2;

  // The key must be spelled exactly as SaveSettings spells it, so that the two read and write the
  // same entry.
  PressureUnit = velmq::GetUconfString("Measure", "Preaaure", 11).value_or(QString());
  CapacityUnit = velmq::GetUconfString("Measure", "Capacity", 11).value_or(QString());
  WeightUnit = velmq::GetUconfString("Measure", "Weight", 11).value_or(QString());

  ReadKeyedList("Weather", 13, kMaxWeatherEntries, WeatherCount, WeatherList);
  ReadKeyedList("Tank", 11, kMaxTankEntries, TankCount, TankList);

  Graph = LoadGraphConf();
  for (int i = 0; i < 8; ++i) GraphLines[static_cast<std::size_t>(i)] = LoadGraphLine(i);
}

void TVelmDataModule::ReadDiverList() {
  DiverList.clear();
  DefaultDiver.clear();
  DefaultBuddy.clear();
  const auto folder = velmq::UconfDir();
  if (!folder) {
    ShowMessageId(kNoUserEnvironment, kCaption, os::MsgIcon::Warning);
    return;
  }
  const QString divers = velmq::MakePathname(*folder, QStringLiteral("DIVER.LST"));
  lists::RecoverMoveFiles({divers, velmq::MakePathname(*folder, QStringLiteral("LOCA.LST"))},
                          velmq::MakePathname(*folder, QStringLiteral("REGIST.MOV")));
  DiverList = lists::ReadPlainList(divers);
  // Read with a 21-character buffer and cut to 20 characters.
  DefaultDiver = velmq::GetUconfString("Default", "Diver", 21).value_or(QString()).left(20);
  DefaultBuddy = velmq::GetUconfString("Default", "Buddy", 21).value_or(QString()).left(20);
}

void TVelmDataModule::ReadPlaceList() {
  PlaceList.clear();
  DefaultPlace.clear();
  const auto folder = velmq::UconfDir();
  if (!folder) {
    ShowMessageId(kNoUserEnvironment, kCaption, os::MsgIcon::Warning);
    return;
  }
  PlaceList = lists::ReadPlainList(velmq::MakePathname(*folder, QStringLiteral("LOCA.LST")));
  DefaultPlace = velmq::GetUconfString("Default", "Location", 21).value_or(QString()).left(20);
}

void TVelmDataModule::ReloadUserArticles() {
  ArticleNames.clear();
  ArticleFiles.clear();
  const auto folder = velmq::UconfDir();
  if (!folder) {
    ShowMessageId(kNoUserEnvironment, kCaption, os::MsgIcon::Warning);
    return;
  }
  lists::ReadUserDefList(velmq::MakePathname(*folder, QStringLiteral("USERDEF.LST")),
                         ArticleNames, ArticleFiles);
}

void TVelmDataModule::ReadKeyedList(const char* section, int bufferSize, int maxEntries,
                                    int& count, QStringList& list) {
  list.clear();
  // The stored count is not trusted beyond what the list can hold.
  count = std::clamp(velmq::GetUconfInt(section, "Count"), 0, maxEntries);
  // Entries are numbered from 1.
  for (int n = 1; n <= count; ++n) list << velmq::GetUconfIndexData(section, n, bufferSize);
}

void TVelmDataModule::SaveSettings() {
  velmq::SetProfPath("Config", "Log Dir", LogBookFolder);
  velmq::SetUconfString("Measure", "Preaaure", PressureUnit);
  velmq::SetUconfString("Measure", "Capacity", CapacityUnit);
  velmq::SetUconfString("Measure", "Weight", WeightUnit);
  velmq::SetUconfInt("Measure", "Mode", DepthUnitMode);
  velmq::SetProfInt("Config", "Serial Port", SerialPort);
}

void TVelmDataModule::VelmDataModuleDestroy() {
  if (TakeMainPlacement) MainPlacement = TakeMainPlacement();

  // Search results shown: the journal goes back to the log book first.
  if (SearchMode != 0) {
    // A failure to return from search mode is swallowed, so the mirror and settings below are
    // still written.
    try {
      ReturnToLogBook();
    } catch (const db::DbError&) {
      // The mirror is written from the log book all the same.
    }
  }
  WriteCsvFile();

  VelmWindowPlacement main = ToVelm(MainPlacement);
  VelmWindowPlacement graph = ToVelm(GraphPlacement);
  // A placement of length 0 is not written, which keeps the stored one.
  if (main.length != 0) set_window_place("Main", &main);
  if (graph.length != 0) set_window_place("Graph", &graph);

  set_log_int("Count", "Total", 10, Total);
  set_log_int("Count", "Serial", 10, Serial);
  velmq::SetUconfInt("Count", "Diver Lst", DiverCount);
  velmq::SetUconfInt("Count", "Loca Lst", PlaceCount);
  velmq::SetUconfInt("Count", "Userdef Lst", UserArticleCount);

  StoreGraphConf(Graph);

  const QString indexName = LogTable.IndexName();
  // An empty index name leaves the stored sort field as it was.
  if (!indexName.isEmpty()) velmq::SetUconfString("Default", "Sort Field", indexName);

  for (int i = 0; i < 8; ++i) StoreGraphLine(i, GraphLines[static_cast<std::size_t>(i)]);

  DiverList.clear();
  PlaceList.clear();
  ArticleNames.clear();
  ArticleFiles.clear();
  WeatherList.clear();
  TankList.clear();
  // Everything is written back: the log book is free for the next program.
  logBookLock_.reset();
}
