// The profile library's operations. Every store is a profile file (see
// ProfileFile.h); binary records are kept as hex text so that they come back
// byte for byte, and a damaged record reads as absent.
#include "profile_library/velm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "profile_library/ProfileFile.h"

namespace fs = std::filesystem;
using velm::FromHex;
using velm::ProfileFile;
using velm::ToHex;

namespace {

// Buffer size for paths handed to callers; make_pathname and path_uconf_dir assume the caller's
// buffer holds this many bytes.
constexpr int kPathSize = 260;

// A null C string is read as empty, so a null key or value becomes "".
std::string Str(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

// Copies `value` into a caller's buffer of `size` bytes, always terminated.
int CopyOut(const std::string& value, int size, char* out) {
  // Returns the number of characters copied, e.g. "abcdef" into size 4 copies "abc" plus the
  // terminator and returns 3. A null buffer, or a size of zero or less, copies nothing and returns
  // 0.
  if (out == nullptr || size <= 0) return 0;
  const auto n = std::min<std::size_t>(value.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(out, value.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

int ToInt(const std::optional<std::string>& text, int radix) {
  if (!text) return 0;
  char* end = nullptr;
  // An unsupported radix falls back to 10. strtol stops at the first character that is not a
  // digit, so "12ab" reads as 12 in radix 10, and a missing or non-numeric value as 0.
  const long v = std::strtol(text->c_str(), &end, radix > 1 && radix <= 36 ? radix : 10);
  // Values outside the 32-bit range give 0 rather than a truncated number.
  if (v > INT32_MAX || v < INT32_MIN) return 0;
  return static_cast<int>(v);
}

// Picks the folder for profile names without a folder: the program's own environment variable
// first, then a subfolder of XDG_CONFIG_HOME, then one under HOME's .config, and the current
// folder when HOME is unset. Empty variables are skipped, except HOME.
fs::path WindowsFolder() {
  fs::path folder;
  if (const char* env = std::getenv("KELDORAN_WINDIR"); env != nullptr && *env != '\0') {
    folder = env;
  } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
    folder = fs::path(xdg) / "keldoran";
  } else if (const char* home = std::getenv("HOME"); home != nullptr) {
    folder = fs::path(home) / ".config" / "keldoran";
  } else {
    folder = fs::current_path();
  }
  return folder;  // created by the first write into it, never by a read
}

// An INI name without a folder lies in the Windows folder.
fs::path ProfilePath(const char* ini) {
  const std::string name = Str(ini);
  // Either kind of slash makes the name a path of its own, taken as given, e.g. "GRAPH.INI" lies
  // in the Windows folder and "conf/GRAPH.INI" relative to the current folder.
  if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos) {
    return WindowsFolder() / name;
  }
  return fs::path(name);
}

// The user configuration folder: "USERCONF" of the program folder, when it
// exists.
std::optional<fs::path> UconfFolder() {
  std::error_code ec;
  // Relative to the working directory at each call; without this folder every user configuration
  // read finds nothing and every write returns 0.
  const fs::path folder = fs::current_path(ec) / "USERCONF";
  if (ec || !fs::is_directory(folder, ec)) return std::nullopt;
  return folder;
}

std::optional<fs::path> UconfFile(const char* name) {
  const auto folder = UconfFolder();
  if (!folder) return std::nullopt;
  return *folder / name;
}

constexpr const char* kIniName = "KELDORAN.INI";
constexpr const char* kUconfStore = "USERCONF.INI";
constexpr const char* kCounterStore = "LOGCOUNT.INI";
constexpr const char* kPlacementStore = "PLACES.INI";
constexpr const char* kGraphStore = "GRAPH.INI";

// Album files with an open batch, as they will be written.
struct Batch {
  ProfileFile file;
  // Records whether any Write went through the batch, so end_album_batch can skip the save when
  // nothing changed.
  bool changed = false;
};
std::map<fs::path, Batch>& Batches() {
  // A function-local static, so the map exists at the first call; it is keyed by the path
  // AlbumPath computes, and a differently spelled path to the same file finds no batch.
  static std::map<fs::path, Batch> batches;
  return batches;
}

Batch* BatchOf(const fs::path& file) {
  const auto it = Batches().find(file);
  return it == Batches().end() ? nullptr : &it->second;
}

std::optional<std::string> Read(const std::optional<fs::path>& file, const char* section,
                                const std::string& key) {
  if (!file || section == nullptr) return std::nullopt;
  // An open batch answers from its in-memory lines, so reads see writes that are not yet saved.
  if (const Batch* batch = BatchOf(*file)) return batch->file.Get(section, key);
  // Without a batch the file is read afresh on every call.
  return ProfileFile(*file).Get(section, key);
}

int Write(const std::optional<fs::path>& file, const char* section, const std::string& key,
          const std::string& value) {
  if (!file || section == nullptr) return 0;
  if (Batch* batch = BatchOf(*file)) {
    batch->file.Set(section, key, value);
    batch->changed = true;
    // Inside a batch a write only changes memory; it returns 0 when the file was unreadable,
    // because end_album_batch could not save it.
    return batch->file.Readable() ? 1 : 0;
  }
  // Only the Windows folder is created on demand; any other missing folder makes Save fail.
  if (file->parent_path() == WindowsFolder()) {
    std::error_code ec;
    // Errors are ignored here; if the folder still does not exist, Save fails and 0 is returned.
    fs::create_directories(file->parent_path(), ec);
  }
  // Each write outside a batch reads, edits and rewrites the whole file.
  ProfileFile profile(*file);
  profile.Set(section, key, value);
  return profile.Save() ? 1 : 0;
}

fs::path AlbumPath(int id, const char* path) {
  if (path != nullptr && *path != '\0') return fs::path(path);
  char name[16];
  // E.g. id 7 gives "VELM0007.ALB"; ids above 9999 get more digits.
  std::snprintf(name, sizeof name, "VELM%04d.ALB", id);
  char logDir[kPathSize] = {};
  // The log folder comes from the Config section of the main INI; when it is missing or empty, the
  // album lies in LOG under the current folder.
  if (get_prof_path("Config", "Log Dir", "KELDORAN.INI", kPathSize, logDir) == 0 ||
      logDir[0] == '\0') {
    return fs::current_path() / "LOG" / name;
  }
  return fs::path(logDir) / name;
}

// Album records are kept under the hex form of their path, so any path
// (blanks, '=', case) is a key of its own.
constexpr const char* kAlbumDataSection = "Data";

// Fills one colour triple in red, green, blue order.
void RGB(int32_t (&out)[3], int r, int g, int b) {
  out[0] = r;
  out[1] = g;
  out[2] = b;
}

// Returned by get_graph_conf when no valid record is stored; fields not set here stay zero from
// the value-initialisation.
VelmGraphConf DefaultGraphConf() {
  VelmGraphConf c{};
  c.Flags = 0x00000010 | 0x00000100 | 0x00001000 | 0x00010000 | 0x00200000 | 0x01000000;
  RGB(c.LeftWallColor, 191, 233, 242);
  RGB(c.BottomWallColor, 232, 200, 114);
  RGB(c.Colors[0], 255, 255, 255);  // background
  RGB(c.Colors[1], 212, 208, 200);  // panel
  RGB(c.Colors[2], 191, 233, 242);  // gradient start
  RGB(c.Colors[3], 11, 79, 124);    // gradient end
  RGB(c.Colors[4], 160, 160, 160);  // grid
  RGB(c.Colors[5], 255, 255, 255);  // legend
  RGB(c.Colors[6], 0, 0, 0);        // cursor
  return c;
}

VelmGraphLine DefaultGraphLine(int line) {
  static constexpr int kColors[8][3] = {{255, 0, 0},   {0, 0, 255},   {0, 128, 0},
                                        {255, 0, 255}, {255, 128, 0}, {0, 128, 128},
                                        {128, 64, 0},  {0, 0, 128}};
  const auto& c = kColors[line & 7];
  return VelmGraphLine{1, c[0], c[1], c[2], 1};
}

}  // namespace

extern "C" {

// A '/' is inserted only when the folder does not already end in either slash, e.g. "LOG" and
// "a.alb" give "LOG/a.alb". The result is cut to kPathSize - 1 characters, and 1 is returned even
// then.
int make_pathname(const char* folder, const char* name, char* out) {
  std::string path = Str(folder);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += Str(name);
  CopyOut(path, kPathSize, out);
  return 1;
}

// Strips trailing CR and LF in place; other trailing characters stay.
int set_null(char* text) {
  if (text == nullptr) return 0;
  std::size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = '\0';
  return 1;
}

// Strips trailing spaces only; tabs and leading spaces stay.
int blk_del(char* text) {
  if (text == nullptr) return 0;
  std::size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  return 1;
}

// A null or empty name returns 0 without touching the file system. Otherwise the folder and
// everything under it is removed, and a folder that does not exist counts as success.
int delete_dir(const char* folder) {
  if (folder == nullptr || *folder == '\0') return 0;
  std::error_code ec;
  fs::remove_all(folder, ec);
  return ec ? 0 : 1;
}

// Copies only the regular files directly inside source, not subfolders, overwriting files of the
// same name in target; the first failed copy returns 0.
int CopyDir(const char* source, const char* target) {
  std::error_code ec;
  if (source == nullptr || target == nullptr || !fs::is_directory(source, ec)) return 0;
  fs::create_directories(target, ec);
  if (!fs::is_directory(target, ec)) return 0;
  for (const auto& entry : fs::directory_iterator(source, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    fs::copy_file(entry.path(), fs::path(target) / entry.path().filename(),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) return 0;
  }
  return ec ? 0 : 1;
}

int get_prof_path(const char* section, const char* key, const char* ini, int size, char* out) {
  // The buffer is emptied first, so a failed lookup leaves an empty string rather than stale text.
  CopyOut(std::string(), size, out);
  const auto value = Read(ProfilePath(ini), section, Str(key));
  if (!value) return 0;
  CopyOut(*value, size, out);
  return 1;
}

// A null value is written as an empty string, not as a deletion.
int set_prof_path(const char* section, const char* key, const char* value, const char* ini) {
  return Write(ProfilePath(ini), section, Str(key), Str(value));
}

int get_prof_int(const char* section, const char* key, int radix, const char* ini) {
  return ToInt(Read(ProfilePath(ini), section, Str(key)), radix);
}

// The radix is ignored: values are always stored in decimal, so 10 written here and read back with
// radix 16 gives 16.
int set_prof_int(const char* section, const char* key, int /*radix*/, int value, const char* ini) {
  return Write(ProfilePath(ini), section, Str(key), std::to_string(value));
}

int get_uconf_string(const char* section, const char* key, int size, char* out) {
  CopyOut(std::string(), size, out);
  const auto value = Read(UconfFile(kUconfStore), section, Str(key));
  if (!value) return 0;
  CopyOut(*value, size, out);
  return 1;
}

// Unlike the other setters this one can delete: a null key removes the whole section and a null
// value removes the key. It never goes through a batch.
int set_uconf_string(const char* section, const char* key, const char* value) {
  const auto file = UconfFile(kUconfStore);
  if (!file || section == nullptr) return 0;
  if (file->parent_path() == WindowsFolder()) {
    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
  }
  ProfileFile profile(*file);
  if (key == nullptr) {
    profile.RemoveSection(section);
  } else if (value == nullptr) {
    profile.RemoveKey(section, key);
  } else {
    profile.Set(section, key, value);
  }
  return profile.Save() ? 1 : 0;
}

int get_uconf_int(const char* section, const char* key, int radix) {
  return ToInt(Read(UconfFile(kUconfStore), section, Str(key)), radix);
}

int set_uconf_int(const char* section, const char* key, int /*radix*/, int value) {
  return Write(UconfFile(kUconfStore), section, Str(key), std::to_string(value));
}

// The key is the decimal index, e.g. index 3 reads key "3". The return value is the length copied,
// so an empty stored value returns 0 just like a missing one.
int get_uconf_index_data(const char* section, int index, int size, char* out) {
  CopyOut(std::string(), size, out);
  const auto value = Read(UconfFile(kUconfStore), section, std::to_string(index));
  return value ? CopyOut(*value, size, out) : 0;
}

int set_uconf_index_data(const char* section, int index, const char* text) {
  return Write(UconfFile(kUconfStore), section, std::to_string(index), Str(text));
}

int path_uconf_dir(char* out) {
  const auto folder = UconfFolder();
  // A folder path that would not fit the kPathSize buffer is reported as absent rather than cut
  // short.
  if (!folder || folder->string().size() >= kPathSize) {
    CopyOut(std::string(), kPathSize, out);
    return 0;
  }
  CopyOut(folder->string(), kPathSize, out);
  return 1;
}

// index counts from 1 over the stores that exist but cannot be read, in the order main INI, then
// the four user configuration files. E.g. with only PLACES.INI unreadable, index 1 returns its
// path and index 2 returns 0. Missing files count as readable, and an index of 0 or less always
// returns 0.
int get_unreadable_store(int index, int size, char* out) {
  CopyOut(std::string(), size, out);
  std::vector<fs::path> stores{ProfilePath(kIniName)};
  if (const auto folder = UconfFolder()) {
    for (const char* name : {kUconfStore, kCounterStore, kPlacementStore, kGraphStore}) {
      stores.push_back(*folder / name);
    }
  }
  int found = 0;
  for (const fs::path& store : stores) {
    // Each candidate file is read in full just to learn its readable flag.
    if (ProfileFile(store).Readable()) continue;
    if (++found == index) {
      CopyOut(store.string(), size, out);
      return 1;
    }
  }
  return 0;
}

int get_log_int(const char* section, const char* key, int radix) {
  return ToInt(Read(UconfFile(kCounterStore), section, Str(key)), radix);
}

int set_log_int(const char* section, const char* key, int /*radix*/, int value) {
  return Write(UconfFile(kCounterStore), section, Str(key), std::to_string(value));
}

int get_window_place(const char* name, VelmWindowPlacement* placement) {
  if (placement == nullptr) return 0;
  *placement = VelmWindowPlacement{};
  // A placement is stored as the hex of the whole struct, keyed by the window name in the
  // Placement section.
  const auto hex = Read(UconfFile(kPlacementStore), "Placement", Str(name));
  VelmWindowPlacement stored{};
  // The stored length field must equal the struct size, 44 bytes by the static_assert below, so a
  // record of another layout reads as absent and *placement stays zeroed.
  if (!hex || !FromHex(*hex, &stored, sizeof stored) || stored.length != sizeof stored) return 0;
  *placement = stored;
  return 1;
}

int set_window_place(const char* name, const VelmWindowPlacement* placement) {
  if (placement == nullptr) return 0;
  return Write(UconfFile(kPlacementStore), "Placement", Str(name),
               ToHex(placement, sizeof *placement));
}

int get_graph_conf(VelmGraphConf* conf) {
  if (conf == nullptr) return 0;
  const auto hex = Read(UconfFile(kGraphStore), "Graph", "Conf");
  VelmGraphConf stored{};
  // A missing or damaged record yields the defaults and returns 0, so callers can tell defaults
  // from a stored configuration.
  if (hex && FromHex(*hex, &stored, sizeof stored)) {
    *conf = stored;
    return 1;
  }
  *conf = DefaultGraphConf();
  return 0;
}

int set_graph_conf(const VelmGraphConf* conf) {
  if (conf == nullptr) return 0;
  return Write(UconfFile(kGraphStore), "Graph", "Conf", ToHex(conf, sizeof *conf));
}

int get_graph_line(int line, VelmGraphLine* record) {
  if (record == nullptr || line < 0 || line > 7) return 0;
  const auto hex = Read(UconfFile(kGraphStore), "Graph", "Line" + std::to_string(line));
  VelmGraphLine stored{};
  if (hex && FromHex(*hex, &stored, sizeof stored)) {
    *record = stored;
    return 1;
  }
  *record = DefaultGraphLine(line);
  return 0;
}

int set_graph_line(int line, const VelmGraphLine* record) {
  if (record == nullptr || line < 0 || line > 7) return 0;
  return Write(UconfFile(kGraphStore), "Graph", "Line" + std::to_string(line),
               ToHex(record, sizeof *record));
}

int get_album_prof_int(int id, const char* section, const char* key, int radix,
                       const char* path) {
  return ToInt(Read(AlbumPath(id, path), section, Str(key)), radix);
}

int set_album_prof_int(int id, const char* section, const char* key, int /*radix*/, int value,
                       const char* path) {
  return Write(AlbumPath(id, path), section, Str(key), std::to_string(value));
}

int get_album_prof_idx_data(int id, const char* section, int index, int size, char* out,
                            const char* path) {
  CopyOut(std::string(), size, out);
  const auto value = Read(AlbumPath(id, path), section, std::to_string(index));
  return value ? CopyOut(*value, size, out) : 0;
}

int set_album_prof_idx_data(int id, const char* section, int index, const char* name,
                            const char* path) {
  return Write(AlbumPath(id, path), section, std::to_string(index), Str(name));
}

int get_album_prof_data(int id, const char* name, VelmAlbumData* data, const char* path) {
  if (data == nullptr) return 0;
  // The name is hex-encoded to form the key, e.g. "a b" becomes "612062".
  const auto hex = Read(AlbumPath(id, path), kAlbumDataSection, ToHex(Str(name).data(), Str(name).size()));
  VelmAlbumData stored{};
  // A missing or damaged record returns VELM_NO_ALBUM_DATA and leaves *data untouched.
  if (!hex || !FromHex(*hex, &stored, sizeof stored)) return VELM_NO_ALBUM_DATA;
  *data = stored;
  return 1;
}

int set_album_prof_data(int id, const char* name, const VelmAlbumData* data, const char* path) {
  if (data == nullptr) return 0;
  const std::string key = Str(name);
  return Write(AlbumPath(id, path), kAlbumDataSection, ToHex(key.data(), key.size()),
               ToHex(data, sizeof *data));
}

int begin_album_batch(int id, const char* path) {
  const fs::path file = AlbumPath(id, path);
  // A second begin for the same file keeps the open batch and its unsaved changes; the file is
  // read only when the batch opens.
  if (BatchOf(file) == nullptr) Batches().emplace(file, Batch{ProfileFile(file)});
  return 1;
}

int end_album_batch(int id, const char* path) {
  const fs::path file = AlbumPath(id, path);
  const auto it = Batches().find(file);
  if (it == Batches().end()) return 0;
  // A batch that wrote nothing leaves the file as it is (or absent).
  const bool saved = !it->second.changed || it->second.file.Save();
  // The batch is dropped even when the save failed, so its changes are lost and the next read goes
  // to the file.
  Batches().erase(it);
  return saved ? 1 : 0;
}

}  // extern "C"

// Records are stored as the hex of their raw bytes, so sizes and field offsets must stay fixed or
// stored records no longer decode, e.g. a 44-byte placement is 88 hex digits.
static_assert(sizeof(VelmWindowPlacement) == 44);
static_assert(sizeof(VelmGraphConf) == 636);
static_assert(offsetof(VelmGraphConf, ImageFile) == 32);
static_assert(offsetof(VelmGraphConf, Colors) == 292);
static_assert(offsetof(VelmGraphConf, GradFile) == 376);
static_assert(sizeof(VelmGraphLine) == 20);
static_assert(sizeof(VelmAlbumData) == 288);
static_assert(offsetof(VelmAlbumData, Capture) == 25);
