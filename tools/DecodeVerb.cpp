// keldoran-tool decode IMAGE PROFILE: a saved watch memory image into a
// profile file, as a download would write it.
#include <QFile>
#include <QSaveFile>

#include "platform/os/SaveFile.h"
#include "tools/ConsoleServices.h"
#include "tools/Verbs.h"
#include "watchlink/WatchData.h"

namespace tool {
namespace {

class BufferSink final : public watch::ProfileSink {
 public:
  // Each line is stored with a newline appended, and the write always reports success.
  bool WriteLine(std::string_view line) override {
    bytes.append(line.data(), static_cast<qsizetype>(line.size()));
    bytes.append('\n');
    return true;
  }
  QByteArray bytes;
};

int Decode(const Arguments& a) {
  const QString imagePath = a.positional[0];
  const QString profilePath = a.positional[1];
  QFile image(imagePath);
  if (!image.open(QIODevice::ReadOnly)) {
    return Fail(QStringLiteral("cannot read %1: %2").arg(imagePath, image.errorString()), kExitUsage);
  }
  // Reading one byte past kImageSize is enough to detect an oversized file without reading all of
  // it.
  const QByteArray memory = image.read(watch::kImageSize + 1);
  if (memory.size() > watch::kImageSize) {
    return Fail(QStringLiteral("%1 is no watch memory image: it is larger than %2 bytes")
                    .arg(imagePath)
                    .arg(watch::kImageSize),
                kExitFailed);
  }
  BufferSink sink;
  watch::WatchHeader header;
  // The decoder gets exactly the bytes read, which may be fewer than kImageSize.
  const int r = watch::DecodeImage(
      std::span(reinterpret_cast<const std::uint8_t*>(memory.constData()),
                static_cast<std::size_t>(memory.size())),
      sink, header);
  if (r != watch::kOk) {
    // The message depends on size: fewer bytes than one block means no header, otherwise the
    // refusal is reported as the unit code at offset 4 in two hex digits, for example 0x0a.
    return Fail(memory.size() < watch::kBlockSize
                    ? QStringLiteral("%1 is no watch memory image: it holds no header block (%2 bytes)")
                          .arg(imagePath)
                          .arg(memory.size())
                    : QStringLiteral("%1 is no watch memory image: unknown unit code 0x%2 in its header")
                          .arg(imagePath)
                          .arg(static_cast<std::uint8_t>(memory[4]), 2, 16, QChar(u'0')),
                kExitFailed);
  }
  // Written completely, then put in place: a failure leaves no cut file.
  QSaveFile out(profilePath);
  // Text mode writes each newline as the platform's line ending; a failed open, a short write or a
  // failed commit all end with the save file's error text.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text) || out.write(sink.bytes) != sink.bytes.size() ||
      !os::CommitComplete(out)) {
    return Fail(QStringLiteral("cannot write %1: %2").arg(profilePath, out.errorString()), kExitFailed);
  }
  char buffer[160];
  // The returned line's data and size are converted as Latin-1 while buffer is still in scope.
  const auto line = watch::FormatHeaderLine(header, buffer);
  console::Out(QStringLiteral("header: %1").arg(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()))));
  console::Out(QStringLiteral("profile: %1").arg(profilePath));
  return kExitDone;
}

}  // namespace

Verb DecodeVerb() {
  Verb v;
  v.name = QStringLiteral("decode");
  v.synopsis = QStringLiteral("decode IMAGE PROFILE");
  v.help = QStringLiteral(
      "Decodes a saved watch memory image into a profile file, as a download\n"
      "writes it. The profile file is written completely before it replaces\n"
      "anything.\n");
  // IMAGE and PROFILE are both required, read as positional[0] and positional[1].
  v.minPositional = v.maxPositional = 2;
  v.run = Decode;
  return v;
}

}  // namespace tool
