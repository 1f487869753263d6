// UDDF import: the dives of a UDDF file (any 3.x version; elements are
// matched by their local names) as journal records and profile files.
//
// Mapping, UDDF -> journal field (metric record, "Mode" 1):
//
//   informationbeforedive/datetime         "Date", "Entry Time"
//   informationbeforedive/divenumberofday  "No" (its first digit; "-" without)
//   informationbeforedive/airtemperature   "Temp." (K -> degrees C)
//   surfaceintervalbeforedive/passedtime   "Rest Time" (s)
//   informationbeforedive/link             "Loc./Site" (a site's name) and
//                                          "Buddy" (the first buddy's name;
//                                          further buddies into the memo)
//   equipmentused/leadquantity             "Weight" (kg -> the weight unit)
//   equipmentused/link, tankdata/link      "Tank Material" (the tank's name)
//   tankdata/tankvolume, tank/tankvolume   "Tank Capacity" (m3 -> litres)
//   tankdata/tankpressurebegin/-end        "Start/End Air Pres." (Pa -> bar or psi)
//   informationafterdive/greatestdepth     "Max.Depth" (m; else the deepest sample)
//   informationafterdive/averagedepth      "Ave.Depth" (m)
//   informationafterdive/lowesttemperature "Min.Water" (K; else the coldest sample)
//   informationafterdive/visibility        "Clarity" (m)
//   informationafterdive/diveduration      "Dive Time" (s)
//   informationafterdive/notes/para        "Label: value" paragraphs naming a
//                                          journal field fill it (Weather,
//                                          Surf. Time, Ave.Water, the user
//                                          articles ...); others go to the memo
//   owner's name                           "Diver", unless a note names one
//   samples/waypoint (divetime, depth, temperature)
//       resampled onto the watch's grid, linear between waypoints: depth
//       every 5 s from 5 s to the last depth waypoint (from the surface at
//       0 s), temperature every 300 s up to the last temperature waypoint
//       (the first value before it); written as the watch writes them
//       (tenths, "%03d") under a header line, "WatchData" 1, "Surf. Time"
//       entry plus duration unless a note gives it, "Ave.Water" the mean
//       of the temperature samples (empty without any). A dive without depth samples gets "WatchData"
//       2 and the placeholder profile.
//
// Values without a journal field (dive number, more buddies, values whose
// unit the log book's unit texts cannot take) go to the memo, as far as its
// 200 characters hold.
#include "exchange/UddfReader.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "exchange/UddfUnits.h"
#include "platform/db/DbError.h"
#include "platform/os/Formats.h"
#include "platform/os/SaveFile.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/DiveProfile.h"
#include "store/JournalRecords.h"
#include "watchlink/ReceivedRecord.h"
#include "watchlink/WatchData.h"

