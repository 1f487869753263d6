// The graph look and the settings dialogs grabbed into PNG files for a
// visual check: the graph with a gradient and with a picture background,
// the panel and lines dialogs, the environment dialog, the user article
// dialog and its move chooser. Usage: settings_gallery [folder]
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>

#include "bench/GraphSetup.h"
#include "graph/Linesetunit.h"
#include "graph/Panelsetunit.h"
#include "settings/Entrymove.h"
#include "settings/Setunit.h"
#include "settings/Uitemreg.h"

namespace {

void Save(QWidget& w, const QString& folder, const char* name) {
  w.show();
  QApplication::processEvents();
  w.grab().save(QDir(folder).filePath(QLatin1String(name)));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath()).absolutePath();
  QDir().mkpath(out);
  fixture::GraphSetup s(1400);
  s.form->resize(900, 560);
  s.form->show();
  s.Draw(s.metric);
  s.form->MoveCursorTo(s.form->TimeSpan / 3 / 5 * 5);

  GraphConf& conf = s.dm->Graph;
  conf.Flags = GraphConf::View2D | GraphConf::GridShown | GraphConf::NotPlainColor | GraphConf::Gradient |
               GraphConf::NotPicture | GraphConf::PictureStretch;
  conf.GradStartColor = 0x804000;  // deep blue at the bottom
  conf.GradEndColor = 0xFFF0C0;    // pale blue at the top
  conf.GradFile.clear();
  s.form->ApplyGraphConf();
  Save(*s.form, out, "graph_gradient.png");

  // A picture: light rings on sand, tiled.
  QImage picture(120, 90, QImage::Format_RGB32);
  picture.fill(QColor(238, 226, 190));
  {
    QPainter p(&picture);
    p.setPen(QPen(QColor(205, 190, 150), 3));
    for (int r = 10; r < 80; r += 14) p.drawEllipse(QPoint(60, 45), r, r * 2 / 3);
  }
  const QString picturePath = QDir(s.dm->ProgramFolder).filePath("sand.bmp");
  picture.save(picturePath, "BMP");
  conf.Flags = GraphConf::View3D | GraphConf::GridShown | GraphConf::NotPlainColor | GraphConf::NotGradient |
               GraphConf::Picture | GraphConf::PictureTile;
  conf.ImageFile = picturePath;
  s.form->ApplyGraphConf();
  Save(*s.form, out, "graph_picture_tile.png");

  TPanelSetForm panel(s.form.get());
  Save(panel, out, "panel_dialog.png");
  TLineSetForm lines(s.form.get(), s.form.get());
  lines.FixLine(2);
  Save(lines, out, "lines_dialog.png");

  TConfDlg conf_dialog;
  Save(conf_dialog, out, "environment_dialog.png");

  TUItemRegDlg articles;
  articles.Session().AddArticle("Suit");
  articles.Session().AddContent("Dry suit");
  articles.Session().AddContent("Wet 5mm");
  articles.Session().AddArticle("Camera");
  articles.Session().ShowArticle(1);
  articles.ItemListBox->clear();
  articles.ItemListBox->addItems(articles.Session().Names);
  articles.ItemListBox->setCurrentRow(1);
  Save(articles, out, "user_article_dialog.png");
  TEntryMoveDlg move(articles.Session().Names, &articles);
  move.MoveListBox->setCurrentRow(2);
  Save(move, out, "move_contents_dialog.png");
  articles.Session().Cancel();
  return 0;
}
