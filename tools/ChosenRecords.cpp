/*
 * Opens the log book for the verbs that write records out, then copies the chosen journal records
 * into the selection table. OpenedLogBook enters the program folder, locks the writing session and
 * creates the data module; CopyChosenRecords works on that module, so it belongs after Ok() is
 * true.
 */
#include "tools/ChosenRecords.h"

#include <algorithm>
#include <map>

#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/JournalRecords.h"
#include "tools/ToolCommand.h"

namespace tool {

namespace {
constexpr int kNoRecord = 1861;  // "No journal record found"
constexpr int kTooMany = 1870;   // "Exceed executable diving records"
constexpr int kMaxSelection = 8;
}  // namespace

OpenedLogBook::OpenedLogBook(const QString& programFolder, int& exitCode) {
  if (!EnterProgramFolder(programFolder, exitCode)) return;
  if (!session_.Lock(exitCode)) return;
  auto dm = std::make_unique<TVelmDataModule>();
  // A non-zero result and a failure recorded by the session's UI during creation both leave dm_
  // empty, so Ok() is false.
  if (dm->VelmDataModuleCreate() != 0 || session_.Ui().Failed()) {
    exitCode = Fail(QStringLiteral("the log book could not be opened (see above)"), kExitFailed);
    return;
  }
  dm_ = std::move(dm);
}

// Resetting in the body releases the data module while session_ is still alive.
OpenedLogBook::~OpenedLogBook() { dm_.reset(); }

bool CopyChosenRecords(TVelmDataModule& dm, const std::vector<int>& ids, int& exitCode) {
  // Failure is set first so every early return below leaves kExitFailed.
  exitCode = kExitFailed;
  if (!dm.EnsureProgramFolderSpace()) return false;
  if (static_cast<int>(ids.size()) > kMaxSelection) {
    Fail(res::LoadStr(kTooMany), kExitFailed);
    return false;
  }
  const journal::FieldMap logFields(dm.LogTable);
  std::map<int, JournalRecord> found;
  // One pass over the journal keeps only the wanted IDs; the order of ids is restored when they
  // are appended.
  for (dm.LogTable.First(); !dm.LogTable.Eof(); dm.LogTable.Next()) {
    const JournalRecord r = logFields.Read(dm.LogTable);
    if (std::find(ids.begin(), ids.end(), r.ID) != ids.end()) found[r.ID] = r;
  }
  for (const int id : ids) {
    if (!found.count(id)) {
      Fail(QStringLiteral("%1: %2").arg(res::LoadStr(kNoRecord)).arg(id), kExitFailed);
      return false;
    }
  }
  dm.PrepareTmpLogTable();
  dm.TmpLogTable.EmptyTable();
  dm.TmpLogTable.Open();
  // Appended in the order of ids; an ID given twice is appended twice.
  for (const int id : ids) journal::AppendRecord(dm.TmpLogTable, found[id]);
  exitCode = kExitDone;
  return true;
}

}  // namespace tool
