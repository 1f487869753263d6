#pragma once
// The HTML page of the selected journal records: a title, then per record
// its journal table, its profile graph and its album pictures, in one of 21
// layouts. The page text is Windows-1252 with CR LF line ends; the pictures
// it shows are copied beside it under numbered names.
//
// Layout codes: 101-109 for a page of one record, 201-212 for several; see
// LayoutsFor() for the parts each shows.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "store/JournalRecord.h"

namespace html {

enum class Background { None, Color, Picture };

struct PageSettings {
  int templateCode = 0;
  QString title;
  Background background = Background::None;
  unsigned color = 0;     // 0xRRGGBB
  QString backPicture;    // empty: no picture chosen
};

// The layouts offered for the ticked parts, the preselected one first.
std::vector<int> LayoutsFor(bool journal, bool graph, bool album, bool severalRecords);

// "2001/08/15(Wed) No.3 - Reef".
QString MakeRecordTitle(const JournalRecord& record);

// `&`, `<`, `>` and `"` as character references, so that no text of a
// record or the dialog can break the page or add markup to it.
QString EscapeHtml(const QString& text);

// One picture of an album as the page shows it: the image file (a movie's
// capture file) and its comment.
struct AlbumImage {
  QString image;
  QString comment;
};
// A record's album read from its album file in `logBookFolder`.
std::vector<AlbumImage> ReadAlbumImages(int id, const QString& logBookFolder);

// Copies `source` into `folder` under the first free name of `pattern`
// ("LOG%05d.JPG", numbers 1 to 99999) and returns that name. JPEG files are
// copied, never over another file; bitmaps are converted to JPEG. A source
// that is missing, unreadable or of another kind is not copied: the result
// is empty and the source is added to `skipped`.
QString CopyNumbered(const QString& source, const QString& folder, const char* pattern, QStringList* skipped);

struct PageInput {
  std::vector<JournalRecord> records;  // the selection, in order (at most 8 are drawn)
  QString workFolder;                  // the HTML work folder, where graph images are
  QString weightUnit, capacityUnit, pressureUnit;
  // Draws the graph images into the work folder: 1 one per record, 2 the
  // overlay. Nothing when no graph is wanted.
  std::function<void(int mode)> renderGraphs;
  // A record's album pictures.
  std::function<std::vector<AlbumImage>(int id)> album;
};

struct PageResult {
  bool written = false;
  QString page;          // the page file
  QStringList skipped;   // pictures that could not be copied
};

// Writes the page into `target`, or "LOG.HTM" in the work folder when
// `target` is empty; its pictures go beside it. The work folder must exist.
PageResult WritePage(const PageSettings& settings, const PageInput& input, const QString& target);

}  // namespace html
