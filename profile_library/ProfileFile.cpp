/*
 * Keeps a profile file as a vector of its lines, read once by the constructor, and edits that
 * vector in place, so comments, blank lines and unknown entries survive a rewrite. Get, Set and
 * the Remove methods locate text through FindSection, which yields the span from a section's
 * header to the next header, and FindKey, which scans that span for the first line whose part
 * before '=' matches the key. EncodeValue adds quotes when DecodeValue would otherwise strip
 * blanks or quotes from a value. Save writes every line with CRLF endings to a sibling ".new" file
 * and renames it over the original, and refuses when the constructor found the file unreadable.
 * ToHex and FromHex convert raw bytes to upper-case hex text and back.
 */
#include "profile_library/ProfileFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace velm {
namespace {

// 16 shifted left by 20 is 16 777 216 bytes.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;  // a larger file is not ours

std::string_view Trim(std::string_view s) {
  // Only space, tab, CR and LF count as blanks; other whitespace such as form feed is kept.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Compares after trimming, byte by byte, ignoring ASCII case through std::tolower, e.g. " Log Dir"
// matches "log dir".
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    // The bytes are cast to unsigned char first because passing a negative char to tolower is
    // undefined.
    if (x != y && std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// The section name of a "[name]" line, or nothing for other lines.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text after the first ']' is ignored, so "[Config] ;x" names "Config"; "[]" gives an empty
  // name; "[abc" has no ']' and is no header. Blanks inside the brackets are dropped later by
  // SameName.
  return line.substr(1, close - 1);
}

std::string EncodeValue(std::string_view value) {
  // A line break cannot live in a profile value: keep the first line.
  value = value.substr(0, value.find_first_of("\r\n"));
  // Quotes are added only when decoding would change the value: DecodeValue trims leading and
  // trailing blanks and strips one pair of matching quotes. E.g. " x" is written as "\" x\"", and
  // "\"y\"" as "\"\"y\"\"", which decodes back to "\"y\"".
  const bool needsQuotes =
      !value.empty() && (value.front() == ' ' || value.back() == ' ' || value.front() == '\t' ||
                         value.back() == '\t' ||
                         ((value.front() == '"' || value.front() == '\'') && value.size() >= 2 &&
                          value.back() == value.front()));
  if (needsQuotes) return "\"" + std::string(value) + "\"";
  return std::string(value);
}

std::string DecodeValue(std::string_view raw) {
  raw = Trim(raw);
  // Only one pair of matching quotes is removed; a lone quote or a mismatched pair such as 'a" is
  // kept as written.
  if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
    raw = raw.substr(1, raw.size() - 2);
  }
  return std::string(raw);
}

}  // namespace

// readable_ starts true, so a missing file counts as readable and Save can create it; every later
// early return leaves it false.
ProfileFile::ProfileFile(std::filesystem::path path) : path_(std::move(path)) {
  std::error_code ec;
  const auto status = std::filesystem::status(path_, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;  // a new file
  // Anything else that is not a plain, readable file of a sensible size is
  // left alone (a FIFO would not even let an open return).
  readable_ = false;
  if (ec || status.type() != std::filesystem::file_type::regular) return;
  const auto size = std::filesystem::file_size(path_, ec);
  if (ec || size > kMaxFileSize) return;
  // Binary mode keeps the CR bytes, which the loop strips, so LF and CRLF files read the same.
  std::ifstream in(path_, std::ios::binary);
  if (!in.is_open()) return;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
  }
  // A hard read error discards everything read, leaving no lines and readable_ false; reaching end
  // of file is not an error.
  if (in.bad()) {
    lines_.clear();
    return;
  }
  readable_ = true;
}

