#pragma once
// keldoran-tool run as a script runs it: a process with no display, Qt
// told nothing, the Windows folder given.
#include <QString>
#include <QStringList>

namespace test {

struct ToolRun {
  int code = -1;  // -1: it crashed or did not end within a minute
  QString out;
  QString err;
};

ToolRun RunTool(const QStringList& args, const QString& windowsFolder);

}  // namespace test
