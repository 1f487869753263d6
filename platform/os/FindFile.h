#pragma once
// Files named by other programs' data: a folder copied from a Windows or DOS
// machine may hold "bskwgm.ccc" or "Userset.lst" where the name says
// "BSKWGM.CCC". Such names are looked up without regard to letter case.
#include <QString>

namespace os {

// The path of the file `name` in `folder`: the file of exactly that name
// when there is one, else the first (by name) whose name differs only in
// letter case. Empty when there is none. Only plain files count.
QString FindFileNoCase(const QString& folder, const QString& name);

}  // namespace os
