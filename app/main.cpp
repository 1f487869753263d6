#include "app/Application.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  // Wayland desktops match the window to its menu entry and icon by this id.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.keldoran.Keldoran"));
  return RunKeldoran(app);
}
