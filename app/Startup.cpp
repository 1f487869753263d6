/*
 * RunKeldoran starts the program behind a single-instance lock, then, inside one try block, builds
 * the splash, main window, data module, progress window and graph window as locals, wires them
 * together, runs the event loop and closes the data module. The result is 0 when another instance
 * holds the lock, 1 when the lock cannot be made or an exception escapes, the data module's
 * nonzero start code, or otherwise the event loop's code. The splash is released when the main
 * window first shows. Locals go in reverse order, so mainForm outlives the data module whose
 * placement callbacks capture it.
 */
#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <memory>

#include "app/Aboutunit.h"
#include "app/Application.h"
#include "app/Mainunit.h"
#include "app/Splashunit.h"
#include "graph/Graphunit.h"
#include "platform/os/ShutdownSignals.h"
#include "platform/os/SingleInstance.h"
#include "platform/os/UiServices.h"
#include "platform/os/WindowPlacement.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "watchlink/Dipeunit.h"

namespace {

constexpr int kCaption = 1;       // "KELDORAN GRAPH 2"
constexpr int kNoLockFile = 5081;  // "The lock file cannot be created"

// The guard could not be made (a Windows folder that cannot be written):
// that is no second instance, and the user must hear why nothing starts.
void ReportGuardFailure(const os::SingleInstance& guard) {
  os::MessageRequest r;
  r.textId = kNoLockFile;
  r.captionId = kCaption;
  // The lock file path, in native separators, and the guard's failure text follow the resource
  // text after a blank line.
  r.text = res::LoadStr(kNoLockFile) + QStringLiteral("\n\n%1: %2").arg(
                                           QDir::toNativeSeparators(guard.LockFilePath()),
                                           guard.FailureText());
  r.caption = res::LoadStr(kCaption);
  r.icon = os::MsgIcon::Warning;
  os::Ui().MessageBox(r);
}

}  // namespace

int RunKeldoran(QApplication& app, const StartOptions& options) {
  os::SingleInstance guard(QStringLiteral("KELDORANGRAPH"));
  switch (guard.Lock()) {
    case os::LockState::Held:
      break;
    case os::LockState::InUse:
      return 0;  // another Keldoran runs: leave without a word
    case os::LockState::Failed:
      ReportGuardFailure(guard);
      return 1;
  }

  QApplication::setApplicationName(QStringLiteral("KELDORAN"));
  QApplication::setWindowIcon(res::LoadIcon("KELDORAN_ICON"));

  int exitCode = 0;
  try {
    // Held by unique_ptr so the FirstShown handler can destroy it early with reset; otherwise it
    // goes at the end of the try block.
    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    // The event loop is not running yet, so the splash is painted and events are handled by hand
    // before the slow construction below.
    splash->repaint();
    app.processEvents();

    TMainForm mainForm;
    TVelmDataModule dataModule;
    dataModule.TakeMainPlacement = [&mainForm] { return os::TakePlacement(mainForm); };
    dataModule.ApplyMainPlacement = [&mainForm](const os::WindowPlacement& p) {
      os::ApplyPlacement(mainForm, p);
    };
    // A nonzero start result returns at once; the splash and main window are destroyed as the
    // block unwinds.
    exitCode = dataModule.VelmDataModuleCreate();
    if (exitCode != 0) return exitCode;
    TDipeForm dipeForm;
    DipeForm = &dipeForm;
    // Record operations report their progress in the same window.
    {
      // Shared by all three callbacks, so update and hide address the progress that show opened;
      // -1 marks that none is open.
      auto token = std::make_shared<int>(-1);
      dataModule.Progress.show = [&dipeForm, token](const QString& caption, int lineId, int bar) {
        *token = dipeForm.ShowProgress(caption, res::LoadStr(lineId), QString(), bar, QString());
      };
      dataModule.Progress.update = [&dipeForm, token](int lineId, int bar) {
        dipeForm.UpdateProgress(QString(), res::LoadStr(lineId), QString(), bar, QString(), *token);
      };
      dataModule.Progress.hide = [&dipeForm, token] {
        dipeForm.HideProgress(*token);
        *token = -1;
      };
    }
    TGraphForm graphForm;
    GraphForm = &graphForm;
    // Attached before show, so the graph window's link to the main window's commands exists from
    // the first frame.
    mainForm.AttachGraphForm(&graphForm);

    QObject::connect(&mainForm, &TMainForm::FirstShown, &mainForm, [&splash] { splash.reset(); });
    // A shutdown signal closes the main window, the same way the user's close does.
    os::InstallShutdownSignals([&mainForm] { mainForm.close(); });

    mainForm.show();
    if (options.onRunning) {
      // With a zero delay the callback runs once the event loop has started, after the window is
      // shown.
      QTimer::singleShot(0, &mainForm, [&] { options.onRunning(mainForm); });
    }
    exitCode = app.exec();

    // Reached only when the loop returns normally; an exception skips it.
    dataModule.VelmDataModuleDestroy();
  } catch (const std::exception& e) {
    // The start (or the orderly end) did not finish: that is a failure.
    ShowExceptionBox(QString::fromLocal8Bit(e.what()));
    exitCode = 1;
  }
  return exitCode;
}
