// keldoran-tool port [N [DEVICE]]: the serial port of the watch's
// communication unit and the device behind each port name, shown or set as
// the environment dialog does.
#include "store/Velm.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"
#include "watchlink/PortChoice.h"
#include "watchlink/WatchLink.h"

namespace tool {
namespace {

// Shows only when no N is given; with N it checks N against watch::kPortCount, stores DEVICE for
// that port if one follows, and writes N as "Config"/"Serial Port" first, so the listing below
// already shows the new choice.
int Port(const Arguments& a) {
  if (!a.positional.isEmpty()) {
    bool ok = false;
    const int port = a.positional[0].toInt(&ok);
    if (!ok || port < 1 || port > watch::kPortCount) {
      return Fail(QStringLiteral("%1 is no port number: give 1, 2 or 3").arg(a.positional[0]), kExitUsage);
    }
    // Only a given DEVICE replaces the device behind COMN; N alone keeps the device already stored
    // for it.
    if (a.positional.size() > 1) watch::StorePortDevice(port, a.positional[1]);
    velmq::SetProfInt("Config", "Serial Port", port);
  }
  int inUse = velmq::GetProfInt("Config", "Serial Port");
  // A stored value outside 1 to kPortCount is shown with COM1 as the port in use, so a value of 0
  // or 7 puts the * on COM1.
  if (inUse < 1 || inUse > watch::kPortCount) inUse = 1;
  for (int n = 1; n <= watch::kPortCount; ++n) {
    console::Out(QStringLiteral("%1 COM%2 %3").arg(QChar(n == inUse ? u'*' : u' ')).arg(n).arg(watch::WatchPortDevice(n)));
  }
  // An empty list prints "serial devices found: none"; otherwise the names are joined by spaces.
  const QStringList found = watch::SystemSerialDevices();
  console::Out(QStringLiteral("serial devices found: %1")
                   .arg(found.isEmpty() ? QStringLiteral("none") : found.join(u' ')));
  return kExitDone;
}

}  // namespace

Verb PortVerb() {
  Verb v;
  v.name = QStringLiteral("port");
  v.synopsis = QStringLiteral("port [N [DEVICE]]");
  v.help = QStringLiteral(
      "Shows the serial port the download uses (marked *) and the device\n"
      "behind each of COM1, COM2 and COM3, then the serial devices the system\n"
      "reports. N (1-3) makes COMN the port in use; DEVICE (a path such as\n"
      "/dev/ttyUSB0) puts that device behind it. The settings are those of\n"
      "the environment dialog, kept in KELDORAN.INI.\n");
  // Allows both N and DEVICE; a third word is refused by Parse before Port runs.
  v.maxPositional = 2;
  v.run = Port;
  return v;
}

}  // namespace tool