// Only the first header with a matching name counts; a later section with the same name is never
// found. The range runs to the next header or the end of the file, blank and comment lines
// included.
std::optional<ProfileFile::Range> ProfileFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionOf(lines_[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !SectionOf(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> ProfileFile::FindKey(const Range& range, std::string_view key) const {
  // Lines without '=' are skipped, and the key part is compared trimmed and without case, so " Key
  // =v" matches "key".
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const std::string_view line = lines_[i];
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (SameName(line.substr(0, eq), key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto at = FindKey(*range, key);
  if (!at) return std::nullopt;
  const std::string_view line = lines_[*at];
  // The value is everything after the first '=', so "a=b=c" reads as "b=c".
  return DecodeValue(line.substr(line.find('=') + 1));
}

void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // The key is written trimmed but spelled as given, so replacing an existing line also replaces
  // its spelling.
  std::string entry = std::string(Trim(key)) + "=" + EncodeValue(value);
  auto range = FindSection(section);
  if (!range) {
    // A missing section is appended at the end of the file, its name trimmed.
    lines_.push_back("[" + std::string(Trim(section)) + "]");
    lines_.push_back(std::move(entry));
    return;
  }
  if (const auto at = FindKey(*range, key)) {
    lines_[*at] = std::move(entry);
    return;
  }
  // After the section's last non-blank line.
  std::size_t pos = range->end;
  while (pos > range->header + 1 && Trim(lines_[pos - 1]).empty()) --pos;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(entry));
}

void ProfileFile::RemoveKey(std::string_view section, std::string_view key) {
  const auto range = FindSection(section);
  if (!range) return;
  // Only the first matching line is removed; a duplicate further down then becomes the one Get
  // finds.
  if (const auto at = FindKey(*range, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
  }
}

void ProfileFile::RemoveSection(std::string_view section) {
  // Loops because FindSection returns only the first match; each pass erases one header and its
  // lines until no section of that name is left.
  while (const auto range = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  }
}

bool ProfileFile::Save() const {
  // An unreadable file is never overwritten, since its content never reached lines_.
  if (!readable_) return false;
  std::error_code ec;
  // A missing parent folder fails here and is not created; Write in velm.cpp creates the Windows
  // folder before saving.
  if (path_.has_parent_path() && !std::filesystem::is_directory(path_.parent_path(), ec)) {
    return false;
  }
  // E.g. "GRAPH.INI" is first written as "GRAPH.INI.new" in the same folder, so the rename stays
  // within one file system.
  const std::filesystem::path temp = path_.string() + ".new";
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    // The new file gets the permissions of the one it replaces.
    struct stat old {};
    // If the old file cannot be stat'ed, e.g. because it does not exist yet, the new one keeps the
    // mode fopen gave it; otherwise its permission bits, masked with 07777, are copied. A failed
    // fchmod counts as a failed write.
    bool ok = ::stat(path_.c_str(), &old) != 0 || ::fchmod(fileno(f), old.st_mode & 07777) == 0;
    for (const std::string& line : lines_) {
      // Each line gets CRLF; once ok is false, the && skips every further write.
      ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size() &&
           std::fwrite("\r\n", 1, 2, f) == 2;
    }
    // fsync puts the data on disk before the rename makes it the profile file.
    ok = ok && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    // fclose runs even after an earlier failure, so the handle is always released; it comes before
    // && ok so that short-circuiting cannot skip it.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // rename replaces an existing target; on failure the temporary file is removed and the old file
  // stays as it was.
  std::filesystem::rename(temp, path_, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// Each byte becomes two upper-case digits, high nibble first, e.g. the bytes 0x1F 0xA0 give
// "1FA0".
std::string ToHex(const void* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  return out;
}

bool FromHex(std::string_view hex, void* data, std::size_t size) {
  // The text must hold exactly two digits per byte, e.g. "ab" for a size of 2 fails.
  if (hex.size() != size * 2) return false;
  auto* bytes = static_cast<unsigned char*>(data);
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < size; ++i) {
    const int hi = digit(hex[2 * i]);
    const int lo = digit(hex[2 * i + 1]);
    // Digits A-F are accepted in either case, and any other character fails; bytes written before
    // the bad digit stay in the buffer.
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

}  // namespace velm
