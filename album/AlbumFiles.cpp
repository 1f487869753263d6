/*
 * Maps album entries to and from the velm profile library's records and builds the names of a
 * record's album file and folders. It also computes preview and strip geometry and moves captures
 * through a per-record work folder. PrepareWorkFolder seeds the work folder from the capture
 * folder; CommitWorkFolder swaps it in through a single TMPDIR shared by all records.
 */
#include "album/AlbumFiles.h"

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/os/Codec.h"
#include "profile_library/velm.h"

namespace album {
namespace {

constexpr int kPathBuffer = 260;

QString Numbered(const char* pattern, int number) {
  return QString::asprintf(pattern, number);
}

QByteArray FileArg(const QString& albumFile) { return os::ToAnsi(albumFile); }
// An empty album file name becomes a null argument; the byte array must outlive the returned
// pointer, so callers keep it in a local.
const char* FileArgPtr(const QString& albumFile, const QByteArray& bytes) {
  return albumFile.isEmpty() ? nullptr : bytes.constData();
}

// The path is not part of the record because it serves as the record's key. The zeroed record
// keeps a terminator after the capture field's text.
VelmAlbumData ToRecord(const AlbumEntry& entry) {
  VelmAlbumData data{};
  data.Kind = entry.kind;
  os::ToAnsiInto(entry.comment, data.Comment, kCommentChars);
  os::ToAnsiInto(entry.capture, data.Capture, sizeof data.Capture - 1);
  return data;
}

// strnlen bounds the read because a field may fill its width without a terminator.
QString FromField(const char* field, size_t width) {
  return os::FromAnsi(field, static_cast<qsizetype>(strnlen(field, width)));
}

}  // namespace

int MediaKindOf(const QString& extension) {
  const QString e = extension.toLower();
  if (e == u".bmp" || e == u".jpg" || e == u".jpeg") return kPicture;
  if (e == u".avi" || e == u".mpg" || e == u".mpeg") return kMovie;
  return kUnknownKind;
}

// A path with no suffix is of unknown kind; MediaKindOf compares case-insensitively.
int MediaKindOfFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.isEmpty()) return kUnknownKind;
  return MediaKindOf(QLatin1Char('.') + suffix);
}

QString AlbumFilePath(const QString& logDir, int id) {
  return QDir(logDir).filePath(Numbered("VELM%04d.ALB", id));
}
QString CaptureFolder(const QString& logDir, int id) {
  return QDir(logDir).filePath(Numbered("VELM%04d.VID", id));
}
QString WorkFolder(const QString& logDir, int id) {
  return QDir(logDir).filePath(Numbered("VELM%04d.WOK", id));
}
QString TmpFolder(const QString& logDir) { return QDir(logDir).filePath(QStringLiteral("TMPDIR")); }
QString CaptureName(int number) { return Numbered("VIDE%04d.JPG", number); }
QString CapturePath(const QString& logDir, int id, const QString& capture) {
  return QDir(CaptureFolder(logDir, id)).filePath(capture);
}

