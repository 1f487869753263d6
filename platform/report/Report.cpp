/*
 * Lays report bands out into pages of placed items and holds the page-geometry helpers. Run walks
 * the master rows. For each row it places the detail and child bands once, and each enabled
 * sub-detail band once per sub-row; the summaries come last. StartPage and NextColumn move the
 * shared cursor (y_, column_, columnTop_). PlaceBand runs the band events, lets them hide the band
 * or force a break, and then appends the band and its items to the last page. Run must be called
 * for any cursor state to be meaningful.
 */
#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <algorithm>

namespace report {

namespace {

// Tolerance used when testing whether a band still fits above the page bottom.
constexpr double kSlack = 0.001;  // px: what counts as "the same position"

// Texts are measured as they print at 96 dpi, the resolution of the px.
double TextWidth(const Item& item) {
  // A 1×1 image at 96 dpi serves as the measuring device, built once: dots per metre = round(96 /
  // 25.4 × 1000) = 3780. Font metrics on it give widths in px at the printed size.
  static const QImage sheet = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kPxPerInch / kMmPerInch * 1000.0);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  const QFontMetricsF metrics(item.font, &sheet);
  double widest = 0.0;
  // For several lines the widest counts; ceil rounds up so the box is never narrower than the
  // text, e.g. 57.2 becomes 58.
  for (const QString& line : item.text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return std::ceil(widest);
}

}  // namespace

QSizeF PaperMm(const QString& name) {
  if (name == QStringLiteral("A4")) return {210.0, 297.0};
  if (name == QStringLiteral("A5")) return {148.0, 210.0};
  if (name == QStringLiteral("B5")) return {182.0, 257.0};
  if (name == QStringLiteral("Letter")) return {215.9, 279.4};
  // An unknown name gives an empty size.
  return {};
}

QFont ArialFont(int points, bool bold) {
  QFont font(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
  // The families are tried in this order when Arial is not installed.
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                    QStringLiteral("DejaVu Sans Condensed")});
  return font;
}

double TextWidthPx(const Item& item) { return TextWidth(item); }

Item* Band::Find(const QString& itemName) {
  for (Item& item : items) {
    if (item.name == itemName) return &item;
  }
  return nullptr;
}

QSizeF PageSetup::SheetPx() const {
  // For A4, 210 × 297 mm gives about 793.7 × 1122.5 px; landscape swaps the two.
  const QSizeF portrait(MmToPx(paperMm.width()), MmToPx(paperMm.height()));
  return landscape ? portrait.transposed() : portrait;
}

QRectF PageSetup::PrintablePx() const {
  const QSizeF sheet = SheetPx();
  const QPointF topLeft(MmToPx(leftMm), MmToPx(topMm));
  const QPointF bottomRight(sheet.width() - MmToPx(rightMm), sheet.height() - MmToPx(bottomMm));
  // normalized() keeps the rectangle's size non-negative even when the margins add up to more than
  // the sheet.
  return QRectF(topLeft, bottomRight).normalized();
}

double PageSetup::ColumnWidthPx() const {
  const int n = std::max(1, columns);
  // A columns value below 1 counts as 1. For example, a printable width of 600 px with 2 columns
  // and 5 mm (18.9 px) between them gives (600 − 18.9) / 2 = 290.55; when the gaps exceed the
  // width, the result is 0.
  return std::max(0.0, (PrintablePx().width() - (n - 1) * MmToPx(columnSpaceMm)) / n);
}

Band* Report::Find(const QString& bandName) {
  for (Band& band : bands) {
    if (band.name == bandName) return &band;
  }
  return nullptr;
}

std::vector<Page> Report::Run() {
  pages_.clear();
  // Without a data source there are no rows; a report then gets a page (header and summary) only
  // when printIfEmpty is set.
  const int rows = data ? data->Count() : 0;
  if (rows == 0 && !printIfEmpty) return {};

  StartPage();
  for (int row = 0; row < rows; ++row) {
    data->SetRow(row);
    for (Band& band : bands) {
      // Page headers are placed by StartPage and summaries after the row loop, so both are skipped
      // here.
      if (band.kind == BandKind::PageHeader || band.kind == BandKind::Summary) continue;
      if (band.kind != BandKind::SubDetail) {
        BandEvent event;
        event.masterRow = row;
        PlaceBand(band, event);
        continue;
      }
      if (!band.data || !band.enabled) continue;
      // SetMaster comes before Count, so that Count gives the current master's rows.
      band.data->SetMaster(row);
      const int subRows = band.data->Count();
      for (int sub = 0; sub < subRows; ++sub) {
        band.data->SetRow(sub);
        BandEvent event;
        event.masterRow = row;
        event.subRow = sub;
        PlaceBand(band, event);
      }
    }
  }
  for (Band& band : bands) {
    if (band.kind != BandKind::Summary) continue;
    BandEvent event;
    PlaceBand(band, event);
  }
  // The pages are moved out; the next Run starts by clearing pages_.
  return std::move(pages_);
}

