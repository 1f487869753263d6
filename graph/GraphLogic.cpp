/*
 * Helpers for the graph window that need no display. They check how many rows are selected, turn
 * work-table rows into chart points, format the values shown at the cursor and move the cursor,
 * convert Windows RGB values to colours, and copy the stored graph look onto the chart model. The
 * last two functions translate between the option bits and the panel dialog's choices, in both
 * directions.
 */
#include "graph/GraphLogic.h"

#include <algorithm>

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>

#include "platform/os/Formats.h"
#include "store/DiveProfile.h"

namespace graph {

// A selection of zero or fewer rows is reported as "no profile", and more than kLines rows as too
// many.
int CheckSelection(int selected) {
  if (selected <= 0) return store::kNoProfile;
  if (selected > kLines) return kTooManyDives;
  return 0;
}

// Precondition: texts holds at least as many entries as seconds. Each time is divided by 86400 to
// give days, so 90 s becomes about 0.00104 on the x axis.
std::vector<QPointF> SeriesPoints(const LineValues& values) {
  std::vector<QPointF> points;
  points.reserve(values.seconds.size());
  for (std::size_t i = 0; i < values.seconds.size(); ++i) {
    points.emplace_back(values.seconds[i] / 86400.0, store::ValueOfText(values.texts[i]));
  }
  return points;
}

QString CursorDepthText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QString();
  const std::optional<double> value = fmt::StrToFloat(trimmed);
  // Any text that parses as zero, such as "0" or "0.00", shows nothing. Text that does not parse
  // still has its leading zeros stripped below.
  if (value && *value == 0) return QString();
  qsizetype lead = 0;
  while (lead < trimmed.size() && trimmed.at(lead) == u'0') ++lead;
  // The second trim removes blanks that were left after the stripped zeros.
  return trimmed.mid(lead).trimmed();
}

// A zero delta returns the cursor unchanged. A cursor already outside the range on the side it
// moves toward also stays where it is.
int MoveCursor(int cursor, int delta, int minimum, int maximum) {
  if (delta < 0) {
    if (cursor < minimum) return cursor;
    // For example, cursor 3 with delta -5 and minimum 0 gives max(-2, 0) = 0.
    return std::max(cursor + delta, minimum);
  }
  if (delta > 0) {
    if (cursor >= maximum) return cursor;
    // For example, cursor 298 with delta +5 and maximum 300 gives 300.
    return std::min(cursor + delta, maximum);
  }
  return cursor;
}

// Negative times show as 0.
QString CursorTimeText(int seconds) { return store::SampleTimeText(std::max(seconds, 0)); }