namespace uddf {
namespace {

constexpr int kMaxRecords = 9999;
constexpr int kMemoWidth = 200;
constexpr int kSecondsPerDay = 86400;

constexpr int kNotUddf = 5603;      // "%1 is not a UDDF file."
constexpr int kDamaged = 5604;      // "%1 cannot be read: %2 (line %3)."
constexpr int kTooMany = 5605;      // "The journal cannot take %1 more records."
constexpr int kDiveNumber = 5606;   // "Dive number"
constexpr int kMoreBuddy = 56;      // "Buddy"
constexpr int kProfileFailed = 5607;  // "The profile file %1 could not be written."

const QByteArray kPlaceholder = "this is dummy log File.";

struct Dive {
  QString name;
  QString datetime;
  std::optional<int> numberOfDay;
  std::optional<QString> number;
  std::optional<double> air, rest, lead, tankVolume, pressureBegin, pressureEnd;
  std::optional<double> greatest, average, lowest, visibility, duration;
  QStringList links;
  QString tankLink;
  std::vector<Point> depth, water;
  QStringList notes;
};

// Names of the shared entries, by id.
struct Directory {
  QString owner;
  QHash<QString, QString> buddies, sites, tanks;
  QHash<QString, double> tankVolumes;
};

std::optional<double> Number(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// The UDDF reader's walk: `path` holds the local names from the root down.
class Parser {
 public:
  explicit Parser(QIODevice& in) { x_.setDevice(&in); }

  // Walks the whole file; `onDive` gets each dive when it ends (null: only
  // the shared entries and the count). An empty text when the file is UDDF
  // and well formed, else why not.
  QString Walk(Directory& dir, const std::function<bool(Dive&)>& onDive, int* dives) {
    bool root = true;
    std::optional<Dive> dive;
    bool inPoint = false, hasTime = false, hasDepth = false, hasTemp = false;
    double time = 0, depth = 0, temp = 0;
    QString personKind, personId, siteId, tankId;
    QStringList personName;
    QString text;
    while (!x_.atEnd()) {
      const QXmlStreamReader::TokenType t = x_.readNext();
      if (t == QXmlStreamReader::StartElement) {
        const QString name = x_.name().toString();
        if (root) {
          if (name != QLatin1String("uddf")) return QStringLiteral("root");
          root = false;
        }
        path_ << name;
        text.clear();
        const QString id = x_.attributes().value(QLatin1String("id")).toString();
        if (path_.size() == 3 && path_[1] == QLatin1String("diver") &&
            (name == QLatin1String("owner") || name == QLatin1String("buddy"))) {
          personKind = name;
          personId = id;
          personName = QStringList(3);
        } else if (name == QLatin1String("site") && Parent("divesite")) {
          siteId = id;
        } else if (name == QLatin1String("tank") && Parent("equipment")) {
          tankId = id;
        } else if (name == QLatin1String("dive") && Parent("repetitiongroup")) {
          dive.emplace();
          dive->name = id;
        } else if (dive && name == QLatin1String("waypoint") && Parent("samples")) {
          inPoint = true;
          hasTime = hasDepth = hasTemp = false;
        } else if (dive && name == QLatin1String("link")) {
          const QString ref = x_.attributes().value(QLatin1String("ref")).toString();
          if (Parent("informationbeforedive")) {
            dive->links << ref;
          } else if ((Parent("equipmentused") || Parent("tankdata")) && dive->tankLink.isEmpty()) {
            dive->tankLink = ref;
          }
        }
      } else if (t == QXmlStreamReader::Characters) {
        text += x_.text();
      } else if (t == QXmlStreamReader::EndElement && !path_.isEmpty()) {
        const QString& leaf = path_.last();
        if (!personKind.isEmpty() && path_.size() == 3) {
          QStringList parts;
          for (const QString& p : personName) {
            if (!p.trimmed().isEmpty()) parts << p.trimmed();
          }
          if (personKind == QLatin1String("owner")) {
            dir.owner = parts.join(u' ');
          } else {
            dir.buddies.insert(personId, parts.join(u' '));
          }
          personKind.clear();
        } else if (!personKind.isEmpty() && Parent("personal")) {
          if (leaf == QLatin1String("firstname")) personName[0] = text;
          else if (leaf == QLatin1String("middlename")) personName[1] = text;
          else if (leaf == QLatin1String("lastname")) personName[2] = text;
        } else if (!siteId.isEmpty() && leaf == QLatin1String("name") && Parent("site")) {
          dir.sites.insert(siteId, text);
        } else if (leaf == QLatin1String("site")) {
          siteId.clear();
        } else if (!tankId.isEmpty() && Parent("tank")) {
          if (leaf == QLatin1String("name")) {
            dir.tanks.insert(tankId, text);
          } else if (leaf == QLatin1String("tankvolume")) {
            if (const auto v = Number(text)) dir.tankVolumes.insert(tankId, *v);
          }
        } else if (leaf == QLatin1String("tank")) {
          tankId.clear();
        } else if (inPoint && leaf == QLatin1String("waypoint")) {
          if (hasTime && hasDepth) dive->depth.push_back({time, depth});
          if (hasTime && hasTemp) dive->water.push_back({time, temp});
          inPoint = false;
        } else if (inPoint && Parent("waypoint")) {
          if (const auto v = Number(text)) {
            if (leaf == QLatin1String("divetime")) time = *v, hasTime = true;
            else if (leaf == QLatin1String("depth")) depth = *v, hasDepth = true;
            else if (leaf == QLatin1String("temperature")) temp = *v, hasTemp = true;
          }
        } else if (dive && leaf == QLatin1String("dive")) {
          if (dives != nullptr) ++*dives;
          if (onDive && !onDive(*dive)) return QString();
          dive.reset();
        } else if (dive) {
          DiveText(*dive, leaf, text);
        }
        path_.removeLast();
        text.clear();
      }
    }
    if (root) return QStringLiteral("root");
    if (x_.hasError()) return QStringLiteral("%1|%2").arg(x_.errorString()).arg(x_.lineNumber());
    return QString();
  }

 private:
  bool Under(const char* name) const { return path_.contains(QLatin1String(name)); }
  bool Parent(const char* name) const {
    return path_.size() >= 2 && path_[path_.size() - 2] == QLatin1String(name);
  }

  void DiveText(Dive& d, const QString& leaf, const QString& text) {
    if (Parent("notes") && leaf == QLatin1String("para") && Under("informationafterdive")) {
      d.notes << text;
      return;
    }
    const auto set = [&](std::optional<double>& field) {
      if (const auto v = Number(text)) field = v;
    };
    if (Parent("informationbeforedive")) {
      if (leaf == QLatin1String("datetime")) d.datetime = text;
      else if (leaf == QLatin1String("divenumberofday")) d.numberOfDay = text.trimmed().toInt();
      else if (leaf == QLatin1String("divenumber")) d.number = text.trimmed();
      else if (leaf == QLatin1String("airtemperature")) set(d.air);
    } else if (Parent("surfaceintervalbeforedive") && leaf == QLatin1String("passedtime")) {
      set(d.rest);
    } else if (Parent("equipmentused") && leaf == QLatin1String("leadquantity")) {
      set(d.lead);
    } else if (Parent("tankdata")) {
      if (leaf == QLatin1String("tankvolume") && !d.tankVolume) set(d.tankVolume);
      else if (leaf == QLatin1String("tankpressurebegin") && !d.pressureBegin) set(d.pressureBegin);
      else if (leaf == QLatin1String("tankpressureend") && !d.pressureEnd) set(d.pressureEnd);
    } else if (Parent("informationafterdive")) {
      if (leaf == QLatin1String("greatestdepth")) set(d.greatest);
      else if (leaf == QLatin1String("averagedepth")) set(d.average);
      else if (leaf == QLatin1String("lowesttemperature")) set(d.lowest);
      else if (leaf == QLatin1String("visibility")) set(d.visibility);
      else if (leaf == QLatin1String("diveduration")) set(d.duration);
    }
  }

  QXmlStreamReader x_;
  QStringList path_;
};

// "2001-05-12T09:05:00", with or without seconds, fraction or zone (the
// local time as written is kept).
bool SplitDateTime(const QString& text, int& y, int& mo, int& d, int& h, int& mi, int& s) {
  const QString t = text.trimmed();
  if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return false;
  bool ok1 = false, ok2 = false, ok3 = false;
  y = t.mid(0, 4).toInt(&ok1);
  mo = t.mid(5, 2).toInt(&ok2);
  d = t.mid(8, 2).toInt(&ok3);
  if (!ok1 || !ok2 || !ok3) return false;
  h = mi = s = 0;
  if (t.size() >= 16 && t[10] == u'T') {
    h = t.mid(11, 2).toInt();
    mi = t.mid(14, 2).toInt();
    if (t.size() >= 19 && t[16] == u':') s = t.mid(17, 2).toInt();
  }
  return true;
}

// The dive's date and its time of day; nothing without a valid date.
std::optional<double> DateOf(const QString& datetime, int& h, int& mi, int& s) {
  int y = 0, mo = 0, d = 0;
  if (!SplitDateTime(datetime, y, mo, d, h, mi, s)) return std::nullopt;
  return fmt::TryEncodeDate(y, mo, d);
}

std::optional<double> TimeOfSeconds(double seconds) {
  if (seconds < 0 || seconds >= kSecondsPerDay) return std::nullopt;
  const int s = static_cast<int>(std::llround(seconds));
  return fmt::TryEncodeTime(s / 3600, s % 3600 / 60, s % 60);
}

// Values past what a dive can have are held at these bounds, so that a
// damaged file cannot overflow the numbers or stretch the profile without
// end.
constexpr double kDeepest = 999.9;          // metres
constexpr double kTemperatureBound = 99.9;  // degrees C either way
constexpr double kLongestDive = kSecondsPerDay;

int Tenths(double value) { return static_cast<int>(std::llround(std::clamp(value, -99999.0, 99999.0) * 10.0)); }

// A note whose value carries a unit text: the number when the unit is the
// log book's own.
std::optional<QString> OwnUnitValue(const QString& value, const QString& unit) {
  QString v = value.trimmed();
  if (!unit.trimmed().isEmpty()) {
    if (!v.endsWith(unit.trimmed())) return std::nullopt;
    v.chop(unit.trimmed().size());
    v = v.trimmed();
  }
  return v;
}

class Importer {
 public:
  Importer(TVelmDataModule& dm, const Directory& dir) : dm_(dm), dir_(dir) {}

  // False stops the import (error set).
  bool Add(Dive& d, ImportResult& result) {
    int h = 0, mi = 0, s = 0;
    const std::optional<double> date = DateOf(d.datetime, h, mi, s);
    if (!date) {
      result.skipped << Name(d);
      return true;
    }
    JournalRecord r;
    QStringList memo;
    r.Mode = 1;
    r.Date = date;
    r.EntryTime = fmt::TryEncodeTime(h, mi, s);
    r.No = d.numberOfDay && *d.numberOfDay > 0 ? QString::number(*d.numberOfDay).left(1) : QStringLiteral("-");
    if (d.number) memo << res::LoadStr(kDiveNumber) + QStringLiteral(": ") + *d.number;
    if (d.air) r.Temp = ShortText(*d.air - kKelvinOffset);
    if (d.rest) {
      r.RestTime = TimeOfSeconds(*d.rest);
      if (!r.RestTime) memo << res::LoadStr(61) + QStringLiteral(": ") + QString::number(*d.rest / 3600.0, 'f', 1) + u'h';
    }
    bool buddySet = false;
    for (const QString& link : d.links) {
      if (dir_.sites.contains(link) && r.Site.isEmpty()) {
        r.Site = dir_.sites.value(link);
      } else if (dir_.buddies.contains(link)) {
        if (!buddySet) r.Buddy = dir_.buddies.value(link), buddySet = true;
        else memo << res::LoadStr(kMoreBuddy) + QStringLiteral(": ") + dir_.buddies.value(link);
      }
    }
    r.Diver = dir_.owner;
    if (!d.tankLink.isEmpty()) r.TankMaterial = dir_.tanks.value(d.tankLink);
    std::optional<double> volume = d.tankVolume;
    if (!volume && dir_.tankVolumes.contains(d.tankLink)) volume = dir_.tankVolumes.value(d.tankLink);
    if (volume) Unit(r.TankCapacity, 67, ShortText(*volume * 1000.0), QStringLiteral("L"), CapacityUnitOf(dm_.CapacityUnit) == CapacityUnit::Litre, memo);
    const PressureUnit pu = PressureUnitOf(dm_.PressureUnit);
    const auto pressure = [&](double pa) {
      return pu == PressureUnit::Psi ? ShortText(pa / kPascalPerPsi) : ShortText(pa / kPascalPerBar);
    };
    const QString puText = pu == PressureUnit::Psi ? QStringLiteral("psi") : QStringLiteral("bar");
    if (d.pressureBegin) Unit(r.StartPres, 68, pressure(*d.pressureBegin), puText, pu != PressureUnit::Unknown, memo);
    if (d.pressureEnd) Unit(r.EndPres, 69, pressure(*d.pressureEnd), puText, pu != PressureUnit::Unknown, memo);
    const WeightUnit wu = WeightUnitOf(dm_.WeightUnit);
    if (d.lead) {
      Unit(r.Weight, 71, ShortText(wu == WeightUnit::Pound ? *d.lead / kKilogramsPerPound : *d.lead),
           wu == WeightUnit::Pound ? QStringLiteral("lb") : QStringLiteral("kg"), wu != WeightUnit::Unknown, memo);
    }
    if (d.visibility) r.Clarity = ShortText(*d.visibility);
    if (d.duration) r.DiveTime = TimeOfSeconds(*d.duration);

    // Notes naming journal fields.
    std::optional<QString> surf, aveWater;
    for (const QString& p : d.notes) {
      const std::optional<Note> n = ParseNote(p);
      if (!n || !NoteToField(*n, r, surf, aveWater)) memo << p;
    }
    if (surf) r.SurfTime = fmt::StrToTime(*surf);
    if (!r.SurfTime && r.EntryTime && d.duration) {
      r.SurfTime = TimeOfSeconds(std::fmod(*r.EntryTime * kSecondsPerDay + *d.duration, kSecondsPerDay));
    }

    // The profile on the watch's grid.
    const double end = d.depth.empty() ? 0
                                       : std::min(kLongestDive, std::max_element(d.depth.begin(), d.depth.end(),
                                                                                 [](const Point& a, const Point& b) {
                                                                                   return a.time < b.time;
                                                                                 })->time);
    std::stable_sort(d.depth.begin(), d.depth.end(), [](const Point& a, const Point& b) { return a.time < b.time; });
    std::stable_sort(d.water.begin(), d.water.end(), [](const Point& a, const Point& b) { return a.time < b.time; });
    const std::vector<double> depth = Resample(d.depth, store::kDepthInterval, end, 0.0);
    // Temperatures up to the last one measured, not held beyond it.
    const double waterEnd = d.water.empty() ? 0 : std::min(end, d.water.back().time);
    const std::vector<double> water =
        depth.empty() ? std::vector<double>() : Resample(d.water, store::kWaterInterval, waterEnd, std::nullopt);
    std::vector<int> depthTenths, waterTenths;
    for (double m : depth) depthTenths.push_back(Tenths(std::clamp(m, 0.0, kDeepest)));
    for (double k : water) {
      waterTenths.push_back(Tenths(std::clamp(k - kKelvinOffset, -kTemperatureBound, kTemperatureBound)));
    }

    if (d.greatest) r.MaxDepth = TenthsText(*d.greatest);
    else if (!depthTenths.empty()) r.MaxDepth = TenthsText(*std::max_element(depthTenths.begin(), depthTenths.end()) / 10.0);
    if (d.average) r.AveDepth = TenthsText(*d.average);
    if (d.lowest) r.MinWater = TenthsText(*d.lowest - kKelvinOffset);
    else if (!waterTenths.empty()) r.MinWater = TenthsText(*std::min_element(waterTenths.begin(), waterTenths.end()) / 10.0);
    r.WatchData = depthTenths.empty() ? 2 : 1;

    // XML gives line breaks as line feeds; the memo holds them as CR LF.
    r.Memo = memo.join(u'\n').replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                 .replace(u'\n', QStringLiteral("\r\n"))
                 .left(kMemoWidth);

    // Number, file, record: a dive is added whole or not at all.
    r.ID = dm_.NextFreeProfileNumber();
    if (r.ID < 0) {
      result.error = res::LoadStr(1992);
      return false;
    }
    const QString path = dm_.ProfilePath(r.ID);
    QByteArray text;
    if (r.WatchData == 1) {
      text = ProfileText(r, depthTenths, waterTenths, d);
    } else {
      text = kPlaceholder;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !os::CommitComplete(file)) {
      result.error = res::LoadStr(kProfileFailed).arg(path);
      return false;
    }
    if (!waterTenths.empty() && !aveWater) {
      const int average = watch::AverageWaterTemperature(path);
      r.AveWater = average == 0 ? QStringLiteral("0") : watch::UnitValueText('M', average);
    } else if (aveWater) {
      r.AveWater = *aveWater;
    }
    try {
      journal::AppendRecord(dm_.LogTable, r);
    } catch (const db::DbError& e) {
      QFile::remove(path);
      result.error = e.Message();
      return false;
    }
    result.added.push_back(r.ID);
    return true;
  }

 private:
  static QString Name(const Dive& d) {
    if (d.number) return QStringLiteral("%1 (%2 %3)").arg(d.name, res::LoadStr(kDiveNumber), *d.number);
    return d.name.isEmpty() ? QStringLiteral("?") : d.name;
  }

  // A value the log book's unit text can take goes to its field, else to
  // the memo with the unit it has.
  static void Unit(QString& field, int fieldId, const QString& value, const QString& unit, bool fits,
                   QStringList& memo) {
    if (fits) field = value;
    else memo << NoteParagraph(fieldId, value + u' ' + unit);
  }

  bool NoteToField(const Note& n, JournalRecord& r, std::optional<QString>& surf,
                   std::optional<QString>& aveWater) const {
    const QString v = n.value;
    switch (n.fieldId) {
      case 51: r.No = v.left(1); return true;
      case 53: surf = v; return fmt::StrToTime(v).has_value();
      case 54: r.Diver = v; return true;
      case 57: r.AveDepth = v; return true;
      case 58: r.MaxDepth = v; return true;
      case 59: {
        QString t = v.trimmed();
        if (t.endsWith(QStringLiteral("°C"))) t = t.chopped(2).trimmed();
        aveWater = t;
        return true;
      }
      case 60: r.MinWater = v; return true;
      case 61: r.RestTime = fmt::StrToTime(v); return r.RestTime.has_value();
      case 62: r.DiveTime = fmt::StrToTime(v); return r.DiveTime.has_value();
      case 63: r.Weather = v; return true;
      case 64: r.Temp = v; return true;
      case 65: r.Clarity = v; return true;
      case 66: r.TankMaterial = v; return true;
      case 67: return Own(r.TankCapacity, v, dm_.CapacityUnit);
      case 68: return Own(r.StartPres, v, dm_.PressureUnit);
      case 69: return Own(r.EndPres, v, dm_.PressureUnit);
      case 70: return Own(r.AirConsum, v, dm_.PressureUnit);
      case 71: return Own(r.Weight, v, dm_.WeightUnit);
      case 72: case 74: case 76: case 78: {
        const auto i = static_cast<std::size_t>((n.fieldId - 72) / 2);
        const qsizetype colon = v.indexOf(QStringLiteral(": "));
        r.UserArticle[i] = colon < 0 ? v : v.left(colon);
        r.UserContent[i] = colon < 0 ? QString() : v.mid(colon + 2);
        return true;
      }
      default: return false;
    }
  }

  static bool Own(QString& field, const QString& value, const QString& unit) {
    const std::optional<QString> v = OwnUnitValue(value, unit);
    if (!v) return false;
    field = *v;
    return true;
  }

  QByteArray ProfileText(const JournalRecord& r, const std::vector<int>& depth, const std::vector<int>& water,
                         const Dive& d) const {
    watch::WatchHeader h;
    h.unit = 'M';
    const fmt::DateParts date = fmt::DecodeDate(*r.Date);
    h.year = date.year;
    h.month = date.month;
    h.day = date.day;
    h.diveNumber = d.numberOfDay && *d.numberOfDay > 0 ? *d.numberOfDay : 0;
    if (r.EntryTime) {
      const fmt::TimeParts t = fmt::DecodeTime(*r.EntryTime);
      h.entryHour = t.hour, h.entryMinute = t.minute, h.entrySecond = t.second;
    }
    if (r.SurfTime) {
      const fmt::TimeParts t = fmt::DecodeTime(*r.SurfTime);
      h.surfacingHour = t.hour, h.surfacingMinute = t.minute, h.surfacingSecond = t.second;
    }
    if (r.RestTime) {
      const fmt::TimeParts t = fmt::DecodeTime(*r.RestTime);
      h.restHours = t.hour, h.restMinutes = t.minute;
    }
    h.maxDepth = Tenths(store::ValueOfText(r.MaxDepth));
    h.minWaterTemperature = Tenths(store::ValueOfText(r.MinWater));
    h.averageDepth = Tenths(store::ValueOfText(r.AveDepth));
    h.diveMinutes = d.duration ? static_cast<int>(*d.duration / 60) : static_cast<int>(depth.size() * store::kDepthInterval / 60);
    char buffer[160];
    const std::string_view header = watch::FormatHeaderLine(h, buffer);
    QByteArray text(header.data(), static_cast<qsizetype>(header.size()));
    text += "\n\n";
    char line[16];
    for (int v : depth) text.append(line, std::snprintf(line, sizeof line, "%03d\n", v));
    text += '\n';
    for (int v : water) text.append(line, std::snprintf(line, sizeof line, "%03d\n", v));
    return text;
  }

  TVelmDataModule& dm_;
  const Directory& dir_;
};

}  // namespace

std::vector<double> Resample(const std::vector<Point>& points, int step, double end, std::optional<double> start) {
  std::vector<double> out;
  if (points.empty() || step <= 0) return out;
  std::size_t k = 0;  // first point at or after t
  for (long long n = 1; static_cast<double>(n * step) <= end + 1e-9; ++n) {
    const double t = static_cast<double>(n * step);
    while (k < points.size() && points[k].time < t) ++k;
    double v = 0;
    if (k < points.size() && points[k].time == t) {
      v = points[k].value;
    } else if (k == 0) {
      const Point& p = points[0];
      v = start && p.time > 0 ? *start + (p.value - *start) * t / p.time : p.value;
    } else if (k == points.size()) {
      v = points.back().value;
    } else {
      const Point& a = points[k - 1];
      const Point& b = points[k];
      v = a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
    }
    out.push_back(v);
  }
  return out;
}

ImportResult ImportUddfFile(TVelmDataModule& dm, const QString& path) {
  ImportResult result;
  Directory dir;
  int dives = 0;
  {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
      result.error = res::LoadStr(kDamaged).arg(path, in.errorString()).arg(0);
      return result;
    }
    Parser first(in);
    // Only dives with a date become records.
    const QString problem = first.Walk(
        dir,
        [&dives](Dive& d) {
          int h = 0, mi = 0, s = 0;
          if (DateOf(d.datetime, h, mi, s)) ++dives;
          return true;
        },
        nullptr);
    if (problem == QLatin1String("root")) {
      result.error = res::LoadStr(kNotUddf).arg(path);
      return result;
    }
    if (!problem.isEmpty()) {
      const QStringList parts = problem.split(u'|');
      result.error = res::LoadStr(kDamaged).arg(path, parts.value(0), parts.value(1));
      return result;
    }
  }
  const int room = kMaxRecords - dm.LogTable.RecordCount();
  if (dives > room) {
    result.error = res::LoadStr(kTooMany).arg(dives);
    return result;
  }
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    result.error = res::LoadStr(kDamaged).arg(path, in.errorString()).arg(0);
    return result;
  }
  Importer importer(dm, dir);
  Parser second(in);
  Directory again;
  second.Walk(again, [&](Dive& d) { return importer.Add(d, result); }, nullptr);
  if (!result.added.empty()) dm.WriteCsvFile();
  return result;
}

}  // namespace uddf
