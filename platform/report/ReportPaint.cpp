// Painting laid-out pages: on a printer, into a PDF file, into images.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "platform/report/Report.h"

namespace report {

namespace {

// The painter is scaled so that one px is dpi/96 device dots; Qt sizes a
// font by the device's own resolution before that scale applies, so the
// point size is taken down by the same factor to print at its true size.
QFont FontOn(const QFont& font, const QPaintDevice& device) {
  QFont f = font;
  const double deviceDpi = device.logicalDpiY() > 0 ? device.logicalDpiY() : kPxPerInch;
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
  // The point size falls back to 9 when the font has none (a pixel-sized font). For example, 10 pt
  // on a 300 dpi device becomes 10 × 96 / 300 = 3.2 pt; the painter's scale of 300/96 brings it
  // back to 10 pt.
  f.setPointSizeF(points * kPxPerInch / deviceDpi);
  return f;
}

void PaintShape(const Item& item, const QRectF& r, QPainter& painter) {
  QPen pen(item.color);
  pen.setWidthF(item.penWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // Outlines lie inside the item's rectangle.
  const double half = item.penWidth / 2.0;
  // Insetting by half the pen width keeps the stroke inside the rectangle: a 2 px pen draws 1 px
  // in from each edge.
  const QRectF in = r.adjusted(half, half, -half, -half);
  switch (item.shape) {
    case ShapeKind::Rectangle:
      painter.drawRect(in);
      break;
    case ShapeKind::HorizontalLine:
      // Centre lines use the full rectangle's length rather than the inset one.
      painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
      break;
    case ShapeKind::VerticalLine:
      painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
      break;
    case ShapeKind::LeftAndRight:
      // Side lines run the full height at the inset x positions, so their strokes stay inside the
      // left and right edges.
      painter.drawLine(QPointF(in.left(), r.top()), QPointF(in.left(), r.bottom()));
      painter.drawLine(QPointF(in.right(), r.top()), QPointF(in.right(), r.bottom()));
      break;
    case ShapeKind::TopAndBottom:
      painter.drawLine(QPointF(r.left(), in.top()), QPointF(r.right(), in.top()));
      painter.drawLine(QPointF(r.left(), in.bottom()), QPointF(r.right(), in.bottom()));
      break;
  }
}

void PaintText(const Item& item, const QRectF& r, QPainter& painter) {
  painter.setFont(FontOn(item.font, *painter.device()));
  painter.setPen(item.color);
  // The alignment flags are passed to drawText as they stand.
  int flags = static_cast<int>(item.alignment);
  if (item.wordWrap) {
    flags |= Qt::TextWordWrap;
    painter.save();
    // The clip is saved and restored, so wrapped text is cut at its rectangle without clipping the
    // items painted after it.
    painter.setClipRect(r, Qt::IntersectClip);
    painter.drawText(r, flags, item.text);
    painter.restore();
  } else {
    // Unwrapped text may run past its rectangle rather than being cut off.
    painter.drawText(r, flags | Qt::TextDontClip, item.text);
  }
}

void PaintImage(const Item& item, const QRectF& r, QPainter& painter) {
  if (item.stretch) {
    painter.drawImage(r, item.picture);
  } else {
    // Without stretching, the image keeps its own size, one image pixel per px, from the top left
    // corner.
    painter.drawImage(QRectF(r.topLeft(), QSizeF(item.picture.size())), item.picture);
  }
}

}  // namespace

void PaintPage(const Page& page, QPainter& painter, double dpi) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // After this scale, px coordinates from the layout land on device dots: at 300 dpi one px is
  // 3.125 dots.
  painter.scale(dpi / kPxPerInch, dpi / kPxPerInch);
  for (const PlacedItem& placed : page.items) {
    switch (placed.item.kind) {
      case ItemKind::Label:
      case ItemKind::DataText:
        PaintText(placed.item, placed.rect, painter);
        break;
      case ItemKind::Shape:
        PaintShape(placed.item, placed.rect, painter);
        break;
      case ItemKind::Image:
        PaintImage(placed.item, placed.rect, painter);
        break;
    }
  }
  painter.restore();
}

QImage RenderPage(const Page& page, const PageSetup& setup, double dpi) {
  const QSizeF sheet = setup.SheetPx() * (dpi / kPxPerInch);
  // The sheet is scaled to dpi, and each side is at least 1 pixel, so a zero-sized setup still
  // makes an image.
  QImage image(qMax(1, qRound(sheet.width())), qMax(1, qRound(sheet.height())), QImage::Format_RGB32);
  // The image's resolution is set to dpi, which FontOn reads through logicalDpiY: 300 dpi gives
  // 11811 dots per metre.
  const int dotsPerMeter = qRound(dpi / kMmPerInch * 1000.0);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(page, painter, dpi);
  return image;
}

bool Print(const std::vector<Page>& pages, const PageSetup& setup, QPrinter& printer) {
  // An exact custom size, so the printer's sheet is the setup's millimetres and not the nearest
  // standard paper.
  const QPageSize size(setup.paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  // Full page with zero margins puts the painter's origin at the sheet's top left corner, where
  // the layout's px coordinates start.
  printer.setFullPage(true);
  if (!printer.setPageLayout(QPageLayout(size, setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter))) {
    return false;
  }
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The printer's resolution sets PaintPage's scale.
  const double dpi = printer.resolution();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // A new page is started between pages only, never before the first.
    if (i > 0 && !printer.newPage()) return false;
    PaintPage(pages[i], painter, dpi);
  }
  // The result of finishing the job is what the caller receives.
  return painter.end();
}

bool WritePdf(const std::vector<Page>& pages, const PageSetup& setup, const QString& path) {
  // High resolution gives PaintPage a fine dpi for the PDF.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setCreator(QStringLiteral("Keldoran"));
  return Print(pages, setup, printer);
}

}  // namespace report
