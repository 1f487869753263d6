#pragma once
// The settings file of Orvane for DOS, "ZEPGRPH.COF": its divers and dive
// places. Layout at the top of ZepgrphFile.cpp.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace predecessor {

struct DosLists {
  QStringList divers;  // trimmed, empty ones left out, in file order
  QStringList places;
};

DosLists ParseZepgrph(const QByteArray& data);

// "ZEPGRPH.COF" of `folder`, found without regard to letter case; nothing
// when there is none or it cannot be read.
std::optional<DosLists> ReadZepgrph(const QString& folder);

}  // namespace predecessor
