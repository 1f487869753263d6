#pragma once
// Files named by data written on systems that ignore letter case: a folder
// copied from such a machine may hold "readme.txt" where the name says
// "README.TXT". Such names are looked up without regard to letter case.
#include <QString>

namespace os {

// The path of the file `name` in `folder`: the file of exactly that name
// when there is one, else the first (by name) whose name differs only in
// letter case. Empty when there is none. Only plain files count.
QString FindFileNoCase(const QString& folder, const QString& name);

}  // namespace os
