/*
 * Runs the graph window: a tool row, a chart with up to eight dives, and a legend column with one
 * panel per line. The chart holds 16 series. Indices 0–7 are the depth lines on the left axis, and
 * indices 8–15 are the water temperature points of the same lines on the right axis.
 * GraphSpdBtnClick drives loading through the data module and shows the window. The module's
 * GraphKind (0 nothing drawn, 1 one dive, 2 several) decides whether a new selection is loaded,
 * and a non-spontaneous hide resets the lines, GraphKind and the graph tables. The cursor is kept
 * in seconds, between 0 and TimeSpan, and the legend shows the depth and water values at it.
 */
#include "graph/Graphunit.h"

#include <bit>

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "graph/Linesetunit.h"
#include "graph/Modecheckunit.h"
#include "graph/Panelsetunit.h"
#include "platform/chart/ChartWidget.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/WindowPlacement.h"
#include "profile_library/velm.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"

// The destructor clears this pointer only when it points to the window being destroyed.
TGraphForm* GraphForm = nullptr;

namespace {

constexpr int kCaption = 1;           // "KELDORAN GRAPH 2"
constexpr int kNoSpace = 1830;        // "Unable to execute due to insufficient disk space"
constexpr int kNoGraphData = 1860;    // "No graph data found"
constexpr int kNoJournal = 1861;      // "No journal record found"
constexpr int kTooManyRecords = 1870;  // "Exceed executable diving records"

constexpr int kStep = 5;          // seconds per arrow key
constexpr int kLongStep = 300;    // seconds per Shift+arrow
// The water series of line n (counting from 1) has index kFirstWater + n − 1.
constexpr int kFirstWater = 8;    // series index of line 1's temperature points

// Auto-fill must be on for the palette's window colour to be painted behind the widget.
void Fill(QWidget* widget, const QColor& color) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, color);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

// The legend is positioned with absolute geometry, and every label is 16 px high.
QLabel* Label(QWidget* parent, const QString& name, int x, int y, int w) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(x, y, w, 16);
  return label;
}

}  // namespace