void Report::StartPage() {
  pages_.emplace_back();
  column_ = 0;
  y_ = page.PrintablePx().top();
  // With pageHeaderOnFirstPage false, the header appears from the second page on.
  const bool headerHere = pageHeaderOnFirstPage || pages_.size() > 1;
  for (Band& band : bands) {
    if (band.kind != BandKind::PageHeader || !headerHere) continue;
    BandEvent event;
    PlaceBand(band, event);
  }
  // Further columns start below the header, and ColumnIsEmpty measures from this point.
  columnTop_ = y_;
}

void Report::NextColumn() {
  // On the last column a new page starts instead; a columns value below 1 counts as 1.
  if (column_ + 1 < std::max(1, page.columns)) {
    ++column_;
    y_ = columnTop_;
  } else {
    StartPage();
  }
}

void Report::PlaceBand(Band& band, BandEvent& event) {
  if (!band.enabled) return;
  // currentY is set before beforePrint, so the handler sees where the band would start.
  event.currentY = y_;
  if (band.beforePrint) band.beforePrint(band, event);
  // A hidden band still gets afterPrint, so the handler can undo what beforePrint changed.
  if (!event.print) {
    if (band.afterPrint) band.afterPrint(band);
    return;
  }
  const bool header = band.kind == BandKind::PageHeader;
  if (!header) {
    // Breaks are skipped where they would leave an empty column or page behind: newSheet on the
    // empty first column, or newPage on an empty column, changes nothing.
    if (event.newSheet && (column_ > 0 || !ColumnIsEmpty())) {
      StartPage();
    } else if (event.newPage && !ColumnIsEmpty()) {
      NextColumn();
    }
    // A band that does not fit goes on in the next column or page, unless
    // nothing else is there: then it is cut at the page's bottom.
    if (band.height > 0 && y_ + band.height > PageBottom() + kSlack && !ColumnIsEmpty()) NextColumn();
  }

  const QRectF printable = page.PrintablePx();
  const double columnWidth = header ? printable.width() : page.ColumnWidthPx();
  // The page header spans the full printable width. Other bands take one column, offset by whole
  // columns and gaps: column 1 with width 290.55 and an 18.9 px gap starts 309.45 px in.
  const double left =
      printable.left() + (header ? 0.0 : column_ * (columnWidth + MmToPx(page.columnSpaceMm)));
  const double width = band.width > 0 ? band.width : columnWidth;
  // Data texts in a sub-detail band read the band's own source; all others read the master source.
  const DataSource* source = band.kind == BandKind::SubDetail ? band.data : data;

  Page& current = pages_.back();
  // The band's rectangle is recorded even when none of its items end up placed.
  current.bands.push_back({band.name, QRectF(left, y_, width, band.height), header ? 0 : column_});
  for (const Item& item : band.items) {
    if (!item.enabled) continue;
    PlacedItem placed{item, item.rect.translated(left, y_)};
    // A data text with no source prints empty.
    if (item.kind == ItemKind::DataText) placed.item.text = source ? source->Text(item.field) : QString();
    const bool text = item.kind == ItemKind::Label || item.kind == ItemKind::DataText;
    // Auto-size keeps the left edge and takes the measured width; a word-wrapped text keeps its
    // designed width.
    if (text && item.autoSize && !item.wordWrap) placed.rect.setWidth(TextWidth(placed.item));
    if (item.kind == ItemKind::Image && item.picture.isNull()) continue;
    current.items.push_back(std::move(placed));
  }
  // The cursor advances by the full height even when the band was cut at the page's bottom.
  y_ += band.height;
  if (band.afterPrint) band.afterPrint(band);
}

}  // namespace report