std::vector<AlbumEntry> ReadAlbum(int id, const QString& albumFile) {
  const QByteArray file = FileArg(albumFile);
  const char* fileArg = FileArgPtr(albumFile, file);
  std::vector<AlbumEntry> entries;
  const int count = get_album_prof_int(id, "List", "Count", 10, fileArg);
  // Reading stops at kMaxEntries whatever Count says, and entries without data are skipped, so the
  // result can be shorter than Count.
  for (int i = 1; i <= count && static_cast<int>(entries.size()) < kMaxEntries; ++i) {
    char path[kPathBuffer] = {};
    get_album_prof_idx_data(id, "List", i, kPathBuffer, path, fileArg);
    path[kPathBuffer - 1] = '\0';
    VelmAlbumData data{};
    if (get_album_prof_data(id, path, &data, fileArg) == VELM_NO_ALBUM_DATA) continue;
    AlbumEntry entry;
    entry.kind = data.Kind;
    entry.comment = FromField(data.Comment, kCommentChars);
    entry.capture = FromField(data.Capture, sizeof data.Capture - 1);
    entry.path = os::FromAnsi(path, static_cast<qsizetype>(std::strlen(path)));
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool WriteAlbum(int id, const std::vector<AlbumEntry>& entries, const QString& albumFile) {
  const QByteArray file = FileArg(albumFile);
  const char* fileArg = FileArgPtr(albumFile, file);
  // One write of the file for the whole album.
  begin_album_batch(id, fileArg);
  set_album_prof_int(id, "List", "Count", 10, static_cast<int>(entries.size()), fileArg);
  for (size_t p = 0; p < entries.size(); ++p) {
    // The path is cut to kPathChars, and the same cut bytes key both the list slot and the record.
    const QByteArray path = os::ToAnsi(entries[p].path).left(kPathChars);
    const VelmAlbumData record = ToRecord(entries[p]);
    set_album_prof_idx_data(id, "List", static_cast<int>(p) + 1, path.constData(), fileArg);
    set_album_prof_data(id, path.constData(), &record, fileArg);
  }
  // Success only when closing the batch returns 1.
  return end_album_batch(id, fileArg) == 1;
}

QRect FitPicture(int picW, int picH, int top, const FitBox& box) {
  // A picture without a size fills the whole box.
  if (picW <= 0 || picH <= 0) return QRect(box.left, top, box.width, box.height);
  // The arithmetic of the original: the ratio and the scale factor in
  // single precision, the size truncated. A 480 x 640 picture is therefore
  // 65 pixels wide, not 66.
  const float ratio = static_cast<float>(picH) / static_cast<float>(picW);
  if (ratio == 0.75f) return QRect(box.left, top, box.width, box.height);
  // A taller picture takes the full box height and is centred horizontally. A wider one takes the
  // full width with the top kept: 800 x 400 in a box 100 wide gives a scale of 8 and a height of
  // 50.
  if (ratio > 0.75f) {
    const float scale = static_cast<float>(picH * (1.0 / box.height));
    const int width = static_cast<int>(picW / static_cast<double>(scale));
    return QRect(box.left + (box.width - width) / 2, top, width, box.height);
  }
  const float scale = static_cast<float>(picW * (1.0 / box.width));
  const int height = static_cast<int>(picH / static_cast<double>(scale));
  return QRect(box.left, top, box.width, height);
}

// Places are count + 1, three to a row, rounded up: 5 entries give 6 places and 2 rows, 6 entries
// give 7 places and 3 rows.
int StripRows(int count) {
  const int places = count + 1;
  return places / 3 + (places % 3 != 0 ? 1 : 0);
}

// Rows are 122 pixels tall in mode 2 and 32 otherwise, plus 25; for example, 5 entries in mode 2
// give 2 * 122 + 25 = 269.
int StripHeight(int mode, int count) {
  return mode == 2 ? StripRows(count) * 122 + 25 : StripRows(count) * 32 + 25;
}

// Existing targets are replaced, and the count covers only the copies that succeeded.
int CopyCaptures(const QString& workDir, const QString& captureDir) {
  QDir from(captureDir);
  int copied = 0;
  const QStringList names =
      from.entryList({QStringLiteral("VIDE*.JPG")}, QDir::Files);  // names match in any case
  for (const QString& name : names) {
    const QString target = QDir(workDir).filePath(name);
    QFile::remove(target);
    if (QFile::copy(from.filePath(name), target)) ++copied;
  }
  return copied;
}

QString PrepareWorkFolder(const QString& logDir, int id) {
  const QString work = WorkFolder(logDir, id);
  // An existing work folder is reused, so files already in it stay.
  QDir().mkpath(work);
  const QString captures = CaptureFolder(logDir, id);
  if (QFileInfo(captures).isDir()) CopyCaptures(work, captures);
  return work;
}

QString NextFreeCaptureName(const QString& workDir) {
  // The lowest free number is taken, so gaps left by removed files are filled first.
  for (int n = 1; n <= kMaxCaptureNumber; ++n) {
    const QString name = CaptureName(n);
    if (!QFileInfo::exists(QDir(workDir).filePath(name))) return name;
  }
  return {};
}

FolderOps FolderOps::Default() {
  FolderOps ops;
  ops.rename = [](const QString& from, const QString& to) { return QDir().rename(from, to); };
  ops.removeTree = [](const QString& folder) {
    return delete_dir(os::ToAnsi(folder).constData()) != 0;
  };
  return ops;
}

// The captures move to TMPDIR, the work folder becomes the capture folder, and TMPDIR is removed.
// If the second rename fails, the captures are moved back; kCaptureInTmp reports that they are
// still in TMPDIR.
int CommitWorkFolder(const QString& logDir, int id, const FolderOps& ops) {
  const QString work = WorkFolder(logDir, id);
  const QString captures = CaptureFolder(logDir, id);
  const QString tmp = TmpFolder(logDir);
  // A TMPDIR left by an interrupted commit may hold some record's only
  // captures: it is never removed here, and the commit waits for it.
  if (QFileInfo::exists(tmp)) return kCommitRefused;
  const bool hadCaptures = QFileInfo(captures).isDir();
  if (hadCaptures && !ops.rename(captures, tmp)) return kCommitRefused;
  if (!ops.rename(work, captures)) {
    if (!hadCaptures) return kCommitRefused;
    return ops.rename(tmp, captures) ? kCommitRefused : kCaptureInTmp;
  }
  // The removal result is ignored; a TMPDIR left behind makes every later commit return
  // kCommitRefused.
  if (hadCaptures) ops.removeTree(tmp);
  return kCommitted;
}

void DiscardWorkFolder(const QString& logDir, int id) {
  delete_dir(os::ToAnsi(WorkFolder(logDir, id)).constData());
}

}  // namespace album