TGraphForm::TGraphForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("GraphForm"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window ends the program
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(129));
  resize(640, 480);
  // The window takes focus so that keyPressEvent receives the arrow keys. The buttons below take
  // no focus, so they never capture those keys.
  setFocusPolicy(Qt::StrongFocus);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  ToolPanel = new QWidget(this);
  ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
  ToolPanel->setFixedHeight(32);
  auto* tools = new QHBoxLayout(ToolPanel);
  tools->setContentsMargins(4, 3, 4, 3);
  const auto button = [this](const char* name, int textId) {
    auto* b = new QPushButton(res::LoadStr(textId), ToolPanel);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  PanelSpdBtn = button("PanelSpdBtn", 130);
  LineSpdBtn = button("LineSpdBtn", 131);
  PrintSpdBtn = button("PrintSpdBtn", 132);
  MainSpdBtn = button("MainSpdBtn", 224);
  ExitSpdBtn = button("ExitSpdBtn", 133);
  for (QPushButton* b : {PanelSpdBtn, LineSpdBtn, PrintSpdBtn, MainSpdBtn, ExitSpdBtn}) tools->addWidget(b);
  tools->addStretch(1);
  // A button gets either a bitmap icon or a plain arrow, depending on whether a glyph name is
  // given.
  const auto move = [this](const char* name, const char* glyph, Qt::ArrowType arrow) {
    auto* b = new QToolButton(ToolPanel);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    if (glyph != nullptr) {
      b->setIcon(res::LoadIcon(glyph));
    } else {
      b->setArrowType(arrow);
    }
    return b;
  };
  TopSpdBtn = move("TopSpdBtn", "GTOP_BMP", Qt::NoArrow);
  PrevSpdBtn = move("PrevSpdBtn", "GPREV_BMP", Qt::NoArrow);
  UpDownLeft = move("UpDownLeft", nullptr, Qt::LeftArrow);
  UpDownRight = move("UpDownRight", nullptr, Qt::RightArrow);
  NextSpdBtn = move("NextSpdBtn", "GNEXT_BMP", Qt::NoArrow);
  LastSpdBtn = move("LastSpdBtn", "GLAST_BMP", Qt::NoArrow);
  for (QToolButton* b : {TopSpdBtn, PrevSpdBtn, UpDownLeft, UpDownRight, NextSpdBtn, LastSpdBtn}) tools->addWidget(b);
  column->addWidget(ToolPanel);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  DBChart = new chart::ChartWidget(this);
  DBChart->setObjectName(QStringLiteral("DBChart"));
  body->addWidget(DBChart, 1);
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFixedWidth(192);
  ScrollBox1->setFocusPolicy(Qt::NoFocus);
  auto* legend = new QWidget;
  legend->setObjectName(QStringLiteral("LegendColumn"));
  // 42 + 45 × 8 = 402 px of height fits all eight panels, each 41 px high with a 45 px pitch
  // starting at y = 42.
  legend->setMinimumSize(170, 42 + 45 * graph::kLines);
  CreateLegend(legend);
  ScrollBox1->setWidget(legend);
  body->addWidget(ScrollBox1);
  column->addLayout(body, 1);

  chart::Chart& c = DBChart->model();
  c.legendVisible = false;
  // The series vector must have all 16 entries before ResetLine and SetLineStyle index into it.
  c.series.resize(2 * graph::kLines);
  for (int i = 0; i < graph::kLines; ++i) {
    chart::Series& depth = c.series[static_cast<std::size_t>(i)];
    depth.kind = chart::SeriesKind::Line;
    depth.verticalAxis = chart::AxisSide::Left;
    chart::Series& water = c.series[static_cast<std::size_t>(kFirstWater + i)];
    water.kind = chart::SeriesKind::Points;
    water.verticalAxis = chart::AxisSide::Right;
    water.markSize = 3;
  }

  connect(PanelSpdBtn, &QPushButton::clicked, this, &TGraphForm::PanelSpdBtnClick);
  connect(LineSpdBtn, &QPushButton::clicked, this, &TGraphForm::LineSpdBtnClick);
  // Hiding the window reaches hideEvent, which resets the graph through FormHide.
  connect(ExitSpdBtn, &QPushButton::clicked, this, &QWidget::hide);
  connect(PrintSpdBtn, &QPushButton::clicked, this, &TGraphForm::PrintSpdBtnClick);
  // ActivateMain is optional, and the button does nothing while it is unset.
  connect(MainSpdBtn, &QPushButton::clicked, this, [this] {
    if (ActivateMain) ActivateMain();
  });
  connect(UpDownRight, &QToolButton::clicked, this, [this] { MoveCursorBy(kStep); });
  connect(UpDownLeft, &QToolButton::clicked, this, [this] { MoveCursorBy(-kStep); });
  connect(NextSpdBtn, &QToolButton::clicked, this, [this] { MoveCursorBy(kLongStep); });
  connect(PrevSpdBtn, &QToolButton::clicked, this, [this] { MoveCursorBy(-kLongStep); });
  // The last button jumps to TimeSpan and the top button jumps to 0. MoveCursorTo clamps both.
  connect(LastSpdBtn, &QToolButton::clicked, this, [this] { MoveCursorTo(TimeSpan); });
  connect(TopSpdBtn, &QToolButton::clicked, this, [this] { MoveCursorTo(0); });

  // The picture table for printing, made anew at every start.
  if (VelmDataModule != nullptr) {
    Table.SetDatabaseName(VelmDataModule->WorkFolder);
    Table.SetTableName(QStringLiteral("GraphView.DB"));
    // The table is dropped and recreated, so its fields always match the single graphic field
    // defined here.
    if (Table.Exists()) Table.DeleteTable();
    Table.FieldDefs() = {db::FieldDef::Graphic(QStringLiteral("Graph"))};
    Table.CreateTable();
    Table.Open();
  }

  for (int j = 1; j <= graph::kLines; ++j) ResetLine(j);
  ApplyGraphConf();
  CursorTime = 0;
}

TGraphForm::~TGraphForm() {
  Table.Close();
  if (GraphForm == this) GraphForm = nullptr;
}

