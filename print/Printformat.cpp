/*
 * Builds the report's bands and items, sets their geometry for each paper and fills in values just
 * before each band prints. The constructor creates six bands in print order and lays them out for
 * A4 portrait. Before each run the print dialog calls SetupPaper, then LayoutJournalBand, SetBands
 * and ResetRunningValues, and then Run. While Run works, the bands' beforePrint callbacks read the
 * current selection row through SelectionSource and album rows through AlbumSource, and load graph
 * and album images into the pictures_ cache. layout_, columns_ and the running values carry state
 * between these calls and across the records of one run.
 */
#include "print/Printformat.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "platform/db/Table.h"
#include "platform/os/Formats.h"
#include "resources/Strings.h"

namespace print {

namespace {

using report::Band;
using report::BandKind;
using report::Item;
using report::ItemKind;
using report::ShapeKind;

// Used for all four page margins, in millimetres.
constexpr double kMarginMm = 25.0;
// Height in px of every one-line label and data text, including the album comment lines.
constexpr int kTextHeight = 15;
// The title band is printed at layout_.titleHeight (24 px) for the first record and at this height
// for every later one; ResetRunningValues puts the first height back.
constexpr int kTitleHeightAfterFirst = 29;
// String-table ids whose loaded texts name the selection fields for the unit mode, the date and
// the record number; the fields are looked up by that text at print time.
constexpr int kModeField = 49;
constexpr int kDateField = 50;
constexpr int kNoField = 51;

QFont ReportFont() { return report::ArialFont(9); }

// Sets only the height; the position comes later from Place, SetupPaper or LayoutJournalBand.
Item Label(const QString& name, const QString& caption) {
  Item item;
  item.name = name;
  item.kind = ItemKind::Label;
  item.text = caption;
  item.font = ReportFont();
  item.rect = QRectF(0, 0, 0, kTextHeight);
  return item;
}

Item Caption(const char* name, int stringId) { return Label(QString::fromLatin1(name), res::LoadStr(stringId)); }

// The field name is loaded from the string table. The card passes the same id to Caption and Data
// in most pairs (61 for the rest item, for example), so the caption shows the same text that names
// the field.
Item Data(const char* name, int fieldStringId) {
  Item item = Label(QString::fromLatin1(name), QString());
  item.kind = ItemKind::DataText;
  item.field = res::LoadStr(fieldStringId);
  return item;
}

Item Shape(const char* name, ShapeKind kind, double w, double h, double pen) {
  Item item;
  item.name = QString::fromLatin1(name);
  item.kind = ItemKind::Shape;
  item.shape = kind;
  item.rect = QRectF(0, 0, w, h);
  item.penWidth = pen;
  return item;
}

Item Image(const QString& name) {
  Item item;
  item.name = name;
  item.kind = ItemKind::Image;
  item.stretch = true;
  return item;
}

// Moves the item and keeps its size; a name that is not in the band is skipped without error.
void Place(Band& band, const char* name, double x, double y) {
  if (Item* item = band.Find(QString::fromLatin1(name))) item->rect.moveTo(x, y);
}

// Example, at the 96 px per inch of the layouts: 24 px is 6.35 mm, which is 63.5 tenths.
double Tenths(double px) { return report::PxToMm(px) * 10.0; }

// ("ImageAlbum", 2) gives "ImageAlbum2".
QString AlbumField(const char* base, int k) { return QString::fromLatin1(base) + QString::number(k); }

}  // namespace

// These names are also what report::PaperMm receives and what PaperFromName matches.
QString PaperName(Paper paper) {
  switch (paper) {
    case Paper::A4: return QStringLiteral("A4");
    case Paper::A5: return QStringLiteral("A5");
    case Paper::B5: return QStringLiteral("B5");
    case Paper::Letter: return QStringLiteral("Letter");
  }
  // A value outside the enum gets an empty name, which PaperFromName never matches.
  return {};
}

// Exact, case-sensitive comparison; any other name gives nullopt.
std::optional<Paper> PaperFromName(const QString& name) {
  for (Paper p : {Paper::A4, Paper::A5, Paper::B5, Paper::Letter}) {
    if (PaperName(p) == name) return p;
  }
  return std::nullopt;
}

QSizeF PaperSizeMm(Paper paper) { return report::PaperMm(PaperName(paper)); }

// A4 and Letter share all heights, and Letter only moves x positions and widths; `japanese`
// changes only the A5 layout. titleHeight keeps its default of 24 on every paper.
PaperLayout PaperLayoutFor(Paper paper, bool japanese) {
  PaperLayout l;
  switch (paper) {
    case Paper::A4:
    case Paper::Letter: {
      const bool letter = paper == Paper::Letter;
      l.bandWidth = letter ? 627 : 605;
      l.headerHeight = 38;
      l.journalHeight = 272;
      l.frameHeight = 265;
      l.graphHeight = 272;
      l.albumHeight = 179;
      l.slotWidth = 197, l.slotHeight = 147, l.slotTop = 8;
      l.slotLeft[1] = letter ? 215 : 204;
      l.slotLeft[2] = letter ? 430 : 408;
      l.commentTop = 156;
      l.headerLeft = letter ? 400 : 384;
      l.headerFontSize = 16;
      // Diver, weather and weight blocks share one column on A4 and Letter.
      const int x = letter ? 408 : 400;
      l.diver = {x, 8};
      l.entry = {16, 39};
      l.weather = {x, 46};
      l.weight = {x, 86};
      l.userBox = {16, 175};
      l.memo = QRect(260, 160, letter ? 350 : 325, 96);
      l.restTop = 14;
      break;
    }
    case Paper::B5:
      l.bandWidth = 499;
      l.headerHeight = 20;
      l.journalHeight = 363;
      l.frameHeight = 355;
      l.graphHeight = 221;
      l.albumHeight = 150;
      l.slotWidth = 160, l.slotHeight = 120, l.slotTop = 4;
      l.slotLeft[1] = 170, l.slotLeft[2] = 339;
      l.commentTop = 128;
      l.headerLeft = 310, l.headerFontSize = 13;
      l.diver = {24, 157};
      l.entry = {72, 31};
      l.weather = {288, 163};
      l.weight = {288, 203};
      l.userBox = {16, 191};
      l.memo = QRect(12, 276, 469, 72);
      l.restTop = 14;
      break;
    case Paper::A5:
      l.bandWidth = 370;
      l.headerHeight = 21;
      l.journalHeight = 395;
      l.frameHeight = 394;
      l.graphHeight = 159;
      l.albumHeight = 110;
      l.slotWidth = 120, l.slotHeight = 90, l.slotTop = 4;
      l.slotLeft[1] = 125, l.slotLeft[2] = 250;
      l.commentTop = 96;
      l.headerLeft = 200, l.headerFontSize = 13;
      // The Japanese A5 card moves its blocks up by 6 to 12 px and gives the memo 12 px more
      // height.
      l.diver = {8, japanese ? 150 : 156};
      l.entry = japanese ? QPoint(8, 20) : QPoint(4, 26);
      l.weather = {8, japanese ? 184 : 190};
      l.weight = {208, japanese ? 150 : 156};
      l.userBox = {64, japanese ? 216 : 228};
      l.memo = QRect(12, japanese ? 300 : 312, 349, japanese ? 90 : 78);
      l.restTop = 5;
      break;
  }
  return l;
}

// Example: a 300×400 picture in a 160×120 slot has r 1.33, so it is scaled to height 120: q 3.33,
// width 90, offset (160−90)/2 = 35. A 400×200 picture has r 0.5: q 2.5, height 80, full width,
// top-aligned with no vertical offset.
Fit FitAlbumPicture(int pw, int ph, int sw, int sh) {
  // A picture without size (unreadable header) fills the slot rather than
  // dividing by zero.
  if (pw <= 0 || ph <= 0) return {sw, sh, 0};
  const float r = static_cast<float>(ph) / static_cast<float>(pw);
  // An exact 4:3 picture (for example 640×480, r exactly 0.75) takes the slot's full size
  // unchanged.
  if (r == 0.75f) return {sw, sh, 0};
  if (r > 0.75f) {
    const float q = static_cast<float>(ph) / static_cast<float>(sh);
    const int w = static_cast<int>(static_cast<float>(pw) / q);
    return {w, sh, (sw - w) / 2};
  }
  const float q = static_cast<float>(pw) / static_cast<float>(sw);
  return {sw, static_cast<int>(static_cast<float>(ph) / q), 0};
}

// ---- data sources ----

int SelectionSource::Count() const { return table_.Active() ? table_.RecordCount() : 0; }

// Rewinds and steps forward once per row, so each call costs O(row) moves; a row past the end
// leaves the cursor at Eof.
void SelectionSource::SetRow(int row) {
  table_.First();
  for (int i = 0; i < row && !table_.Eof(); ++i) table_.Next();
}

// An unknown field or an empty table gives an empty text, and so does a null value. Date and time
// fields go through fmt, so they print in the program's date and time format.
QString SelectionSource::Text(const QString& field) const {
  const int index = table_.FieldIndex(field);
  if (index < 0 || table_.RecordCount() == 0) return {};
  // Fields is called on a non-const table, hence the cast in this const accessor.
  db::Field f = const_cast<db::Table&>(table_).Fields(index);
  if (f.IsNull()) return {};
  switch (f.Type()) {
    case db::FieldType::Time:
      return fmt::TimeToStr(f.AsDateTime());
    case db::FieldType::Date:
      return fmt::DateToStr(f.AsDateTime());
    default:
      return f.AsString();
  }
}

// A table that is not open counts as having no album rows.
int AlbumSource::Count() const { return table_.Active() ? table_.RecordCount() : 0; }

void AlbumSource::SetRow(int row) {
  table_.First();
  for (int i = 0; i < row && !table_.Eof(); ++i) table_.Next();
}

// Unlike SelectionSource, this returns the raw string: no null check and no date formatting.
QString AlbumSource::Text(const QString& field) const {
  const int index = table_.FieldIndex(field);
  if (index < 0 || table_.RecordCount() == 0) return {};
  return const_cast<db::Table&>(table_).Fields(index).AsString();
}

// ---- the report ----

TPrintFormatForm::TPrintFormatForm(db::Table& selection)
    : selection_(selection), selectionSource_(std::make_unique<SelectionSource>(selection)) {
  QuickRep.data = selectionSource_.get();
  QuickRep.pageHeaderOnFirstPage = true;
  QuickRep.printIfEmpty = false;
  // The order matters: SetupPaper and LayoutJournalBand find bands and items by name and
  // dereference them, so the bands must exist first; LayoutJournalBand then reads the layout_ that
  // SetupPaper has set.
  BuildBands();
  SetupPaper(Paper::A4, false);
  LayoutJournalBand();
}

TPrintFormatForm::~TPrintFormatForm() = default;

void TPrintFormatForm::BuildBands() {
  Band header;
  header.name = QStringLiteral("BandPageHeader");
  header.kind = BandKind::PageHeader;
  Item title = Caption("LabelHeader", 1);
  title.font = report::ArialFont(16, true);
  title.color = Qt::blue;
  header.items.push_back(title);

  Band titleBand;
  titleBand.name = QStringLiteral("BandTitle");
  titleBand.kind = BandKind::Detail;
  titleBand.items.push_back(Shape("ShapeTitle", ShapeKind::HorizontalLine, 0, 8, 1));
  // "LabeDate" is looked up under this exact spelling in LayoutJournalBand and TitleBeforePrint.
  titleBand.items.push_back(Label(QStringLiteral("LabeDate"), QString()));
  titleBand.items.push_back(Data("DBTextSite", 55));
  titleBand.beforePrint = [this](Band& b, report::BandEvent& e) { TitleBeforePrint(b, e); };
  // Changes the band's own height for the next records; ResetRunningValues restores it before a
  // new run.
  titleBand.afterPrint = [](Band& b) { b.height = kTitleHeightAfterFirst; };

  Band log;
  log.name = QStringLiteral("BandLog");
  log.kind = BandKind::Child;
  BuildJournalCard(log);
  log.beforePrint = [this](Band& b, report::BandEvent&) { JournalBeforePrint(b); };

  Band single;
  single.name = QStringLiteral("BandGraphSingle");
  single.kind = BandKind::Child;
  single.items.push_back(Image(QStringLiteral("GraphImageS")));
  // Each record's graph band takes the next numbered file: first "VELMGR01.JPG", then
  // "VELMGR02.JPG". The counter advances even when the file is missing, so the numbers stay
  // aligned with the record order.
  single.beforePrint = [this](Band& b, report::BandEvent&) {
    GraphBeforePrint(b, QString::asprintf("VELMGR%02d.JPG", GraphImageNumber));
    ++GraphImageNumber;
  };

  Band album;
  album.name = QStringLiteral("BandAlbum");
  album.kind = BandKind::SubDetail;
  for (int k = 1; k <= 3; ++k) {
    // The empty name is replaced on the next line by the numbered frame name.
    Item frame = Shape("", ShapeKind::Rectangle, 0, 0, 1);
    frame.name = AlbumField("FrameAlbum", k);
    frame.color = Qt::gray;
    album.items.push_back(frame);
    album.items.push_back(Image(AlbumField("ImageAlbum", k)));
    Item comment = Label(AlbumField("DBTextAlbComm", k), QString());
    comment.kind = ItemKind::DataText;
    comment.field = AlbumField("Comment", k);
    comment.autoSize = false;
    comment.alignment = Qt::AlignHCenter | Qt::AlignTop;
    album.items.push_back(comment);
  }
  album.beforePrint = [this](Band& b, report::BandEvent&) { AlbumBeforePrint(b); };
  // Drops the items' copies of the pictures once an album row has printed; the pictures_ cache
  // keeps them, and AlbumBeforePrint sets them again for the next row.
  album.afterPrint = [](Band& b) {
    for (Item& item : b.items) {
      if (item.kind == ItemKind::Image) item.picture = QImage();
    }
  };

  Band piling;
  piling.name = QStringLiteral("BandGraphPiling");
  piling.kind = BandKind::Summary;
  piling.items.push_back(Image(QStringLiteral("GraphImageP")));
  piling.beforePrint = [this](Band& b, report::BandEvent&) {
    // One selected record closes with its own graph, number 01; several records close with file
    // 00.
    GraphBeforePrint(b, QString::asprintf("VELMGR%02d.JPG", SelectionCount == 1 ? 1 : 0));
  };

  // Print order: page header, title, journal card, record graph, album rows, closing graph. All
  // later lookups go by these band names.
  QuickRep.bands = {header, titleBand, log, single, album, piling};
}

// Items are created at the origin; LayoutJournalBand gives them their positions for the chosen
// paper. The entry and exit boxes keep a fixed 153×49 size on every paper.
void TPrintFormatForm::BuildJournalCard(Band& band) {
  auto& items = band.items;
  items.push_back(Shape("ShapeLog", ShapeKind::Rectangle, 0, 0, 3));
  items.push_back(Caption("LabelRest", 61));
  items.push_back(Data("DBTextRest", 61));
  items.push_back(Caption("LabelDiver", 54));
  items.push_back(Data("DBTextDiver", 54));
  items.push_back(Caption("LabelBuddy", 56));
  items.push_back(Data("DBTextBuddy", 56));
  items.push_back(Shape("ShapeEntry", ShapeKind::Rectangle, 153, 49, 1));
  items.push_back(Caption("LabelStart", 118));
  items.push_back(Caption("LabelSTime", 120));
  items.push_back(Data("DBTextSTime", 52));
  items.push_back(Caption("LabelSPre", 121));
  items.push_back(Data("DBTextSPre", 68));
  // Unit labels such as this one get their text from SetMeasureUnits or JournalBeforePrint.
  items.push_back(Label(QStringLiteral("USPre"), QString()));
  items.push_back(Shape("ShapeExit", ShapeKind::Rectangle, 153, 49, 1));
  items.push_back(Caption("LabelEnd", 119));
  items.push_back(Caption("LabelETime", 120));
  items.push_back(Data("DBTextETime", 53));
  items.push_back(Caption("LabelEPre", 121));
  items.push_back(Data("DBTextEPre", 69));
  items.push_back(Label(QStringLiteral("UFPre"), QString()));
  // The dive diagram: horizontal lines sit in the middle of their 16 px.
  items.push_back(Shape("ShapeDEntry", ShapeKind::HorizontalLine, 73, 16, 2));
  items.push_back(Shape("ShapeDWall", ShapeKind::LeftAndRight, 73, 50, 2));
  items.push_back(Shape("ShapeDExit", ShapeKind::HorizontalLine, 73, 16, 2));
  items.push_back(Shape("ShapeDBottom", ShapeKind::HorizontalLine, 73, 16, 2));
  items.push_back(Caption("LabelVis", 65));
  items.push_back(Data("DBTextVis", 65));
  items.push_back(Label(QStringLiteral("UVis"), QString()));
  items.push_back(Caption("LabelAveDepth", 57));
  items.push_back(Data("DBTextAveDepth", 57));
  items.push_back(Label(QStringLiteral("UAveD"), QString()));
  items.push_back(Caption("LabelSurf", 62));
  items.push_back(Data("DBTextSurfTime", 62));
  items.push_back(Caption("LabelAveWater", 59));
  items.push_back(Data("DBTextAveWater", 59));
  items.push_back(Label(QStringLiteral("UAveW"), QString()));
  items.push_back(Caption("LabelMinWater", 60));
  items.push_back(Data("DBTextMinWater", 60));
  items.push_back(Label(QStringLiteral("UMinW"), QString()));
  items.push_back(Caption("LabelMaxDepth", 58));
  items.push_back(Data("DBTextMaxDepth", 58));
  items.push_back(Label(QStringLiteral("UMaxD"), QString()));
  items.push_back(Caption("LabelWeather", 63));
  items.push_back(Data("DBTextWeather", 63));
  items.push_back(Caption("LabelTemp", 64));
  items.push_back(Data("DBTextTemp", 64));
  items.push_back(Label(QStringLiteral("UTemp"), QString()));
  items.push_back(Caption("LabelWeight", 71));
  items.push_back(Data("DBTextWeight", 71));
  items.push_back(Label(QStringLiteral("UWeight"), QString()));
  items.push_back(Caption("LabelTankMat", 66));
  items.push_back(Data("DBTextTankMat", 66));
  items.push_back(Caption("LabelTankCapa", 67));
  items.push_back(Data("DBTextTankCapa", 67));
  items.push_back(Label(QStringLiteral("UCapa"), QString()));
  items.push_back(Caption("LabelTankCons", 70));
  items.push_back(Data("DBTextCons", 70));
  items.push_back(Label(QStringLiteral("UCons"), QString()));
  items.push_back(Shape("ShapeUItem", ShapeKind::Rectangle, 0, 80, 1));
  // Four user rows read fields 72/73, 74/75, 76/77 and 78/79 (name, then entry); the memo follows
  // at 80.
  static const char* const kNames[] = {"DBTextUItem1", "DBTextUItem2", "DBTextUItem3", "DBTextUItem4"};
  static const char* const kEntries[] = {"DBTextUEntry1", "DBTextUEntry2", "DBTextUEntry3", "DBTextUEntry4"};
  for (int i = 0; i < 4; ++i) {
    items.push_back(Data(kNames[i], 72 + 2 * i));
    items.push_back(Data(kEntries[i], 73 + 2 * i));
  }
  items.push_back(Shape("ShapeMemo", ShapeKind::Rectangle, 0, 0, 1));
  // Fixed-size, word-wrapped text; LayoutJournalBand sets its rect 8 px inside the memo frame.
  Item memo = Data("DBTextMemo", 80);
  memo.autoSize = false;
  memo.wordWrap = true;
  items.push_back(memo);
}

// The pressure unit goes to the start pressure, the end pressure and the consumption. Depth and
// temperature units are set per record in JournalBeforePrint.
void TPrintFormatForm::SetMeasureUnits(const QString& pressure, const QString& capacity, const QString& weight) {
  Band* log = QuickRep.Find(QStringLiteral("BandLog"));
  for (const char* name : {"USPre", "UFPre", "UCons"}) log->Find(QString::fromLatin1(name))->text = pressure;
  log->Find(QStringLiteral("UCapa"))->text = capacity;
  log->Find(QStringLiteral("UWeight"))->text = weight;
}

// The band's data pointer is reset right after the old source is replaced, so it always points at
// the current source or is null.
void TPrintFormatForm::SetAlbumTable(db::Table* album) {
  albumSource_ = album ? std::make_unique<AlbumSource>(*album) : nullptr;
  QuickRep.Find(QStringLiteral("BandAlbum"))->data = albumSource_.get();
}

// Landscape is kept only for A4 and Letter; B5 and A5 in landscape print in portrait. In landscape
// the A5 card is used, in two columns, with a 45 mm (A4) or 30 mm (Letter) gap.
void TPrintFormatForm::SetupPaper(Paper paper, bool landscape) {
  landscape = landscape && (paper == Paper::A4 || paper == Paper::Letter);
  // The Japanese A5 positions apply when string 2200 of the loaded string table reads "JAPAN".
  layout_ = PaperLayoutFor(landscape ? Paper::A5 : paper, res::LoadStr(2200) == QStringLiteral("JAPAN"));

  report::PageSetup& page = QuickRep.page;
  page.paperMm = PaperSizeMm(paper);
  page.landscape = landscape;
  page.leftMm = page.topMm = page.rightMm = page.bottomMm = kMarginMm;
  columns_ = landscape ? 2 : 1;
  page.columns = columns_;
  page.columnSpaceMm = landscape ? (paper == Paper::A4 ? 45.0 : 30.0) : 0.0;

  Band* header = QuickRep.Find(QStringLiteral("BandPageHeader"));
  header->height = layout_.headerHeight;
  // In landscape the header spans the whole sheet rather than one column: 934 px on A4, 867 px on
  // Letter.
  header->width = landscape ? (paper == Paper::A4 ? 934 : 867) : layout_.bandWidth;
  Item* label = header->Find(QStringLiteral("LabelHeader"));
  const int left = landscape ? (paper == Paper::A4 ? 755 : 696) : layout_.headerLeft;
  label->font.setPointSize(layout_.headerFontSize);
  // The title keeps inside the header band.
  const double fitted = std::max(0.0, std::min<double>(left, header->width - report::TextWidthPx(*label)));
  // Example: A4 portrait, header 605 wide, a title 300 px wide: left = min(384, 305) = 305. A
  // title wider than the band is clamped to 0. The label starts 4 px down and fills the rest of
  // the header height.
  label->rect = QRectF(fitted, 4, 0, layout_.headerHeight - 4);

  QuickRep.Find(QStringLiteral("BandTitle"))->height = layout_.titleHeight;
  QuickRep.Find(QStringLiteral("BandLog"))->height = layout_.journalHeight;
  QuickRep.Find(QStringLiteral("BandGraphSingle"))->height = layout_.graphHeight;
  QuickRep.Find(QStringLiteral("BandGraphPiling"))->height = layout_.graphHeight;
  Band* album = QuickRep.Find(QStringLiteral("BandAlbum"));
  album->height = layout_.albumHeight;
  for (const char* name : {"BandTitle", "BandLog", "BandGraphSingle", "BandAlbum", "BandGraphPiling"}) {
    QuickRep.Find(QString::fromLatin1(name))->width = layout_.bandWidth;
  }
  // Image and frame share each slot; the comment line runs below it at commentTop with the slot's
  // width. AlbumBeforePrint rewrites the image rect for each row.
  for (int k = 1; k <= 3; ++k) {
    const QRectF slot(layout_.slotLeft[k - 1], layout_.slotTop, layout_.slotWidth, layout_.slotHeight);
    album->Find(AlbumField("ImageAlbum", k))->rect = slot;
    album->Find(AlbumField("FrameAlbum", k))->rect = slot;
    album->Find(AlbumField("DBTextAlbComm", k))->rect =
        QRectF(layout_.slotLeft[k - 1], layout_.commentTop, layout_.slotWidth, kTextHeight);
  }
}

// All positions derive from the anchors in layout_, so this must run after every SetupPaper, which
// does not move the card's items.
void TPrintFormatForm::LayoutJournalBand() {
  const PaperLayout& l = layout_;
  Band& title = *QuickRep.Find(QStringLiteral("BandTitle"));
  title.Find(QStringLiteral("ShapeTitle"))->rect = QRectF(0, 16, l.bandWidth, 8);
  Place(title, "LabeDate", 8, 4);
  Place(title, "DBTextSite", 164, 4);

  Band& b = *QuickRep.Find(QStringLiteral("BandLog"));
  b.Find(QStringLiteral("ShapeLog"))->rect = QRectF(0, 0, l.bandWidth, l.frameHeight);
  Place(b, "LabelRest", 12, l.restTop);
  Place(b, "DBTextRest", 12 + 55, l.restTop);

  const QPoint d = l.diver;
  Place(b, "LabelDiver", d.x(), d.y());
  Place(b, "DBTextDiver", d.x() + 52, d.y());
  Place(b, "LabelBuddy", d.x(), d.y() + 17);
  Place(b, "DBTextBuddy", d.x() + 52, d.y() + 17);

  const QPoint e = l.entry;
  // The exit box starts 192 px right of the entry box, leaving 39 px between the two 153 px boxes.
  const int exitX = e.x() + 192;
  Place(b, "ShapeEntry", e.x(), e.y());
  Place(b, "LabelStart", e.x() + 122, e.y() - 16);
  Place(b, "ShapeExit", exitX, e.y());
  Place(b, "LabelEnd", exitX + 6, e.y() - 16);
  struct BoxItems {
    int x;
    const char *timeLabel, *time, *presLabel, *pres, *unit;
  };
  // Both boxes use the same offsets: time on their first line, pressure and unit 17 px below it.
  for (const BoxItems& box : {BoxItems{e.x(), "LabelSTime", "DBTextSTime", "LabelSPre", "DBTextSPre", "USPre"},
                              BoxItems{exitX, "LabelETime", "DBTextETime", "LabelEPre", "DBTextEPre", "UFPre"}}) {
    Place(b, box.timeLabel, box.x + 8, e.y() + 8);
    Place(b, box.time, box.x + 68, e.y() + 8);
    Place(b, box.presLabel, box.x + 8, e.y() + 25);
    Place(b, box.pres, box.x + 68, e.y() + 25);
    Place(b, box.unit, box.x + 68 + 36, e.y() + 25);
  }

  // Lines are drawn in the middle of their 16 px. The wall therefore starts 8 px lower, so its top
  // meets the entry and exit lines, and the bottom line's middle (entryLineY + 58) meets the
  // wall's foot.
  const int entryLineY = e.y() + 48;
  Place(b, "ShapeDEntry", e.x() + 63, entryLineY);
  // a is where the 73 px entry line ends, which is the left edge of the wall.
  const int a = e.x() + 63 + 73;
  const int wallWidth = 73, wallHeight = 50;
  Place(b, "ShapeDWall", a, entryLineY + 8);
  Place(b, "ShapeDExit", a + wallWidth, entryLineY);
  const int bottomY = entryLineY + wallHeight;
  Place(b, "ShapeDBottom", a, bottomY);

  // Example, A4 entry (16, 39): g = 24, h = 104, f = 118.
  const int g = e.x() + 8, h = e.y() + 65, f = e.y() + 79;
  Place(b, "LabelVis", g, h);
  Place(b, "DBTextVis", g + 67, h);
  Place(b, "UVis", g + 92, h);
  Place(b, "LabelAveDepth", g, f);
  Place(b, "DBTextAveDepth", g + 67, f);
  Place(b, "UAveD", g + 92, f);
  Place(b, "LabelSurf", a + 10, h);
  Place(b, "DBTextSurfTime", a + 10, f);
  Place(b, "LabelAveWater", a + 80, h);
  Place(b, "DBTextAveWater", a + 140, h);
  Place(b, "UAveW", a + 165, h);
  Place(b, "LabelMinWater", a + 80, f);
  Place(b, "DBTextMinWater", a + 140, f);
  Place(b, "UMinW", a + 165, f);

  // The x positions are fixed for every paper and do not follow the entry anchor. On A4, bottomY =
  // 39 + 48 + 50 = 137, so maxY is 152.
  const int maxY = bottomY + 15;
  Place(b, "LabelMaxDepth", 136, maxY);
  Place(b, "DBTextMaxDepth", 204, maxY);
  Place(b, "UMaxD", 232, maxY);

  const QPoint w = l.weather;
  Place(b, "LabelWeather", w.x(), w.y());
  Place(b, "DBTextWeather", w.x() + 82, w.y());
  Place(b, "LabelTemp", w.x(), w.y() + 17);
  Place(b, "DBTextTemp", w.x() + 82, w.y() + 17);
  Place(b, "UTemp", w.x() + 82 + 34, w.y() + 17);

  // Four rows 17 px apart; values 80 px and units 114 px right of the anchor.
  const QPoint k = l.weight;
  Place(b, "LabelWeight", k.x(), k.y());
  Place(b, "DBTextWeight", k.x() + 80, k.y());
  Place(b, "UWeight", k.x() + 114, k.y());
  Place(b, "LabelTankMat", k.x(), k.y() + 17);
  Place(b, "DBTextTankMat", k.x() + 80, k.y() + 17);
  Place(b, "LabelTankCapa", k.x(), k.y() + 34);
  Place(b, "DBTextTankCapa", k.x() + 80, k.y() + 34);
  Place(b, "UCapa", k.x() + 114, k.y() + 34);
  Place(b, "LabelTankCons", k.x(), k.y() + 51);
  Place(b, "DBTextCons", k.x() + 80, k.y() + 51);
  Place(b, "UCons", k.x() + 114, k.y() + 51);

  // The articles' box reaches to the memo box when that lies beside it,
  // else to the weight block's column.
  const QPoint u = l.userBox;
  // A4: userBox x 16, memo left 260 > 116, so right 252 and width 236. B5: memo left 12, so right
  // min(288, 288) − 8 = 280 and width 264. A5: right min(8, 208) − 8 = 0, not past 164, so the
  // fallback width is 370 − 12 − 64 = 294.
  const int boxRight = l.memo.left() > u.x() + 100 ? l.memo.left() - 8 : std::min(l.weather.x(), l.weight.x()) - 8;
  const int boxWidth = boxRight > u.x() + 100 ? boxRight - u.x() : l.bandWidth - 12 - u.x();
  b.Find(QStringLiteral("ShapeUItem"))->rect = QRectF(u.x(), u.y(), boxWidth, 80);
  for (int row = 1; row <= 4; ++row) {
    // Rows sit at 9, 25, 41 and 57 px, 16 px apart; the entry column is 84 px right of the name
    // column.
    const int y = row < 4 ? u.y() + 9 + 16 * (row - 1) : u.y() + 57;
    b.Find(QStringLiteral("DBTextUItem%1").arg(row))->rect.moveTo(u.x() + 12, y);
    b.Find(QStringLiteral("DBTextUEntry%1").arg(row))->rect.moveTo(u.x() + 96, y);
  }

  b.Find(QStringLiteral("ShapeMemo"))->rect = l.memo;
  b.Find(QStringLiteral("DBTextMemo"))->rect = QRectF(l.memo).adjusted(8, 8, -8, -8);
}

// The page header and title bands are not switched here; they print whenever a record prints.
void TPrintFormatForm::SetBands(bool journal, bool recordGraph, bool album, bool closingGraph) {
  QuickRep.Find(QStringLiteral("BandLog"))->enabled = journal;
  QuickRep.Find(QStringLiteral("BandGraphSingle"))->enabled = recordGraph;
  QuickRep.Find(QStringLiteral("BandAlbum"))->enabled = album;
  QuickRep.Find(QStringLiteral("BandGraphPiling"))->enabled = closingGraph;
}

// Reads the page setup and the bands' enabled flags, so it must run after SetupPaper and SetBands.
// Example: A4 portrait is 297 − 25 − 25 = 247 mm, giving 2470 tenths; in landscape the length is
// the 210 mm width, giving 1600.
void TPrintFormatForm::ResetRunningValues() {
  FirstRecordFlag = true;
  GraphImageNumber = 1;
  const report::PageSetup& page = QuickRep.page;
  const double length = page.landscape ? page.paperMm.width() : page.paperMm.height();
  UsablePageLength = static_cast<int>((length - page.topMm - page.bottomMm) * 10.0);
  Band* title = QuickRep.Find(QStringLiteral("BandTitle"));
  title->height = layout_.titleHeight;
  titleHeight10_ = static_cast<int>(Tenths(title->height));
  // The first band after the title decides the room the title needs: the journal card, else the
  // album row, else the graph height.
  int first = 0;
  if (QuickRep.Find(QStringLiteral("BandLog"))->enabled) {
    first = layout_.journalHeight;
  } else if (QuickRep.Find(QStringLiteral("BandAlbum"))->enabled) {
    first = layout_.albumHeight;
  } else {
    first = layout_.graphHeight;
  }
  firstContentHeight10_ = static_cast<int>(Tenths(first));
}

std::vector<report::Page> TPrintFormatForm::Run() { return QuickRep.Run(); }

// Breaks the page before a title whose first content would not fit, so a title is never left alone
// at a page's foot. Example: A4 portrait with the journal card needs 63 + 719 tenths, so a title
// starting at 1688 tenths or lower breaks. The first record always starts a new page, and in two
// columns every record sets newSheet.
void TPrintFormatForm::TitleBeforePrint(Band& band, report::BandEvent& event) {
  const double y = Tenths(event.currentY) + titleHeight10_ + firstContentHeight10_;
  if (columns_ == 2) event.newSheet = true;
  if (y >= UsablePageLength) event.newPage = true;
  if (FirstRecordFlag) {
    event.newPage = true;
    FirstRecordFlag = false;
  }
  QString title;
  // Reads the date from the selection table directly. A null or missing date leaves only "()",
  // followed by " No." and the record number.
  const int dateIndex = selection_.FieldIndex(res::LoadStr(kDateField));
  if (dateIndex >= 0 && !selection_.Fields(dateIndex).IsNull()) {
    const double date = selection_.Fields(dateIndex).AsDateTime();
    title = fmt::DateToStr(date) + u'(' + res::LoadStr(fmt::WeekdayStringId(date)) + u')';
  } else {
    title = QStringLiteral("()");
  }
  band.Find(QStringLiteral("LabeDate"))->text =
      title + QStringLiteral(" No.") + selectionSource_->Text(res::LoadStr(kNoField));
}

void TPrintFormatForm::JournalBeforePrint(Band& band) {
  // A mode field of "2" prints ft and string 123 for temperature; any other value prints m and
  // string 122.
  const bool imperial = selectionSource_->Text(res::LoadStr(kModeField)).trimmed() == QStringLiteral("2");
  const QString length = imperial ? QStringLiteral("ft") : QStringLiteral("m");
  const QString temperature = res::LoadStr(imperial ? 123 : 122);
  for (const char* name : {"UVis", "UAveD", "UMaxD"}) band.Find(QString::fromLatin1(name))->text = length;
  for (const char* name : {"UTemp", "UAveW", "UMinW"}) band.Find(QString::fromLatin1(name))->text = temperature;
}

// The image is the only item of both graph bands. A missing or unreadable file disables it and
// sets the band height to 0, so the band takes no room; a readable file restores the band height.
void TPrintFormatForm::GraphBeforePrint(Band& band, const QString& imageName) {
  Item& image = band.items.front();
  const QString path = PrintWorkFolder + u'/' + imageName;
  const QImage picture = QFileInfo::exists(path) ? GraphPicture(path) : QImage();
  if (picture.isNull()) {
    image.enabled = false;
    image.picture = QImage();
    band.height = 0;
    return;
  }
  image.enabled = true;
  band.height = layout_.graphHeight;
  // A band width of 0 falls back to the layout's band width.
  image.rect = QRectF(0, 8, band.width > 0 ? band.width : layout_.bandWidth, layout_.graphHeight - 7);
  image.stretch = true;
  image.picture = picture;
}

// Every slot is reset first, so a picture from the previous row never carries over. An empty path
// leaves the slot blank; an unreadable size or a failed load shows only the gray frame; otherwise
// the image is placed fitted and centred horizontally.
void TPrintFormatForm::AlbumBeforePrint(Band& band) {
  for (int k = 1; k <= 3; ++k) {
    Item& image = *band.Find(AlbumField("ImageAlbum", k));
    Item& frame = *band.Find(AlbumField("FrameAlbum", k));
    const QRectF slot(layout_.slotLeft[k - 1], layout_.slotTop, layout_.slotWidth, layout_.slotHeight);
    const QString path = albumSource_ ? albumSource_->Text(AlbumField("Picture", k)).trimmed() : QString();
    frame.enabled = false;
    image.picture = QImage();
    image.rect = slot;
    image.stretch = true;
    if (path.isEmpty()) {
      image.enabled = false;
      continue;
    }
    image.enabled = true;
    // QImageReader::size reads only the header; a file that does not exist gives an invalid size.
    const QSize size = QFileInfo::exists(path) ? QImageReader(path).size() : QSize();
    if (!size.isValid() || size.isEmpty()) {
      frame.enabled = true;  // a missing picture: an empty frame of the slot
      continue;
    }
    const Fit fit = FitAlbumPicture(size.width(), size.height(), layout_.slotWidth, layout_.slotHeight);
    image.picture = Picture(path, fit.width, fit.height);
    if (image.picture.isNull()) {
      frame.enabled = true;
      continue;
    }
    image.rect = QRectF(layout_.slotLeft[k - 1] + fit.offset, layout_.slotTop, fit.width, fit.height);
  }
}

// The key holds path and size, so one file at two sizes is cached twice; a failed read is stored
// as a null image and not retried. Example: w 120 at 300 dpi and 96 px per inch gives a target
// width of 375. A source smaller than the target is scaled to fit inside it with its own aspect
// ratio kept.
QImage TPrintFormatForm::Picture(const QString& path, int w, int h) {
  const QString key = QStringLiteral("%1|%2x%3").arg(path).arg(w).arg(h);
  const auto found = pictures_.constFind(key);
  if (found != pictures_.constEnd()) return *found;
  QImageReader reader(path);
  const QSize full = reader.size();
  QSize target(qRound(w * kPictureDpi / report::kPxPerInch), qRound(h * kPictureDpi / report::kPxPerInch));
  if (full.isValid() && (full.width() < target.width() || full.height() < target.height())) {
    target = full.scaled(target, Qt::KeepAspectRatio);
  }
  reader.setScaledSize(target);
  QImage image = reader.read();
  pictures_.insert(key, image);
  return image;
}

// Graphs are cached at full size under the bare path. These keys cannot collide with Picture's,
// which always contain "|" and the size.
QImage TPrintFormatForm::GraphPicture(const QString& path) {
  const auto found = pictures_.constFind(path);
  if (found != pictures_.constEnd()) return *found;
  QImage image(path);
  pictures_.insert(path, image);
  return image;
}

}  // namespace print
