/*
 * Runs the built keldoran-tool with the given arguments in an environment without the display
 * variables and with KELDORAN_WINDIR set to the given folder. It collects the exit code, standard
 * output and standard error. A run that takes more than a minute is killed and returned with code
 * -1 and no output.
 */
#include "tests/tools/ToolProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace test {

ToolRun RunTool(const QStringList& args, const QString& windowsFolder) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  env.insert(QStringLiteral("KELDORAN_WINDIR"), windowsFolder);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(KELDORAN_BIN_DIR "/keldoran-tool"), args);
  ToolRun r;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  // A crash counts as an abnormal exit, so it gets -1 rather than whatever exit code Qt reports.
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace test
