/*
 * Builds and fills a Paradox work table that holds album entries three to a row. CreateAlbumTable
 * makes a fresh table with a serial, the record id, and three picture and comment pairs, then
 * links it as a detail of the selection table. FillAlbumTable appends one row per three entries.
 * FillAlbumTableForSelection runs it for each selection record, reading entries through the given
 * reader. The table must be created before it is filled, and the caller's serial counter runs on
 * across all calls.
 */
#include "print/AlbumTable.h"

#include "html/HtmlPage.h"
#include "platform/db/Table.h"
#include "resources/Strings.h"

namespace print {

namespace {

// String number of the id field's name, loaded through res::LoadStr wherever the field is named.
constexpr int kIdField = 48;
// Paradox text fields hold at most 255 characters.
constexpr int kPictureWidth = 255;
constexpr int kCommentWidth = 21;

// Gives field names such as "Picture1" or "Comment3".
QString Numbered(const char* base, int k) { return QString::fromLatin1(base) + QString::number(k); }

}  // namespace

std::vector<AlbumEntry> ReadAlbum(int id, const QString& logBookFolder) {
  std::vector<AlbumEntry> entries;
  for (const html::AlbumImage& image : html::ReadAlbumImages(id, logBookFolder)) {
    entries.push_back({image.image, image.comment});
  }
  return entries;
}

void CreateAlbumTable(db::Table& album, const QString& folder, db::Table& selection) {
  // The table is closed before its folder and name change.
  if (album.Active()) album.Close();
  album.SetDatabaseName(folder);
  album.SetTableName(QStringLiteral("ALBUM3.DB"));
  if (album.Exists()) album.DeleteTable();
  const QString id = res::LoadStr(kIdField);
  album.FieldDefs() = {db::FieldDef::Integer(QStringLiteral("Serial")), db::FieldDef::Integer(id)};
  for (int k = 1; k <= 3; ++k) album.FieldDefs().push_back(db::FieldDef::String(Numbered("Picture", k), kPictureWidth));
  for (int k = 1; k <= 3; ++k) album.FieldDefs().push_back(db::FieldDef::String(Numbered("Comment", k), kCommentWidth));
  // A primary index (empty name) on Serial, and a second index named after the id field over that
  // field; the master link below uses it.
  album.IndexDefs() = {{QString(), {QStringLiteral("Serial")}, true, false}, {id, {id}, false, false}};
  album.CreateTable();
  album.Open();
  album.SetIndexName(id);
  // The index is set before the master link, so the link looks up detail rows by the id field.
  album.SetMasterSource(&selection, id, id);
}

void FillAlbumTable(db::Table& album, int id, const std::vector<AlbumEntry>& entries, int& serial) {
  const int count = static_cast<int>(entries.size());
  for (int i = 0; i < count; ++i) {
    // With 7 entries, rows start at i = 0, 3 and 6. The third row fills only Picture1 and
    // Comment1, and serial advances by 3.
    if (i % 3 == 0) {
      // The previous row is posted before the next one is appended.
      if (i > 0) album.Post();
      album.Append();
      album.FieldByName(QStringLiteral("Serial")).SetAsInteger(serial++);
      album.FieldByName(res::LoadStr(kIdField)).SetAsInteger(id);
    }
    const int k = i % 3 + 1;
    const AlbumEntry& entry = entries[static_cast<std::size_t>(i)];
    // Values are cut to the field widths.
    album.FieldByName(Numbered("Picture", k)).SetAsString(entry.image.left(kPictureWidth));
    album.FieldByName(Numbered("Comment", k)).SetAsString(entry.comment.left(kCommentWidth));
  }
  // With no entries nothing is appended and serial is unchanged.
  if (count > 0) album.Post();
}

void FillAlbumTableForSelection(db::Table& album, db::Table& selection, const AlbumReader& read, int& serial) {
  const QString id = res::LoadStr(kIdField);
  for (selection.First(); !selection.Eof(); selection.Next()) {
    const int record = selection.FieldByName(id).AsInteger();
    FillAlbumTable(album, record, read(record), serial);
  }
  // The selection's cursor is returned to its first record.
  selection.First();
}

}  // namespace print
