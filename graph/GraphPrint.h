#pragma once
// The printed page of the graph window: the captured picture of the chart
// and its legend, fitted into a box of the paper under a title. Nothing
// here needs a display.
#include <QImage>
#include <QString>

#include "platform/report/Report.h"

namespace graph {

// A picture of w0 × h0 fitted into a box of W × H: the printed width and
// height and how far it sits in from the box's left edge.
struct ImageFit {
  int width = 0;
  int height = 0;
  int offset = 0;
  bool operator==(const ImageFit&) const = default;
};
ImageFit FitImage(int W, int H, int w0, int h0);

// What a paper choice prints.
struct GraphPaper {
  bool landscape = false;
  int titleFontSize = 16;
  int titleLeft = 0;
  int boxWidth = 0;
  int boxHeight = 0;
  bool fromTable = true;  // the picture as stored in "GraphView.DB", else the file's
};
// `paper`: "A4", "A5", "B5" or "Letter"; A5 and B5 always print upright.
GraphPaper GraphPaperFor(const QString& paper, bool landscape);

// The one-page report of `picture` on `paper`; an empty picture prints
// nothing.
report::Report GraphReport(const QString& paper, bool landscape, const QImage& picture);

}  // namespace graph
