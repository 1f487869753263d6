#pragma once
// The row of layout pictures that the HTML and print dialogs offer: one
// panel a layout in a scroll box, those of the ticked parts shown, the
// chosen one sunken.
#include <span>
#include <vector>

class QEvent;
class QFrame;
class QObject;
class QScrollArea;
class QWidget;

namespace html {

// A scroll box at `geometry` holding a hidden panel for each of `codes`
// (in `panels`, same order); clicks on a panel or its picture go to
// `clickFilter`.
QScrollArea* MakeLayoutChoices(QWidget* dialog, std::span<const int> codes, std::span<QFrame*> panels,
                               QObject* clickFilter);

// Shows the panels of `offered` in a row (lower for several records) and
// hides the rest; the first offered code, 0 for none.
int ShowLayoutPanels(std::span<QFrame* const> panels, const std::vector<int>& offered, bool several);

// Sinks the shown panel of `code`; `code` when it is shown, else 0.
int MarkLayoutPanel(std::span<QFrame* const> panels, int code, const QWidget* dialog);

// The layout a mouse press on a panel or its picture chooses; 0 for any
// other event.
int ClickedLayout(const QObject* watched, const QEvent* event);

}  // namespace html
