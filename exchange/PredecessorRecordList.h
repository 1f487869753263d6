#pragma once
// The list files of Orvane for Windows: fixed-length records of blank-padded
// text. Layout at the top of PredecessorRecordList.cpp.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace predecessor {

// Record lengths, the text one byte shorter: article names (USERSET.LST,
// USERDRF.LST) and contents, divers and places (USERSEL.LST, DIVER.LST,
// LOCA.LST). Of USERDRF.LST only the first four records count.
inline constexpr int kArticleRecord = 13;
inline constexpr int kTextRecord = 21;
inline constexpr int kDefaultSlots = 4;

// The texts of the records in `data`, in file order, blank padding removed
// (an all-blank record gives an empty text, which is kept so that a record's
// position still tells its slot). At most `maxRecords` records when it is
// positive; a last record shorter than `recordLength` is ignored.
QStringList ParseRecordList(const QByteArray& data, int recordLength, int maxRecords = 0);

// The list file `name` of `folder`, found without regard to letter case.
// An empty list when there is no such file; nothing when it exists but
// cannot be read.
std::optional<QStringList> ReadRecordList(const QString& folder, const QString& name, int recordLength,
                                          int maxRecords = 0);

}  // namespace predecessor