// Red comes from the low byte and blue from the third byte, so 0x123456 gives red 0x56, green 0x34
// and blue 0x12.
QColor ToColor(WinColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// Alpha is dropped, and blue is shifted into the third byte, mirroring ToColor.
WinColor ToWinColor(const QColor& c) {
  return static_cast<WinColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QImage GradientImage(WinColor start, WinColor end) {
  QImage image(640, 400, QImage::Format_RGB32);
  QPainter painter(&image);
  // The gradient runs from the bottom edge (stop 0) to the top edge (stop 1).
  QLinearGradient gradient(0, image.height(), 0, 0);
  gradient.setColorAt(0, ToColor(start));
  gradient.setColorAt(1, ToColor(end));
  painter.fillRect(image.rect(), gradient);
  return image;
}

void ApplyConfToChart(const GraphConf& conf, chart::Chart& chart, QString& imagePath,
                      const QString& gradientPath) {
  chart.view3D = (conf.Flags & GraphConf::View3D) != 0;
  chart.bottomWallColor = ToColor(conf.BottomWallColor);
  chart.leftWallColor = ToColor(conf.LeftWallColor);
  chart.panelColor = ToColor(conf.PanelColor);
  chart.backColor = ToColor(conf.BackColor);
  // The background and picture are reset first, so a configuration without the picture and
  // gradient bits always ends on the plain colour.
  chart.background = chart::Background::Color;
  chart.picture = QImage();

  if (conf.Flags & GraphConf::Picture) {
    // Stretch takes precedence over tile, and tile over centre. With neither bit set, the picture
    // is centred.
    chart.pictureMode = (conf.Flags & GraphConf::PictureStretch) ? chart::PictureMode::Stretch
                        : (conf.Flags & GraphConf::PictureTile) ? chart::PictureMode::Tile
                                                                : chart::PictureMode::Center;
    imagePath = conf.ImageFile;
    if (!imagePath.isEmpty()) {
      QImage picture;
      if (QFileInfo::exists(imagePath) && picture.load(imagePath)) {
        chart.picture = picture;
        chart.background = chart::Background::Picture;
      } else {
        // A missing or unloadable file empties imagePath and leaves the plain colour. When the
        // picture bit is unset, imagePath is left unchanged.
        imagePath.clear();
      }
    }
  }
  // This runs after the picture step, so when both bits are set and the gradient file loads, the
  // gradient replaces the picture and is always stretched.
  if (conf.Flags & GraphConf::Gradient) {
    QImage picture;
    if (picture.load(gradientPath)) {
      chart.picture = picture;
      chart.pictureMode = chart::PictureMode::Stretch;
      chart.background = chart::Background::Picture;
    }
  }
  const bool grid = (conf.Flags & GraphConf::GridShown) != 0;
  // When neither grid bit is set, both axes keep their current grid visibility and colour.
  if (grid || (conf.Flags & GraphConf::GridHidden)) {
    for (chart::Axis* axis : {&chart.left, &chart.bottom}) {
      axis->gridVisible = grid;
      axis->gridColor = ToColor(conf.GridColor);
    }
  }
}

QString WriteGradientBitmap(const QString& folder, WinColor start, WinColor end) {
  const QString path = folder + QStringLiteral("/Grad.BMP");
  // The result of the save is ignored, and the path is returned either way.
  GradientImage(start, end).save(path, "BMP");
  return path;
}

PanelChoice PanelChoiceFromFlags(std::uint32_t flags) {
  PanelChoice c;
  // The chain of else-ifs gives the priority order. When no bit is set, the field keeps its Plain
  // default.
  if (flags & GraphConf::PlainColor) c.back = BackKind::Plain;
  else if (flags & GraphConf::Picture) c.back = BackKind::Picture;
  else if (flags & GraphConf::Gradient) c.back = BackKind::Gradient;
  c.pictureMode = (flags & GraphConf::PictureStretch) ? chart::PictureMode::Stretch
                  : (flags & GraphConf::PictureTile)  ? chart::PictureMode::Tile
                                                      : chart::PictureMode::Center;
  c.view3D = (flags & GraphConf::View3D) != 0;
  c.grid = (flags & GraphConf::GridShown) != 0;
  return c;
}

std::uint32_t FlagsFromPanelChoice(const PanelChoice& c) {
  std::uint32_t f = 0;
  // Each option sets one bit of its pair, so its off state is written explicitly rather than left
  // as an absent bit.
  f |= c.view3D ? GraphConf::View3D : GraphConf::View2D;
  f |= c.grid ? GraphConf::GridShown : GraphConf::GridHidden;
  f |= c.back == BackKind::Plain ? GraphConf::PlainColor : GraphConf::NotPlainColor;
  f |= c.back == BackKind::Gradient ? GraphConf::Gradient : GraphConf::NotGradient;
  f |= c.back == BackKind::Picture ? GraphConf::Picture : GraphConf::NotPicture;
  // Exactly one picture-mode bit is set, even when the background is not a picture.
  switch (c.pictureMode) {
    case chart::PictureMode::Stretch: f |= GraphConf::PictureStretch; break;
    case chart::PictureMode::Tile: f |= GraphConf::PictureTile; break;
    case chart::PictureMode::Center: f |= GraphConf::PictureCenter; break;
  }
  return f;
}

}  // namespace graph
