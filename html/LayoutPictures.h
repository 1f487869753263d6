#pragma once
// Small pictures of the page layouts that the HTML and print dialogs offer:
// a sheet with, per record, a title line and its parts in their order
// (journal table, graph, album pictures), and an overlay graph at the end
// where the layout has one.
#include <QImage>

namespace html {

// An 80 x 100 picture of layout `code` (101-109, 201-212); a blank sheet
// for a code that is none.
QImage LayoutPicture(int code);

}  // namespace html