void TGraphForm::CreateLegend(QWidget* column) {
  PtimeLabel = Label(column, QStringLiteral("PtimeLabel"), 8, 4, 100);
  PtimeLabel->setText(res::LoadStr(134));
  PTimeText = Label(column, QStringLiteral("PTimeText"), 8, 22, 100);
  PTimeText->setText(graph::CursorTimeText(0));
  for (int j = 1; j <= graph::kLines; ++j) {
    DiveLine& l = Lines[static_cast<std::size_t>(j - 1)];
    const QString n = QString::number(j);
    l.LinePanel = new QWidget(column);
    l.LinePanel->setObjectName(QStringLiteral("LinePanel") + n);
    // Panel j sits at y = 42 + 45 × (j − 1), so panel 3 is at y = 132.
    l.LinePanel->setGeometry(4, 42 + 45 * (j - 1), 161, 41);
    l.ClPanel = new QWidget(l.LinePanel);
    l.ClPanel->setObjectName(QStringLiteral("ClPanel") + n);
    l.ClPanel->setGeometry(3, 3, 19, 18);
    l.DateLabel = Label(l.LinePanel, QStringLiteral("DateLabel") + n, 26, 4, 132);
    l.NoLabel = Label(l.LinePanel, QStringLiteral("NoLabel") + n, 3, 23, 19);
    l.NoText = Label(l.LinePanel, QStringLiteral("NoText") + n, 22, 23, 13);
    l.DepthLabel = Label(l.LinePanel, QStringLiteral("DepthLabel") + n, 35, 23, 34);
    l.DepthText = Label(l.LinePanel, QStringLiteral("DepthText") + n, 69, 23, 26);
    l.WaterLabel = Label(l.LinePanel, QStringLiteral("WaterLabel") + n, 95, 23, 36);
    l.WaterText = Label(l.LinePanel, QStringLiteral("WaterText") + n, 131, 23, 29);
    // A click anywhere on the line's legend (its labels pass clicks on to
    // the panel) opens the lines dialog for it.
    l.LinePanel->installEventFilter(this);
  }
}

// Line is counted from 1, and values outside 1..8 are ignored. Both series of the line are emptied
// and deactivated, and the legend panel is hidden.
void TGraphForm::ResetLine(int line) {
  if (line < 1 || line > graph::kLines) return;
  DiveLine& l = Lines[static_cast<std::size_t>(line - 1)];
  l.LinePanel->hide();
  l.DateLabel->clear();
  l.NoText->clear();
  l.DepthText->clear();
  l.WaterText->clear();
  l.NoLabel->setText(QStringLiteral("No."));
  l.DepthLabel->setText(res::LoadStr(135));
  l.WaterLabel->setText(u' ' + res::LoadStr(136));
  l.loaded = false;
  l.depth = {};
  l.water = {};
  chart::Chart& c = DBChart->model();
  for (int s : {line - 1, kFirstWater + line - 1}) {
    c.series[static_cast<std::size_t>(s)].data.clear();
    c.series[static_cast<std::size_t>(s)].active = false;
  }
  c.cursor.visible = Lines[0].loaded;
  DBChart->update();
}

void TGraphForm::FillLegendLine(int line, const store::LegendText& legend) {
  if (line < 1 || line > graph::kLines) return;
  DiveLine& l = Lines[static_cast<std::size_t>(line - 1)];
  l.DateLabel->setText(legend.date);
  l.NoText->setText(legend.number);
  GraphLine style;
  // Without a data module, the line is drawn with the style of a default GraphLine.
  if (VelmDataModule != nullptr) style = VelmDataModule->GraphLines[static_cast<std::size_t>(line - 1)];
  SetLineStyle(line - 1, style.Color, style.Width);
  l.LinePanel->show();
  l.DepthText->clear();
  l.WaterText->clear();
  // Only CursorTime is reset here. The chart cursor moves when the caller calls MoveCursorTo.
  CursorTime = 0;
}

// Index is counted from 0. The depth line takes both colour and width, while the water points take
// only the colour.
void TGraphForm::SetLineStyle(int index, WinColor color, int width) {
  if (index < 0 || index >= graph::kLines) return;
  const QColor c = graph::ToColor(color);
  Fill(Lines[static_cast<std::size_t>(index)].ClPanel, c);
  chart::Chart& model = DBChart->model();
  model.series[static_cast<std::size_t>(index)].color = c;
  model.series[static_cast<std::size_t>(index)].penWidth = width;
  model.series[static_cast<std::size_t>(kFirstWater + index)].color = c;
  DBChart->update();
}

