#include "tests/support/ScriptedUi.h"

#include <QDialog>

namespace test {

ScriptedUi::ScriptedUi() { os::SetUi(this); }

ScriptedUi::~ScriptedUi() { os::SetUi(nullptr); }

std::vector<int> ScriptedUi::MessageIds() const {
  std::vector<int> ids;
  for (const auto& m : messages_) ids.push_back(m.textId);
  return ids;
}

// The request is recorded before any answer is chosen, so MessageIds lists every box, including
// those answered from the queue. A queued answer is returned whatever the box's buttons are.
int ScriptedUi::MessageBox(const os::MessageRequest& request) {
  messages_.push_back(request);
  if (!answers_.empty()) {
    const int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  // Only YesNo and YesNoCancel boxes get IdYes. Every other button set gets IdOk.
  return request.buttons == os::MsgButtons::YesNo || request.buttons == os::MsgButtons::YesNoCancel
             ? os::IdYes
             : os::IdOk;
}

// OpenFileName and SaveFileName draw from the one fileNames_ queue, so names must be queued in the
// order the dialogs open. An empty queue gives an empty QString.
static QString Next(std::deque<QString>& q) {
  if (q.empty()) return {};
  QString s = q.front();
  q.pop_front();
  return s;
}

QString ScriptedUi::OpenFileName(QWidget*, const QString&, const QString&, const QString&) {
  return Next(fileNames_);
}

// Filter and path are stored before a name is taken, so LastFilter and LastPath reflect this call
// even when the queue is empty.
QString ScriptedUi::SaveFileName(QWidget*, const QString&, const QString& path, const QString& filter) {
  lastFilter_ = filter;
  lastPath_ = path;
  return Next(fileNames_);
}

// An empty queue and a queued std::nullopt give the caller the same result.
std::optional<QColor> ScriptedUi::ChooseColor(QWidget*, const QColor&) {
  if (colors_.empty()) return std::nullopt;
  auto c = colors_.front();
  colors_.pop_front();
  return c;
}

bool ScriptedUi::ShellOpen(const QString& path) {
  opened_.push_back(path);
  return shellOpens_;
}

void ScriptedUi::ShowHelp(const QString&, int context) { help_.push_back(context); }

// Every call is counted, including dialogs rejected because no handler is set. setResult writes
// the handler's value into the dialog, so code that later reads dialog.result() sees it.
int ScriptedUi::ShowModal(QDialog& dialog) {
  ++modalCount_;
  if (!modal_) return QDialog::Rejected;
  const int result = modal_(dialog);
  dialog.setResult(result);
  return result;
}

}  // namespace test

namespace test {

// Shares lastFilter_ with SaveFileName, so LastFilter reports whichever file dialog ran last.
QStringList ScriptedUi::OpenFileNames(QWidget*, const QString&, const QString&, const QString& filter) {
  lastFilter_ = filter;
  if (fileLists_.empty()) return {};
  QStringList names = fileLists_.front();
  fileLists_.pop_front();
  return names;
}

// Records the path in the same opened_ list as ShellOpen, so ShellOpened shows both kinds of call.
int ScriptedUi::ShellOpenFile(const QString& path) {
  opened_.push_back(path);
  if (shellResults_.empty()) return 42;
  const int result = shellResults_.front();
  shellResults_.pop_front();
  return result;
}

}  // namespace test
