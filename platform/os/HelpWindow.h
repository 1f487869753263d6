#pragma once
// The help window: the program's help pages, one per help context number,
// shown in a browser window that stays open beside the program. A help
// file name "NAME.hlp" stands for the pages compiled in under
// ":/NAME/help/": "<context>.html" for a context, "index.html" for the
// contents (context 0).
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace os {

// The page of `context` in `helpFile`'s pages; empty when there is none.
QString HelpPage(const QString& helpFile, int context);

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  // Shows the page of `context`, or the contents when it has none.
  void ShowContext(const QString& helpFile, int context);
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

// The one help window of the process, created at the first use.
HelpWindow& TheHelpWindow();

}  // namespace os
