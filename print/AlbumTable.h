#pragma once
// "ALBUM3.DB": the album pictures of the records being printed, three to a
// row, for the report's album band. The table lives in the work folder
// while the print dialog is open and follows the selection table through
// a master link on "ID".
#include <QString>
#include <functional>
#include <vector>

namespace db {
class Table;
}

namespace print {

// One album entry as it prints: the image file (a movie's capture file)
// and its comment.
struct AlbumEntry {
  QString image;
  QString comment;
};

// A record's album entries in order. The one place the printing reads
// albums from.
std::vector<AlbumEntry> ReadAlbum(int id, const QString& logBookFolder);

// Deletes an earlier "ALBUM3.DB" in `folder`, creates it anew, opens it and
// links it to `selection` (open) by "ID".
void CreateAlbumTable(db::Table& album, const QString& folder, db::Table& selection);

// Appends record `id`'s entries, three to a row; `serial` is the next
// "Serial" and runs on over every record of the print.
void FillAlbumTable(db::Table& album, int id, const std::vector<AlbumEntry>& entries, int& serial);

// Where a record's entries come from (ReadAlbum, or a test's own).
using AlbumReader = std::function<std::vector<AlbumEntry>(int id)>;

// FillAlbumTable for every record of the selection, its cursor back on the
// first record afterwards.
void FillAlbumTableForSelection(db::Table& album, db::Table& selection, const AlbumReader& read, int& serial);

}  // namespace print
