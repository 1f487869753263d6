// The main window's UDDF commands: the selected records or the whole
// journal written to a UDDF file, and a UDDF file's dives added to the
// journal.
#include <QDir>

#include "app/Mainunit.h"
#include "exchange/UddfReader.h"
#include "exchange/UddfWriter.h"
#include "exchange/Uddfexpunit.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"

namespace {

constexpr int kNoRecord = 1861;        // "No journal record found"
constexpr int kCantExecute = 2020;     // "Can't execute"
constexpr int kExportCaption = 5613;   // "Export to UDDF"
constexpr int kImportCaption = 5614;   // "Import from UDDF"
constexpr int kFilter = 5602;
constexpr int kExported = 5608;        // "UDDF export completed: %1 dive(s) written to %2."
constexpr int kImported = 5609;        // "UDDF import completed: %1 dive(s) added."
constexpr int kSkipped = 5610;         // "Skipped, no date: %1"
constexpr int kWriteFailed = 5611;     // "The UDDF file %1 could not be written: %2"

// Shows text that is already composed, with its arguments filled in, so only the caption is loaded
// by id and no text id is set.
void Tell(QWidget* owner, const QString& text, int captionId, os::MsgIcon icon) {
  os::MessageRequest m;
  m.owner = owner;
  m.text = text;
  m.captionId = captionId;
  m.caption = res::LoadStr(captionId);
  m.icon = icon;
  os::Ui().MessageBox(m);
}

// Adds one line listing the skipped items, comma separated; an empty list returns the text
// unchanged. For example, skipped {"A", "B"} adds a newline and the kSkipped text with %1 replaced
// by "A, B".
QString WithSkipped(QString text, const QStringList& skipped) {
  if (!skipped.isEmpty()) text += u'\n' + res::LoadStr(kSkipped).arg(skipped.join(QStringLiteral(", ")));
  return text;
}

}  // namespace

// The selection is read before the export dialog opens, so it is the grid's selection at the
// moment of the click. The dialog's choice decides between the whole journal and those bookmarks.
// Cancelling either dialog returns before anything is written. A failed write reports the path and
// the writer's error. A successful one reports the dive count, the path and any skipped records.
// The pressure, capacity and weight units are passed to the writer in that order.
void TMainForm::UddfExportClick() {
  if (VelmDataModule == nullptr || !VelmDataModule->EnsureProgramFolderSpace()) return;
  TVelmDataModule& dm = *VelmDataModule;
  db::Table& log = dm.LogTable;
  if (!log.Active() || log.RecordCount() == 0) {
    dm.ShowMessageId(kNoRecord, 1, os::MsgIcon::Warning);
    return;
  }
  const std::vector<db::Bookmark> selected = SelectedRecords();
  bool all = false;
  {
    TUddfExportForm form(this);
    if (os::ShowModal(form) != QDialog::Accepted) return;
    all = form.AllJournals();
  }
  const QString path = os::Ui().SaveFileName(this, res::LoadStr(kExportCaption),
                                             QDir(dm.ProgramFolder).filePath(QStringLiteral("Dives.uddf")),
                                             res::LoadStr(kFilter));
  if (path.isEmpty()) return;
  const std::vector<JournalRecord> records = all ? uddf::AllRecords(log) : uddf::RecordsAt(log, selected);
  const uddf::ExportResult r =
      uddf::ExportUddfFile(path, records, dm.LogBookFolder, {dm.PressureUnit, dm.CapacityUnit, dm.WeightUnit});
  if (!r.Ok()) {
    Tell(this, res::LoadStr(kWriteFailed).arg(QDir::toNativeSeparators(path), r.error), kExportCaption,
         os::MsgIcon::Warning);
    return;
  }
  Tell(this, WithSkipped(res::LoadStr(kExported).arg(r.dives).arg(QDir::toNativeSeparators(path)), r.skipped),
       kExportCaption, os::MsgIcon::Information);
}

// Refused in search mode, where LogTable has been pointed at the search result table, and when the
// journal is closed.
void TMainForm::UddfImportClick() {
  if (VelmDataModule == nullptr || !VelmDataModule->EnsureProgramFolderSpace()) return;
  TVelmDataModule& dm = *VelmDataModule;
  if (dm.SearchMode != 0 || !dm.LogTable.Active()) {
    dm.ShowMessageId(kCantExecute, kImportCaption, os::MsgIcon::Warning);
    return;
  }
  const QString path =
      os::Ui().OpenFileName(this, res::LoadStr(kImportCaption), dm.ProgramFolder, res::LoadStr(kFilter));
  if (path.isEmpty()) return;
  const uddf::ImportResult r = uddf::ImportUddfFile(dm, path);
  // The count and display refresh even when the import reports an error, because the result can
  // still list dives that were added.
  RefreshRecordCount();
  RefreshDisplay();
  QString text = res::LoadStr(kImported).arg(r.added.size());
  // On failure the error comes first, and the "added" line follows only when some dives were
  // added. For example, an error with 3 dives added gives the error, then the completed line with
  // 3, under a warning icon.
  if (!r.Ok()) text = r.error + (r.added.empty() ? QString() : u'\n' + text);
  Tell(this, WithSkipped(text, r.skipped), kImportCaption, r.Ok() ? os::MsgIcon::Information : os::MsgIcon::Warning);
}
