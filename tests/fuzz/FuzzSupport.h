#pragma once
// Shared by the libFuzzer targets that read files: the input is written to
// a file in a private folder in memory (/dev/shm), because the readers
// under test take paths.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QString Folder() {
  static QTemporaryDir dir(QStringLiteral("/dev/shm/keldoran-fuzz-XXXXXX"));
  return dir.path();
}

// `name` in the private folder, holding exactly the input.
inline QString InputFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const QString path = QDir(Folder()).filePath(QLatin1String(name));
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  return path;
}

}  // namespace fuzz
