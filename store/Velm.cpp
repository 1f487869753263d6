/*
 * Converts between QString and the byte buffers of the profile library's C calls for KELDORAN.INI
 * and the user configuration. Paths go through os::PathToBytes and os::PathFromBytes, and other
 * texts through os::ToAnsi and os::FromAnsi. Read calls fill zero-initialised buffers and turn the
 * library's result code into std::nullopt or false. UserArticleDefaults builds on
 * GetUconfIndexData to read four slots at once.
 */
#include "store/Velm.h"

#include <optional>

#include "platform/os/Codec.h"
#include "profile_library/velm.h"

namespace velmq {
namespace {
// Size of the fixed buffers that path reads are written into.
constexpr int kPath = 260;

// qstrlen stops at the first zero byte, so the text ends there even when the buffer is larger.
QString FromBuffer(const char* buffer) { return os::FromAnsi(buffer, qstrlen(buffer)); }
// Paths cross in the system's file-name encoding, never as Windows-1252.
QString PathFromBuffer(const char* buffer) { return os::PathFromBytes(buffer, qstrlen(buffer)); }
}  // namespace

std::optional<QString> GetProfPath(const char* section, const char* key) {
  char buffer[kPath] = {};
  // A result of 0 means there is no path, and the buffer is then not read.
  if (get_prof_path(section, key, kIniName, kPath, buffer) == 0) return std::nullopt;
  return PathFromBuffer(buffer);
}

void SetProfPath(const char* section, const char* key, const QString& value) {
  set_prof_path(section, key, os::PathToBytes(value).constData(), kIniName);
}

int GetProfInt(const char* section, const char* key) {
  return get_prof_int(section, key, 10, kIniName);
}

void SetProfInt(const char* section, const char* key, int value) {
  set_prof_int(section, key, 10, value, kIniName);
}

std::optional<QString> GetUconfString(const char* section, const char* key, int size) {
  QByteArray buffer(size, '\0');
  // Only a result of exactly 1 counts as read.
  if (get_uconf_string(section, key, size, buffer.data()) != 1) return std::nullopt;
  return FromBuffer(buffer.constData());
}

bool SetUconfString(const char* section, const char* key, const QString& value) {
  return set_uconf_string(section, key, os::ToAnsi(value).constData()) == 1;
}

int GetUconfInt(const char* section, const char* key) { return get_uconf_int(section, key, 10); }

bool SetUconfInt(const char* section, const char* key, int value) {
  return set_uconf_int(section, key, 10, value) == 1;
}

QString GetUconfIndexData(const char* section, int index, int size) {
  QByteArray buffer(size, '\0');
  // The result code is not looked at. The buffer starts as all zeros, so the text is whatever the
  // library wrote up to its first zero byte.
  get_uconf_index_data(section, index, size, buffer.data());
  return FromBuffer(buffer.constData());
}

bool SetUconfIndexData(const char* section, int index, const QString& text) {
  return set_uconf_index_data(section, index, os::ToAnsi(text).constData()) == 1;
}

std::optional<QString> UconfDir() {
  char buffer[kPath] = {};
  if (path_uconf_dir(buffer) == 0) return std::nullopt;
  return PathFromBuffer(buffer);
}

QString MakePathname(const QString& folder, const QString& name) {
  char buffer[kPath] = {};
  make_pathname(os::PathToBytes(folder).constData(), os::PathToBytes(name).constData(), buffer);
  return PathFromBuffer(buffer);
}

std::array<UserArticleDefault, 4> UserArticleDefaults() {
  // "User Item" holds the article name, a comma and its content file's
  // name. The content field holds 20 characters; the reading buffer has
  // one more byte for the terminating zero, so a default of full length
  // arrives whole.
  constexpr int kItemSize = 260;
  constexpr int kEntrySize = 21;
  std::array<UserArticleDefault, 4> out;
  for (int n = 1; n <= 4; ++n) {
    // Slot n lands in out[n - 1].
    UserArticleDefault& d = out[static_cast<std::size_t>(n - 1)];
    const QString item = GetUconfIndexData("User Item", n, kItemSize);
    const qsizetype comma = item.indexOf(u',');
    // A comma at position 0, or none at all (-1), leaves the article empty; "Depth,depth.txt"
    // gives "Depth".
    if (comma > 0) d.article = item.left(comma);
    d.content = GetUconfIndexData("User Entry", n, kEntrySize);
  }
  return out;
}

}  // namespace velmq
