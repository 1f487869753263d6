// keldoran-tool receive [--logbook DIR] --port DEVICE: one download from the
// watch into the log book, through the receive dialog's Start steps.
#include <QFileInfo>
#include <exception>

#include "platform/db/DbError.h"
#include "platform/os/Clock.h"
#include "platform/os/SerialPort.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "tools/ConsoleServices.h"
#include "tools/LogBook.h"
#include "tools/Verbs.h"
#include "watchlink/ReceiveSteps.h"
#include "watchlink/WatchLink.h"

namespace tool {
namespace {

constexpr int kCompleted = 1526;   // "Data receiving completed"
constexpr int kReadFailed = 2010;  // "Data read failed"

// "COM1" to "COM3" name the configured ports; 0 for a device path.
int PortNumberOf(const QString& device) {
  // Compares case-insensitively, so "com2" gives 2, while "COM4" or "/dev/ttyUSB0" give 0.
  for (int n = 1; n <= 3; ++n) {
    if (device.compare(QStringLiteral("COM%1").arg(n), Qt::CaseInsensitive) == 0) return n;
  }
  return 0;
}

// Creates the default folder when needed, enters the program folder, takes the lock, opens the
// data module, downloads one dive, reports the outcome and closes the module. It then reads the
// journal again to print the stored record. Each failure returns at once with its exit code.
int Receive(const Arguments& a) {
  int exitCode = kExitDone;
  // A download may be the first use of the default folder, as a start of
  // the program through the launcher may be.
  if (!a.Has(QStringLiteral("--logbook")) && !MakeDefaultProgramFolder(exitCode)) return exitCode;
  if (!EnterProgramFolder(ProgramFolderOption(a), exitCode)) return exitCode;
  const QString device = a.Value(QStringLiteral("--port"));

  WritingSession session;
  // The session holds the lock and the console UI until Receive returns; messages the module
  // writes through that UI are checked with ui.Failed().
  if (!session.Lock(exitCode)) return exitCode;
  console::ConsoleUi& ui = session.Ui();

  try {
    TVelmDataModule dataModule;
    if (dataModule.VelmDataModuleCreate() != 0 || ui.Failed()) {
      return Fail(QStringLiteral("stopped before the download (see above)"), kExitFailed);
    }
    console::Out(QStringLiteral("log book: %1").arg(dataModule.LogBookFolder));

    const int named = PortNumberOf(device);
    const int portNumber = named != 0 ? named : dataModule.SerialPort;
    console::ConsoleProgress progress;
    // Captures device and progress by reference; both stay alive until ReceiveOneDive returns,
    // because they are locals of this block.
    const watch::DetailedDownload download = [&](int port, const QString& path, watch::WatchHeader& header,
                                                 QString& failure) {
      os::QtSerialPort serial;
      watch::WatchLink link(serial, os::SystemClock(), progress);
      if (named == 0) link.DeviceForPort = [&device](int) { return device; };
      const int result = link.ReceiveWatchData(port, path, header);
      // The link's failure text is copied out whatever the result, for the ReadFailed case below.
      failure = link.Failure;
      return result;
    };

    const watch::DownloadOutcome outcome =
        watch::ReceiveOneDive(dataModule, dataModule.LogBookFolder, portNumber, download);
    switch (outcome.kind) {
      case watch::DownloadOutcome::Kind::NoNumber:
        return Fail(QStringLiteral("no free record number"), kExitFailed);
      case watch::DownloadOutcome::Kind::ReadFailed:
        // The link's own failure text, if any, is printed before the summary, which gives the
        // numeric result and the device as the user wrote it.
        if (!outcome.failure.isEmpty()) console::Error(outcome.failure);
        return Fail(QStringLiteral("%1 (result %2 from %3); nothing was written")
                        .arg(res::LoadStr(kReadFailed))
                        .arg(outcome.downloadResult)
                        .arg(device),
                    kExitFailed);
      case watch::DownloadOutcome::Kind::RecordAdded:
        break;
    }
    // Unreadable values are reported on standard error but do not change the exit code.
    if (!outcome.received.unreadable.isEmpty()) {
      console::Error(watch::UnreadableValuesText(outcome.received.unreadable));
    }
    // As when the program ends: the journal CSV written again, the
    // numbering and the settings stored.
    dataModule.VelmDataModuleDestroy();
    // The record is already in LOG.DB here, so the message names its number rather than claiming
    // nothing was written.
    if (ui.Failed()) {
      return Fail(QStringLiteral("record %1 was added to LOG.DB, but the log book could not be "
                                 "completed (see above)")
                      .arg(outcome.number),
                  kExitFailed);
    }
    console::Out(QStringLiteral("%1: record %2, profile file %3")
                     .arg(res::LoadStr(kCompleted))
                     .arg(outcome.number)
                     .arg(QFileInfo(outcome.path).fileName()));
    // The record as the journal stored it (texts cut to their fields'
    // widths), as dump shows it.
    JournalRecord stored = outcome.received.record;
    // Reads the whole journal again after the module is closed and takes the row with the new
    // number. The received record stays as the fallback when no row matches.
    for (const JournalRecord& r : logbook::ReadJournal(dataModule.LogBookFolder)) {
      if (r.ID == outcome.number) stored = r;
    }
    console::Out(logbook::DumpLine(logbook::FieldNames()));
    console::Out(logbook::DumpLine(logbook::FieldTexts(stored)));
  } catch (const db::DbError& e) {
    return Fail(QStringLiteral("the journal refused the record: %1").arg(e.Message()), kExitFailed);
  } catch (const std::exception& e) {
    return Fail(QString::fromLocal8Bit(e.what()), kExitFailed);
  }
  return kExitDone;
}

}  // namespace

Verb ReceiveVerb() {
  Verb v;
  v.name = QStringLiteral("receive");
  v.synopsis = QStringLiteral("receive [--logbook DIR] --port DEVICE");
  v.help = QStringLiteral(
      "One download from the watch into the log book, as the receive dialog's\n"
      "Start does; then the journal's logtable.csv is written again.\n"
      "\n"
      "  DIR      the program folder Keldoran runs in (its log book is the folder\n"
      "           KELDORAN.INI names in Log Dir, else DIR/LOG); without --logbook\n"
      "           the one the launcher keldoran uses, $XDG_DATA_HOME/keldoran, by\n"
      "           default ~/.local/share/keldoran, created when missing\n"
      "  DEVICE   a serial device or pseudo-terminal, or COM1 to COM3 as set in\n"
      "           KELDORAN.INI [Ports]\n");
  v.required = {QStringLiteral("--port")};
  v.optional = {QStringLiteral("--logbook")};
  v.run = Receive;
  return v;
}

}  // namespace tool
