/*
 * Turns a help file name and context number into a compiled-in page and shows it in one browser
 * window kept for the process.
 */
#include "platform/os/HelpWindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace os {

QString HelpPage(const QString& helpFile, int context) {
  // "Main.HLP" with context 7 gives ":/main/help/7.html".
  const QString base = QFileInfo(helpFile).completeBaseName().toLower();
  const QString page = QStringLiteral(":/%1/help/%2.html")
                           .arg(base, context == 0 ? QStringLiteral("index") : QString::number(context));
  return QFileInfo::exists(page) ? page : QString();
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  browser_->setOpenLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(560, 520);
  // Keeps the title in step with pages reached by following links.
  connect(browser_, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle(browser_->documentTitle()); });
}

void HelpWindow::ShowContext(const QString& helpFile, int context) {
  QString page = HelpPage(helpFile, context);
  // Falls back to the contents page, and when that is missing too, to a plain notice.
  if (page.isEmpty()) page = HelpPage(helpFile, 0);
  if (page.isEmpty()) {
    browser_->setPlainText(QStringLiteral("No help is installed."));
  } else {
    // Prefixing "qrc" turns ":/main/..." into a qrc: URL.
    browser_->setSource(QUrl(QStringLiteral("qrc") + page));
  }
  // Also sets the title when no sourceChanged arrives, as after setPlainText.
  setWindowTitle(browser_->documentTitle());
  show();
  raise();
  activateWindow();
}

HelpWindow& TheHelpWindow() {
  static HelpWindow* window = new HelpWindow;  // lives until the process ends
  return *window;
}

}  // namespace os
