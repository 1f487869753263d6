/*
 * Draws the small preview pictures of the page layouts. A table maps each code to the parts drawn
 * per record, in page order, and to whether one overlay graph ends the page. LayoutPicture draws a
 * sheet with a title bar, then one record (two for codes of 200 and up), each with its own title
 * line. Parts are stacked downward with DrawPart, at heights taken from Height.
 */
#include "html/LayoutPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <map>
#include <string>

namespace html {

namespace {

struct Shape {
  const char* perRecord;  // J journal, G graph, A album, in page order
  bool overlay;           // one graph of all records at the end
};

// Built once on the first call; a code missing here gives a blank sheet.
const std::map<int, Shape>& Shapes() {
  static const std::map<int, Shape> shapes{
      {101, {"JGA", false}}, {102, {"JA", true}},  {103, {"JG", false}}, {104, {"JA", false}},
      {105, {"GA", false}},  {106, {"A", true}},   {107, {"J", false}},  {108, {"G", false}},
      {109, {"A", false}},   {201, {"JGA", false}}, {202, {"JAG", false}}, {203, {"JA", true}},
      {204, {"JG", false}},  {205, {"J", true}},   {206, {"JA", false}}, {207, {"J", false}},
      {208, {"GA", false}},  {209, {"AG", false}}, {210, {"A", true}},   {211, {"G", false}},
      {212, {"A", false}},
  };
  return shapes;
}

const QColor kInk(70, 70, 70);
const QColor kJournal(120, 150, 200);
const QColor kGraph(200, 60, 60);
const QColor kAlbum(90, 160, 90);

// One part in the rectangle `r`.
void DrawPart(QPainter& p, char part, const QRectF& r) {
  switch (part) {
    case 'J':
      p.setPen(QPen(kJournal, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
      // Two rules split the box into thirds; the "- 1" keeps rounding from adding a third rule on
      // the bottom edge, where the next y lands exactly.
      for (double y = r.top() + r.height() / 3; y < r.bottom() - 1; y += r.height() / 3) {
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
      }
      p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
      break;
    case 'G': {
      p.setPen(QPen(kInk, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
      // A sketch of a dive profile: down from the top left, along near the bottom, then back up at
      // the right.
      QPainterPath dive(QPointF(r.left() + 2, r.top() + 2));
      dive.lineTo(r.left() + r.width() * 0.2, r.bottom() - 3);
      dive.lineTo(r.left() + r.width() * 0.6, r.bottom() - 5);
      dive.lineTo(r.right() - 3, r.top() + 3);
      p.setPen(QPen(kGraph, 1.5));
      p.drawPath(dive);
      break;
    }
    case 'A':
      p.setPen(Qt::NoPen);
      p.setBrush(kAlbum);
      for (int k = 0; k < 3; ++k) {
        // Three equal tiles with 4-pixel gaps: a 54-wide box gives tiles (54 - 8) / 3, about 15.3
        // wide.
        const double w = (r.width() - 8) / 3;
        p.drawRect(QRectF(r.left() + k * (w + 4), r.top(), w, r.height()));
      }
      break;
    default:
      break;
  }
}

// Parts are flatter for several records so that two records fit on the sheet.
double Height(char part, bool several) {
  if (several) return part == 'J' ? 10 : 8;
  return part == 'J' ? 22 : part == 'G' ? 18 : 14;
}

}  // namespace

QImage LayoutPicture(int code) {
  QImage image(80, 100, QImage::Format_RGB32);
  image.fill(QColor(235, 235, 235));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF sheet(8, 4, 64, 92);
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawRect(sheet);
  const auto it = Shapes().find(code);
  if (it == Shapes().end()) return image;
  const Shape& shape = it->second;
  const bool several = code >= 200;
  // Parts are inset 5 pixels on each side of the sheet, so they start at x = 13 and are 54 wide.
  const double left = sheet.left() + 5;
  const double width = sheet.width() - 10;
  double y = sheet.top() + 4;
  // The page title.
  p.fillRect(QRectF(left + 12, y, width - 24, 3), kInk);
  y += 7;
  for (int record = 0; record < (several ? 2 : 1); ++record) {
    if (several) {
      p.fillRect(QRectF(left, y, width / 2, 2), kInk);  // the record's title line
      y += 4;
    }
    for (const char* part = shape.perRecord; *part; ++part) {
      const double h = Height(*part, several);
      DrawPart(p, *part, QRectF(left, y, width, h));
      y += h + 3;
    }
  }
  // The overlay comes after all records. For 102: the title ends at y 15, J takes 22 + 3 and A 14
  // + 3, leaving y = 57, so the graph spans 57 to 75.
  if (shape.overlay) DrawPart(p, 'G', QRectF(left, y, width, several ? 16 : 18));
  return image;
}

}  // namespace html
