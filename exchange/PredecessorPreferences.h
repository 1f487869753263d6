#pragma once
// The user-preference conversion as the two predecessor commands and
// keldoran-tool run it. ImportUserArticles and ImportLists themselves are
// declared with the log-data conversion in exchange/Predecessor.h.
#include <QString>

#include "exchange/Predecessor.h"

class ProgressDisplay;

namespace predecessor {

// "Data exchange from Orvane for Windows(Conversion of user preference)"
// and the DOS one: the folder chooser's and the progress window's caption.
QString PreferenceCaption(Kind kind);

// The whole conversion of `folder`: for Windows the user articles, then the
// divers and places, inside the progress window when `progress` is given
// (captioned `caption`); for DOS the divers and places. False after a
// message: 1862 when the folder lacks "USERSET.LST" / "ZEPGRPH.COF", or
// when a part failed (the lists are still imported when the user articles
// failed; what each part saved stays saved).
bool ImportPreferences(TVelmDataModule& dataModule, const QString& folder, Kind kind,
                       ProgressDisplay* progress, const QString& caption);

}  // namespace predecessor
