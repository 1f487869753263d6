// The graph window's printed page on every paper, as PDF files in the
// folder given, for a look: eight dives drawn, the window captured as its
// Print button captures it, the picture fitted into each paper's box.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>

#include "bench/GraphSetup.h"
#include "graph/GraphPrint.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: graph_print_gallery DIR\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  fixture::GraphSetup s(1440);
  s.Draw(s.metric);
  s.form->resize(800, 520);
  s.form->show();
  const QImage picture(s.form->CaptureGraph());
  struct Sheet {
    const char* paper;
    bool landscape;
    const char* name;
  };
  for (const Sheet& sheet : {Sheet{"A4", false, "graph_a4"}, Sheet{"A4", true, "graph_a4_landscape"},
                             Sheet{"A5", false, "graph_a5"}, Sheet{"B5", false, "graph_b5"},
                             Sheet{"Letter", false, "graph_letter"}, Sheet{"Letter", true, "graph_letter_landscape"}}) {
    report::Report r = graph::GraphReport(QString::fromLatin1(sheet.paper), sheet.landscape, picture);
    const QString path = QDir(folder).filePath(QString::fromLatin1(sheet.name) + QStringLiteral(".pdf"));
    if (!report::WritePdf(r.Run(), r.page, path)) return 1;
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}
