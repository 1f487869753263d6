/*
 * Builds byte images of the predecessors' preference files in memory, and writes the Windows list
 * files into a folder. WriteWindowsPreferences passes each non-empty list through RecordList with
 * that file's record length. Zepgrph only returns its bytes and writes nothing.
 */
#include "tests/exchange/PreferenceFixtures.h"

#include <QDir>
#include <QFile>

#include "platform/os/Codec.h"

namespace fixtures {
namespace {

// A file that cannot be opened is passed over without notice, so a fixture folder can end up
// without that list.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

}  // namespace

QByteArray RecordList(const QStringList& texts, int recordLength) {
  QByteArray bytes;
  for (const QString& text : texts) {
    // With recordLength 13, "Camera" gives 6 bytes, 6 blanks and one zero byte. A longer text is
    // cut to 12 bytes.
    QByteArray record = os::ToAnsi(text).left(recordLength - 1);
    record.append(recordLength - 1 - record.size(), ' ');
    record.append('\0');
    bytes += record;
  }
  return bytes;
}

QByteArray Zepgrph(const QStringList& divers, const QStringList& places, bool withVersion, int lines) {
  // With the default 26 lines and the version line, the file has 2 + 1 + 20 lines and then three
  // setting lines of "0". leftJustified pads but does not cut, so a name longer than 20 stays
  // long.
  QList<QByteArray> out{"COM1", "4800"};
  if (withVersion) out << "2";
  for (int i = 0; i < 10; ++i) out << os::ToAnsi(divers.value(i)).leftJustified(20, ' ');
  for (int i = 0; i < 10; ++i) out << os::ToAnsi(places.value(i)).leftJustified(20, ' ');
  while (out.size() < lines) out << "0";
  QByteArray bytes;
  for (const QByteArray& line : out) bytes += line + "\r\n";
  return bytes;
}

void WriteWindowsPreferences(const QString& folder, const WindowsPreferences& p) {
  QDir().mkpath(folder);
  const QDir dir(folder);
  const auto put = [&](const char* name, const QStringList& texts, int length) {
    if (!texts.isEmpty()) Write(dir.filePath(QLatin1String(name)), RecordList(texts, length));
  };
  put("USERSET.LST", p.articles, 13);
  put("USERSEL.LST", p.common, 21);
  put("USERDRF.LST", p.defaults, 13);
  put("DIVER.LST", p.divers, 21);
  put("LOCA.LST", p.places, 21);
}

}  // namespace fixtures
