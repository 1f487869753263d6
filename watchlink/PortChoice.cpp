/*
 * Lists the system's serial devices and stores a chosen device for a port under the "Ports"
 * section, skipping the write when the port already leads there.
 */
#include "watchlink/PortChoice.h"

#include <QSerialPortInfo>

#include "store/Velm.h"
#include "watchlink/WatchLink.h"

namespace watch {

QStringList SystemSerialDevices() {
  QStringList devices;
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) devices << port.systemLocation();
  return devices;
}

bool StorePortDevice(int portNumber, const QString& device) {
  if (portNumber < 1 || portNumber > kPortCount) return false;
  const QString trimmed = device.trimmed();
  const QByteArray key = QStringLiteral("COM%1").arg(portNumber).toLatin1();
  const bool stored = velmq::GetProfPath("Ports", key.constData()).has_value();
  // Empty clears only an existing key; otherwise a match with WatchPortDevice writes nothing, so
  // "/dev/ttyS0" for port 1 on Linux without a key keeps the default.
  if (trimmed.isEmpty() ? !stored : trimmed == WatchPortDevice(portNumber)) return false;
  velmq::SetProfPath("Ports", key.constData(), trimmed);
  return true;
}

}  // namespace watch
