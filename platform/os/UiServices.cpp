/*
 * Provides the program's message boxes, file and colour choosers, desktop opening and help. Ui()
 * returns the services installed by SetUi, or the Qt-backed QtUiServices when none are installed.
 * The UiServices versions of OpenFileNames and ShellOpenFile are built on the single-file dialog
 * and ShellOpen; QtUiServices replaces both with direct calls.
 */
#include "platform/os/UiServices.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace os {

QStringList UiServices::OpenFileNames(QWidget* owner, const QString& caption, const QString& folder,
                                      const QString& filter) {
  // Offers a one-file dialog, so the list holds zero or one names.
  const QString one = OpenFileName(owner, caption, folder, filter);
  return one.isEmpty() ? QStringList() : QStringList{one};
}

// 42 when ShellOpen succeeds, otherwise 2.
int UiServices::ShellOpenFile(const QString& path) { return ShellOpen(path) ? 42 : 2; }

namespace {

// Whether the desktop names a program for the file's type; true when it
// cannot be asked (the opening itself then tells).
bool DesktopHasProgramFor(const QString& path) {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  // Without xdg-mime the desktop cannot be asked.
  if (xdgMime.isEmpty()) return true;
  const QString type = QMimeDatabase().mimeTypeForFile(path).name();
  QProcess query;
  query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
  // Also true when xdg-mime fails to start or runs past five seconds.
  if (!query.waitForFinished(5000)) return true;
  // An empty answer means no default program for the type.
  return !query.readAllStandardOutput().trimmed().isEmpty();
}

class QtUiServices final : public UiServices {
 public:
  int MessageBox(const MessageRequest& r) override {
    QMessageBox box(r.owner);
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.icon) {
      case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
      case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
      case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
      case MsgIcon::None: break;
    }
    switch (r.buttons) {
      case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
      case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
      case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
      case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Any result other than Ok, Yes or No, such as closing the box, becomes IdCancel.
    switch (box.exec()) {
      case QMessageBox::Ok: return IdOk;
      case QMessageBox::Yes: return IdYes;
      case QMessageBox::No: return IdNo;
      default: return IdCancel;
    }
  }

  QString OpenFileName(QWidget* owner, const QString& caption, const QString& folder,
                       const QString& filter) override {
    return QFileDialog::getOpenFileName(owner, caption, folder, filter);
  }

  QString SaveFileName(QWidget* owner, const QString& caption, const QString& path,
                       const QString& filter) override {
    return QFileDialog::getSaveFileName(owner, caption, path, filter);
  }

  std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) override {
    const QColor c = QColorDialog::getColor(initial, owner);
    // A cancelled dialog yields an invalid colour, reported as no choice.
    if (!c.isValid()) return std::nullopt;
    return c;
  }

  bool ShellOpen(const QString& path) override {
    // A relative path is first resolved against the current folder.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  }

  QStringList OpenFileNames(QWidget* owner, const QString& caption, const QString& folder,
                            const QString& filter) override {
    return QFileDialog::getOpenFileNames(owner, caption, folder, filter);
  }

  int ShellOpenFile(const QString& path) override {
    // Checks run in order: existence (2), a program for the type (kNoAssociation), then the
    // opening itself (42 or 5).
    if (!QFileInfo::exists(path)) return 2;  // file not found
    if (!DesktopHasProgramFor(path)) return kNoAssociation;
    return ShellOpen(path) ? 42 : 5;
  }

  // A missing help file is ignored without a message.
  void ShowHelp(const QString& helpFile, int /*context*/) override {
    // The help is one document; there is no per-context viewer on this
    // platform, so every context opens it at its start.
    if (QFileInfo::exists(helpFile)) ShellOpen(helpFile);
  }

  int ShowModal(QDialog& dialog) override { return dialog.exec(); }
};

QtUiServices g_qt;
// Null means Ui() answers with the Qt services.
UiServices* g_current = nullptr;

}  // namespace

UiServices& Ui() { return g_current != nullptr ? *g_current : g_qt; }

// Passing nullptr returns to the Qt services; installed services must outlive their use through
// Ui().
void SetUi(UiServices* services) { g_current = services; }

}  // namespace os
