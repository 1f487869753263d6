#pragma once
// Writing the page of the selection table (the data module's TmpLogTable)
// as the HTML dialog's Save and Preview do: the HTML work folder emptied,
// the graph images drawn there, the album pictures read from the records'
// album files, the page and its pictures written.
#include <QString>

#include "html/HtmlPage.h"
#include "html/SelectionGraphs.h"

class TVelmDataModule;

namespace html {

// "WORK/HTML" of the program: graph images and the preview page.
QString HtmlWorkFolder(const TVelmDataModule& dm);

// Draws the selection's graph images into `folder` in the unit of
// `graphs`: mode 1 one image per record, 2 the overlay of all.
void RenderGraphImages(TVelmDataModule& dm, const SelectionGraphs& graphs, const QString& folder, int mode);

// `graphs` is what the graph preparation gave for the selection; its
// result is the unit the images are drawn in. `target` empty: "LOG.HTM" in
// the HTML work folder (the preview). The work folder stays afterwards.
PageResult WriteSelectionPage(TVelmDataModule& dm, const PageSettings& settings, const SelectionGraphs& graphs,
                              const QString& target);

}  // namespace html
