// The graph window grabbed into PNG files for a visual check: one dive and
// the 8-dive overlay, metric and imperial, 3D on and off, gradient
// background. Usage: graph_gallery [folder]
#include <QApplication>
#include <QDir>

#include "bench/GraphSetup.h"
#include "tools/HelpOption.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: graph_gallery [FOLDER]\n"
      "Grabs the graph window into PNG files in FOLDER (default: the current folder).\n";
  if (const int done = helpers::OneNameOrHelp(argc, argv, kUsage); done >= 0) return done;
  // Offscreen is forced even when another platform is set.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The folder is made absolute and created, so saves work regardless of later directory changes.
  const QString out = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath()).absolutePath();
  QDir().mkpath(out);
  fixture::GraphSetup s(1400);
  s.form->resize(900, 560);
  s.form->show();

  struct Shot {
    const char* name;
    bool overlay, imperial, view3D, gradient;
  };
  const Shot shots[] = {
      {"graph_single_metric.png", false, false, false, false},
      {"graph_overlay_metric.png", true, false, false, false},
      {"graph_overlay_metric_3d.png", true, false, true, false},
      {"graph_overlay_imperial.png", true, true, false, false},
      {"graph_overlay_imperial_3d_gradient.png", true, true, true, true},
      {"graph_single_metric_gradient.png", false, false, false, true},
  };
  GraphConf& conf = s.dm->Graph;
  // Each shot starts from the same saved settings; both flag pairs are cleared, then exactly one
  // of 3D or 2D and one of gradient or not are set.
  const GraphConf plain = conf;
  for (const Shot& shot : shots) {
    conf = plain;
    conf.Flags &= ~(GraphConf::View3D | GraphConf::View2D | GraphConf::Gradient | GraphConf::NotGradient);
    conf.Flags |= (shot.view3D ? GraphConf::View3D : GraphConf::View2D) |
                  (shot.gradient ? GraphConf::Gradient : GraphConf::NotGradient);
    // No gradient file, so a gradient shot uses no image from it.
    conf.GradFile.clear();
    s.form->ApplyGraphConf();
    const auto& rows = shot.imperial ? s.imperial : s.metric;
    // A single-dive shot draws only the third row of the chosen unit.
    s.Draw(shot.overlay ? rows : std::vector<db::Bookmark>{rows[2]});
    // Places the cursor a third into the dive; with integer TimeSpan the / 5 * 5 rounds down to a
    // multiple of 5, so 1000 gives 330.
    s.form->MoveCursorTo(s.form->TimeSpan / 3 / 5 * 5);
    app.processEvents();
    // Events are processed first so the cursor move is painted into the grab.
    s.form->grab().save(QDir(out).filePath(QLatin1String(shot.name)));
  }
  return 0;
}
