#pragma once
// A banded report on QPainter: a page header, detail bands with their
// children and sub-details (master-detail), and a summary, laid out on
// pages of a given paper in one or more columns, then painted on any paint
// device: a printer, a PDF file or images for a preview.
//
// Geometry is in screen pixels at 96 per inch ("px"), as reports are
// designed; paper and margins are in millimetres. Laying out and painting
// are two steps: Run() turns the bands and the data into pages of placed
// items, and PaintPage() draws one page at any resolution. The engine knows
// nothing of what it prints; the data come through DataSource.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace report {

inline constexpr double kPxPerInch = 96.0;
inline constexpr double kMmPerInch = 25.4;
inline double MmToPx(double mm) { return mm * kPxPerInch / kMmPerInch; }
inline double PxToMm(double px) { return px * kMmPerInch / kPxPerInch; }

// Rows the report walks through. The master source of a report gives one
// detail pass a row; a sub-detail band's source is told which master row is
// current and then gives that master's rows.
class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual int Count() const = 0;
  virtual void SetRow(int row) = 0;
  // The current row's value of `field` as text; empty when there is none.
  virtual QString Text(const QString& field) const = 0;
  // Called with the master's row before a sub-detail band runs over this
  // source.
  virtual void SetMaster(int /*masterRow*/) {}
};

enum class ItemKind { Label, DataText, Shape, Image };

// The outlines a shape item draws inside its rectangle.
enum class ShapeKind { Rectangle, HorizontalLine, VerticalLine, LeftAndRight, TopAndBottom };

struct Item {
  QString name;
  ItemKind kind = ItemKind::Label;
  QRectF rect;            // px, relative to the band's top left corner
  bool enabled = true;

  // Label and DataText
  QString text;           // a label's caption; a data text's value once placed
  QString field;          // DataText: the field of the band's data source
  QFont font;             // its point size is printed at that size on every device
  QColor color = Qt::black;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  bool autoSize = true;   // text: as wide as its text, from the left edge
  bool wordWrap = false;  // text: broken into lines inside the rectangle

  // Shape
  ShapeKind shape = ShapeKind::Rectangle;
  double penWidth = 1.0;  // px

  // Image: drawn into the rectangle when stretched, else at its own size
  // (one image pixel a px) from the top left corner.
  QImage picture;
  bool stretch = false;
};

enum class BandKind { PageHeader, Detail, Child, SubDetail, Summary };

struct Band;

// What a band event may look at and change while the report runs.
struct BandEvent {
  int masterRow = -1;     // the master source's current row (-1 in page header and summary)
  int subRow = -1;        // a sub-detail band's current row
  double currentY = 0.0;  // px from the page's top edge where the band would start
  bool print = true;      // false: the band is left out this time
  bool newPage = false;   // true: the band starts a new column or page
  bool newSheet = false;  // true: the band starts a new page, even with a column free
};

struct Band {
  QString name;
  BandKind kind = BandKind::Detail;
  double height = 0.0;    // px
  double width = 0.0;     // px; 0 = the column's width
  bool enabled = true;
  std::vector<Item> items;
  DataSource* data = nullptr;  // SubDetail: the rows it runs over

  // Before the band is placed: may change the band and its items, hide it
  // for this time or send it to a new page.
  std::function<void(Band&, BandEvent&)> beforePrint;
  // After it was placed (or left out): may reset what the event changed.
  std::function<void(Band&)> afterPrint;

  Item* Find(const QString& itemName);
};

// Portrait width and height in millimetres of the sheets "A4", "A5", "B5"
// (the Japanese B5, 182 × 257) and "Letter"; empty for another name.
QSizeF PaperMm(const QString& name);

// Arial at `points`, or where it is missing a font of its width: reports
// are laid out for Arial's metrics, and a wider stand-in would run labels
// into their values.
QFont ArialFont(int points, bool bold = false);

// How wide a text item's text prints, in px.
double TextWidthPx(const Item& item);

struct PageSetup {
  QSizeF paperMm{210.0, 297.0};  // portrait width and height of the sheet
  bool landscape = false;
  double leftMm = 25.0, topMm = 25.0, rightMm = 25.0, bottomMm = 25.0;
  int columns = 1;
  double columnSpaceMm = 0.0;

  QSizeF SheetPx() const;        // the sheet as it lies (landscape turned), px
  QRectF PrintablePx() const;    // inside the margins, px from the sheet's top left
  double ColumnWidthPx() const;
};

struct PlacedItem {
  Item item;     // as it was when placed: text resolved, picture loaded
  QRectF rect;   // px from the sheet's top left corner
};

struct Page {
  std::vector<PlacedItem> items;
  // Where each placed band lies on this page, in placing order: for tests
  // and for whoever wants to know the flow.
  struct PlacedBand {
    QString name;
    QRectF rect;
    int column = 0;
  };
  std::vector<PlacedBand> bands;
};

class Report {
 public:
  PageSetup page;
  // Bands in print order. Per master row: the detail bands with their
  // children and sub-details as they stand in this list; the page header on
  // every page (or the first only) and the summary once at the end.
  std::vector<Band> bands;
  DataSource* data = nullptr;
  bool pageHeaderOnFirstPage = true;
  bool printIfEmpty = false;

  Band* Find(const QString& bandName);

  // Lays the report out: every band event runs once per placing.
  std::vector<Page> Run();

  // During Run(): px from the top of the sheet where the next band starts,
  // and the bottom of the printable area.
  double CurrentY() const { return y_; }
  double PageBottom() const { return page.PrintablePx().bottom(); }

 private:
  void StartPage();
  void NextColumn();
  void PlaceBand(Band& band, BandEvent& event);
  bool ColumnIsEmpty() const { return y_ <= columnTop_ + 0.001; }

  std::vector<Page> pages_;
  double y_ = 0.0;
  double columnTop_ = 0.0;
  int column_ = 0;
};

// Paints a laid-out page on `painter`, whose device shows the sheet from its
// top left corner at `dpi` dots per inch (a printer's resolution, or 96 ×
// zoom for a preview). Fonts keep their point size at every resolution.
void PaintPage(const Page& page, QPainter& painter, double dpi);

// A page as a white sheet image at `dpi` (96 = 100 %).
QImage RenderPage(const Page& page, const PageSetup& setup, double dpi);

// Sets the printer's sheet to `setup` (paper size, orientation, full page)
// and prints every page. False when the printer could not begin or a new
// page could not be started.
bool Print(const std::vector<Page>& pages, const PageSetup& setup, QPrinter& printer);

// The pages as a PDF file: texts stay text, pictures are images.
bool WritePdf(const std::vector<Page>& pages, const PageSetup& setup, const QString& path);

}  // namespace report
