#pragma once
// Choosing the device behind each port name "COM1".."COM3": the serial
// devices the system reports, and storing a chosen device in KELDORAN.INI
// (section "Ports", key "COMn"), where the download looks it up.
#include <QString>
#include <QStringList>

namespace watch {

inline constexpr int kPortCount = 3;

// The system's serial devices by path ("/dev/ttyUSB0"), as the platform
// lists them (pseudo-terminals are not among them).
QStringList SystemSerialDevices();

// Stores `device` for port `portNumber` (1-3) unless the port leads there
// already, so an untouched port keeps following the platform's default.
// An empty device clears the choice (the default applies again). True when
// something was written.
bool StorePortDevice(int portNumber, const QString& device);

}  // namespace watch
