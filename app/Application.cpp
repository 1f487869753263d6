/*
 * Routes every event through NotifyGuarded, which catches any exception, shows it in an error box
 * under the application's title and reports the event as not handled.
 */
#include "app/Application.h"

#include <exception>

#include "platform/os/UiServices.h"
#include "resources/Strings.h"

namespace {

constexpr int kCaption = 1;        // "KELDORAN GRAPH 2"
constexpr int kUnexpected = 5006;  // "An unexpected error occurred."

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  return NotifyGuarded([&] { return QApplication::notify(receiver, event); });
}

bool NotifyGuarded(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& e) {
    // A standard exception shows its own text, read as local 8-bit; any other exception gets the
    // fixed resource message.
    ShowExceptionBox(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowExceptionBox(res::LoadStr(kUnexpected));
  }
  // Reached only after an exception, so the event counts as not handled.
  return false;
}

void ShowExceptionBox(const QString& text) {
  os::MessageRequest r;
  r.captionId = kCaption;
  r.caption = res::LoadStr(kCaption);
  r.text = text;
  r.icon = os::MsgIcon::Error;
  os::Ui().MessageBox(r);
}