void TGraphForm::PanelSpdBtnClick() {
  TPanelSetForm dialog(this);
  os::ShowModal(dialog);
  // The look is applied again after the dialog closes, whatever its result.
  ApplyGraphConf();
}

void TGraphForm::LineSpdBtnClick() {
  TLineSetForm dialog(this, this);
  os::ShowModal(dialog);
}

// Index is counted from 0 and comes from eventFilter, which passes the position of the clicked
// panel.
void TGraphForm::OpenLineSet(int index) {
  TLineSetForm dialog(this, this);
  dialog.FixLine(index);
  os::ShowModal(dialog);
}

// A mouse release on a line panel is consumed. Every other event goes to the base filter.
bool TGraphForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int j = 0; j < graph::kLines; ++j) {
      if (watched == Lines[static_cast<std::size_t>(j)].LinePanel) {
        OpenLineSet(j);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Requires VelmDataModule to be set. When the loader reports no profile or gives no legend, the
// line is cleared and kNoProfile is returned. Otherwise the loader's own result is returned.
int TGraphForm::LoadLine(int line, int unit) {
  TVelmDataModule& dm = *VelmDataModule;
  store::GraphLoad load = dm.LoadProfile(dm.LogTable, line, unit);
  if (load.result == store::kNoProfile || !load.legend) {
    ResetLine(line);
    return store::kNoProfile;
  }
  FillLegendLine(line, *load.legend);
  DiveLine& l = Lines[static_cast<std::size_t>(line - 1)];
  // The rows the line's work tables hold, as the loader wrote them.
  l.depth = std::move(load.depth);
  l.water = std::move(load.water);
  l.loaded = true;
  chart::Chart& c = DBChart->model();
  chart::Series& depth = c.series[static_cast<std::size_t>(line - 1)];
  // Both series are rebuilt from the rows just stored, so the chart and the cursor values read the
  // same data.
  depth.data = graph::SeriesPoints(l.depth);
  depth.active = true;
  chart::Series& water = c.series[static_cast<std::size_t>(kFirstWater + line - 1)];
  water.data = graph::SeriesPoints(l.water);
  water.active = true;
  return load.result;
}

int TGraphForm::LoadGraph(const std::vector<db::Bookmark>& selected) {
  const int n = static_cast<int>(selected.size());
  const int check = graph::CheckSelection(n);
  if (check == graph::kTooManyDives) {
    // The message is shown here, so callers only need to react to the returned code.
    VelmDataModule->ShowMessageId(kTooManyRecords, kCaption, os::MsgIcon::Information);
    return check;
  }
  if (check != 0) return check;
  TVelmDataModule& dm = *VelmDataModule;
  dm.ResetExtremes();
  // A fresh graph becomes kind 1 or kind 2. Kind 2 refuses any new selection with kMultiShown, and
  // kind 1 upgrades to kind 2 when several rows are selected.
  if (dm.GraphKind == 0) {
    dm.GraphKind = n < 2 ? 1 : 2;
    if (n < 2) LastGraphId = 0;
  } else if (dm.GraphKind == 2) {
    return graph::kMultiShown;
  } else if (n >= 2) {
    dm.GraphKind = 2;
  }

  int result;
  if (n < 2) {
    const int id = dm.LogTable.FieldByName(res::LoadStr(48)).AsInteger();  // "ID"
    // Selecting the same single dive again returns 0 without reloading, and keeps the cursor where
    // it was.
    if (id == LastGraphId && Lines[0].loaded) return 0;
    for (int j = 1; j <= graph::kLines; ++j) ResetLine(j);
    LastGraphId = id;
    result = LoadLine(1, 0);
  } else {
    result = LoadSelectedDives(selected);
  }
  // Otherwise the result is the display unit, which sizes the axes. The time span they return
  // becomes the cursor's upper bound.
  if (result != graph::kUnitCancelled && result != store::kNoProfile) {
    TimeSpan = dm.ScaleAxes(result, DBChart->model());
    MoveCursorTo(0);
  }
  DBChart->update();
  return result;
}

int TGraphForm::LoadSelectedDives(const std::vector<db::Bookmark>& selected) {
  TVelmDataModule& dm = *VelmDataModule;
  db::Table& log = dm.LogTable;
  // The journal's position is saved and its controls are disabled while the selected rows are
  // visited. restore puts both back on every return path.
  const db::Bookmark position = log.GetBookmark();
  log.DisableControls();
  const auto restore = [&] {
    if (log.BookmarkValid(position)) log.GotoBookmark(position);
    log.EnableControls();
  };
  const QString modeField = res::LoadStr(49);  // "Mode"
  // The unit starts as the mode of the current row. The first selected row with a different mode
  // triggers a single question, and 0 from it means cancel.
  int unit = log.FieldByName(modeField).AsInteger();
  for (const db::Bookmark& mark : selected) {
    if (!log.BookmarkValid(mark)) continue;
    log.GotoBookmark(mark);
    if (log.FieldByName(modeField).AsInteger() == unit) continue;
    const int chosen = AskGraphUnit(this);
    if (chosen == 0) {
      restore();
      return graph::kUnitCancelled;
    }
    unit = chosen;
    break;
  }
  for (int j = 1; j <= graph::kLines; ++j) ResetLine(j);
  int j = 1;
  for (const db::Bookmark& mark : selected) {
    if (j > graph::kLines) break;
    if (!log.BookmarkValid(mark)) continue;
    log.GotoBookmark(mark);
    if (LoadLine(j, unit) != store::kNoProfile) ++j;
  }
  restore();
  // j still being 1 means no dive loaded.
  return j == 1 ? store::kNoProfile : unit;
}

void TGraphForm::GraphSpdBtnClick(const std::vector<db::Bookmark>& selected) {
  TVelmDataModule& dm = *VelmDataModule;
  if (!dm.EnsureProgramFolderSpace()) return;
  if (dm.LogTable.RecordCount() == 0) {
    dm.ShowMessageId(kNoJournal, kCaption, os::MsgIcon::Information);
    return;
  }
  // While a graph is already drawn this way, the existing window is only brought forward and no
  // new load is made.
  if (dm.GraphKind == 2 || (dm.GraphKind == 1 && dm.LogTable.RecordCount() > 1)) {
    ShowGraph();
    return;
  }
  const int r = LoadGraph(selected);
  if (r == store::kNoProfile) {
    dm.ShowMessageId(kNoGraphData, kCaption, os::MsgIcon::Information);
    dm.GraphKind = 0;
    dm.CloseGraphTables();
    if (isVisible()) hide();
    return;
  }
  // The codes that LoadGraph has already handled (too many, cancelled, several shown) reset the
  // state only when no graph is on screen. Otherwise the current graph is shown again.
  if ((r == graph::kTooManyDives || r == graph::kUnitCancelled || r == graph::kMultiShown) &&
      !isVisible()) {
    dm.GraphKind = 0;
    dm.CloseGraphTables();
    return;
  }
  ShowGraph();
}

void TGraphForm::ShowGraph() {
  // Main-window output stays disabled for as long as the graph is showing. FormHide enables it
  // again.
  if (SetMainOutputEnabled) SetMainOutputEnabled(false);
  if (!isVisible()) {
    TVelmDataModule& dm = *VelmDataModule;
    // The stored placement is read once; later shows use the one kept at hiding.
    if (dm.GraphPlacement.length == 0) {
      VelmWindowPlacement stored{};
      get_window_place("Graph", &stored);
      // std::bit_cast requires both placement types to have the same size and be trivially
      // copyable.
      dm.GraphPlacement = std::bit_cast<os::WindowPlacement>(stored);
    }
    show();
    // The placement is applied after show, once the window exists on screen.
    if (dm.GraphPlacement.length != 0) os::ApplyPlacement(*this, dm.GraphPlacement);
  }
  raise();
  activateWindow();
}

void TGraphForm::FormHide() {
  if (VelmDataModule == nullptr) return;
  TVelmDataModule& dm = *VelmDataModule;
  dm.GraphKind = 0;
  for (int j = 1; j <= graph::kLines; ++j) ResetLine(j);
  LastGraphId = 0;
  // The placement is saved here, so the next ShowGraph reuses it instead of the stored one.
  dm.GraphPlacement = os::TakePlacement(*this);
  dm.CloseGraphTables();
  if (SetMainOutputEnabled) SetMainOutputEnabled(true);
}

void TGraphForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Spontaneous hides, which come from the window system, leave the graph loaded.
  if (!event->spontaneous()) FormHide();
}

QString TGraphForm::MakeGradientBitmap(WinColor start, WinColor end) {
  // Without a data module, the bitmap is written into the current directory.
  const QString folder = VelmDataModule != nullptr ? VelmDataModule->WorkFolder : QDir::currentPath();
  return graph::WriteGradientBitmap(folder, start, end);
}

void TGraphForm::ApplyGraphConf() {
  if (VelmDataModule == nullptr) return;
  GraphConf& conf = VelmDataModule->Graph;
  QString gradient = conf.GradFile;
  // A new bitmap is made only when the gradient bit is set and no existing file is named. Its path
  // is written back into the configuration so later calls reuse it.
  if ((conf.Flags & GraphConf::Gradient) && (gradient.isEmpty() || !QFile::exists(gradient))) {
    gradient = MakeGradientBitmap(conf.GradStartColor, conf.GradEndColor);
    conf.GradFile = gradient;
  }
  chart::Chart& c = DBChart->model();
  graph::ApplyConfToChart(conf, c, ImagePath, gradient);
  for (DiveLine& l : Lines) Fill(l.LinePanel, graph::ToColor(conf.LegendColor));
  Fill(ScrollBox1->widget(), graph::ToColor(conf.PanelColor));
  c.cursor.color = graph::ToColor(conf.CursorColor);
  DBChart->update();
}

void TGraphForm::MoveCursorBy(int seconds) {
  // MoveCursor applies the bound rules first, and MoveCursorTo then clamps again. With TimeSpan
  // 600, a cursor at 598 moved by +5 lands on 600.
  CursorTime = graph::MoveCursor(CursorTime, seconds, 0, TimeSpan);
  MoveCursorTo(CursorTime);
}

void TGraphForm::MoveCursorTo(int seconds) {
  // std::max keeps the upper bound at least 0, so std::clamp never gets a high bound below its low
  // one.
  CursorTime = std::clamp(seconds, 0, std::max(TimeSpan, 0));
  chart::Chart& c = DBChart->model();
  // The position is in days, like the series' x values, so 3600 s is about 0.0417.
  c.cursor.position = CursorTime / 86400.0;
  c.cursor.visible = Lines[0].loaded;
  PTimeText->setText(graph::CursorTimeText(CursorTime));
  DBChart->update();
  UpdateCursorValues();
}

void TGraphForm::UpdateCursorValues() {
  for (DiveLine& l : Lines) {
    if (!l.loaded) continue;
    l.DepthText->setText(graph::CursorDepthText(l.depth.At(CursorTime)));
    // Depth goes through the legend's formatting, while the water value is only trimmed.
    l.WaterText->setText(l.water.At(CursorTime).trimmed());
  }
}

void TGraphForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Ctrl takes precedence over Shift: Ctrl with an arrow jumps to an end, and Shift alone takes
  // the 300 s step.
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool ctrl = modifiers & Qt::ControlModifier;
  switch (key) {
    case Qt::Key_Right:
      if (ctrl) MoveCursorTo(TimeSpan);
      else MoveCursorBy(shift ? kLongStep : kStep);
      break;
    case Qt::Key_Left:
      if (ctrl) MoveCursorTo(0);
      else MoveCursorBy(shift ? -kLongStep : -kStep);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      hide();
      break;
    default:
      break;
  }
}

void TGraphForm::keyPressEvent(QKeyEvent* event) {
  // Only the arrow, Return, Enter and Escape keys are handled and accepted here. All other keys go
  // to QWidget.
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Left:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      FormKeyDown(event->key(), event->modifiers());
      event->accept();
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}
