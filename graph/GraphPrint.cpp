/*
 * Builds the printed page for the graph: a page-header band holding a title and a detail band
 * holding the chart picture. The picture is fitted into the paper's box by FitImage, and
 * GraphPaperFor supplies the sizes for each paper choice. A one-row data source makes the report
 * print that page once, or not at all when there is no picture.
 */
#include "graph/GraphPrint.h"

#include <algorithm>

#include "resources/Strings.h"

namespace graph {

namespace {

constexpr double kMarginMm = 25.0;
constexpr int kTitleBandHeight = 38;  // the title sits 96 px below the sheet's top edge

// One row so that the page prints once.
class OnePicture final : public report::DataSource {
 public:
  // Count is 1 when a picture exists and 0 when it does not, so the detail band prints once or is
  // skipped.
  explicit OnePicture(bool present) : present_(present) {}
  int Count() const override { return present_ ? 1 : 0; }
  void SetRow(int) override {}
  QString Text(const QString&) const override { return {}; }

 private:
  bool present_;
};

}  // namespace

ImageFit FitImage(int W, int H, int w0, int h0) {
  // A picture without size fills the box rather than dividing by zero.
  if (w0 <= 0 || h0 <= 0) return {W, H, 0};
  // The ratios compare height to width. A taller ratio than the box means the picture's height is
  // what limits it.
  const float picture = static_cast<float>(h0) / static_cast<float>(w0);
  const float box = static_cast<float>(H) / static_cast<float>(W);
  // The ratios are compared as exact floats, so only an exact match skips the scaling.
  if (picture == box) return {W, H, 0};
  if (picture > box) {
    // For example, a 400 × 300 box and a 200 × 200 picture give scale 1.5, width 300 and offset
    // 50, centring it horizontally.
    const float scale = static_cast<float>(H) / static_cast<float>(h0);
    const int width = static_cast<int>(static_cast<float>(w0) * scale);
    return {width, H, (W - width) / 2};
  }
  // For example, a 400 × 300 box and a 400 × 100 picture give height 100 and offset 0. A wide
  // picture fills the width and sits at the box's top, with no vertical offset.
  const float scale = static_cast<float>(W) / static_cast<float>(w0);
  return {W, static_cast<int>(static_cast<float>(h0) * scale), 0};
}

GraphPaper GraphPaperFor(const QString& paper, bool landscape) {
  // The values follow GraphPaper's field order: landscape, title font size, title left, box width,
  // box height, fromTable. A5 and B5 ignore the landscape argument.
  if (paper == QStringLiteral("A5")) return {false, 13, 296, 370, 567, true};
  if (paper == QStringLiteral("B5")) return {false, 13, 424, 499, 744, true};
  if (paper == QStringLiteral("Letter")) {
    return landscape ? GraphPaper{true, 16, 744, 867, 585, true} : GraphPaper{false, 16, 504, 627, 827, true};
  }
  // Any name other than A5, B5 or Letter gets the A4 values. Only A4 landscape has fromTable
  // false.
  return landscape ? GraphPaper{true, 16, 808, 934, 567, false} : GraphPaper{false, 16, 480, 605, 895, true};
}

report::Report GraphReport(const QString& paper, bool landscape, const QImage& picture) {
  const GraphPaper p = GraphPaperFor(paper, landscape);
  report::Report r;
  // An unknown paper name falls back to the A4 sheet size.
  r.page.paperMm = report::PaperMm(paper).isEmpty() ? report::PaperMm(QStringLiteral("A4")) : report::PaperMm(paper);
  r.page.landscape = p.landscape;
  r.page.leftMm = r.page.topMm = r.page.rightMm = r.page.bottomMm = kMarginMm;

  report::Band title;
  title.name = QStringLiteral("BandTitle");
  title.kind = report::BandKind::PageHeader;
  title.height = kTitleBandHeight;
  report::Item label;
  label.name = QStringLiteral("LabelHeader");
  label.text = res::LoadStr(1);
  label.font = report::ArialFont(p.titleFontSize, true);
  // The title keeps inside the box: its left edge moves in when the text
  // would run past the box's right edge.
  const double left = std::max(0.0, std::min<double>(p.titleLeft, p.boxWidth - report::TextWidthPx(label)));
  label.rect = QRectF(left, 4, 0, kTitleBandHeight - 4);
  title.items.push_back(label);

  const ImageFit fit = FitImage(p.boxWidth, p.boxHeight, picture.width(), picture.height());
  report::Band graph;
  graph.name = QStringLiteral("BandGraph");
  graph.kind = report::BandKind::Detail;
  graph.height = p.boxHeight;
  report::Item image;
  // The item name tells whether the printed picture is the stored one or the file's, following the
  // paper's fromTable.
  image.name = p.fromTable ? QStringLiteral("QRDBImage") : QStringLiteral("ImageGraph");
  image.kind = report::ItemKind::Image;
  image.picture = picture;
  image.stretch = true;
  image.rect = QRectF(fit.offset, 0, fit.width, fit.height);
  graph.items.push_back(image);

  r.bands = {title, graph};
  // These are function-local statics, so they outlive the returned report and its data pointer
  // stays valid after the function returns.
  static OnePicture present(true), absent(false);
  r.data = picture.isNull() ? &absent : &present;
  return r;
}

}  // namespace graph
