/*
 * Turns a journal record and the string resources into the texts the main window shows, with no
 * widgets involved. Field string numbers are the shared key: FieldNames lists strings 48 to 81, so
 * a name's position plus 48 gives its string number, which TitleSort and the grid model use to
 * find a field's number. RecordTexts fills a DetailTexts whose values the panel looks up by
 * control name through Value, and EmptyTexts reuses it so both carry the same names in the same
 * order. A clicked title becomes an index name: ascending by the field's own name, descending
 * through the REV_ table.
 */
#include "app/JournalDisplay.h"

#include <algorithm>
#include <iterator>

#include "platform/os/Formats.h"
#include "resources/Strings.h"

namespace journal_view {

namespace {

constexpr int kFirstField = 48;  // "ID"
constexpr int kLastField = 81;   // "WatchData"
constexpr int kDateField = 50;   // "Date"
constexpr int kMetre = 85;       // "m"
constexpr int kFoot = 86;        // "ft"
constexpr int kCelsius = 5004;     // "°C"
constexpr int kFahrenheit = 5005;  // "°F"
// Depths: 57 "Ave.Depth", 58 "Max.Depth"; temperatures: 59 "Ave.Water",
// 60 "Min.Water", 64 "Temp.".
constexpr int kDepthFields[] = {57, 58};
constexpr int kTemperatureFields[] = {59, 60, 64};

const char* const kNoWeekday = "    ";

// Descending indexes by field string number, 50 "Date" to 80 "Memo".
constexpr const char* kReverseIndexes[] = {
    "REV_DATE",     "REV_NO",       "REV_ENTRY",    "REV_SURF",     "REV_DIVER",    "REV_SITE",
    "REV_BUDDY",    "REV_AVEDEPTH", "REV_MAXDEPTH", "REV_AVEWATER", "REV_MINWATER", "REV_RESTTIME",
    "REV_DIVETIME", "REV_WEATHER",  "REV_TEMP",     "REV_VISI",     "REV_MAT",      "REV_CAPA",
    "REV_START",    "REV_FINISH",   "REV_CONS",     "REV_WEIGHT",   "REV_UE1",      "REV_UEV1",
    "REV_UE2",      "REV_UEV2",     "REV_UE3",      "REV_UEV3",     "REV_UE4",      "REV_UEV4",
    "REV_MEMO",
};

// A missing time is formatted as 0.0 rather than left blank.
QString TimeText(const std::optional<double>& value) { return fmt::TimeToStr(value.value_or(0.0)); }

// Takes any array or container usable with std::begin and std::end; the unit field tables are
// passed as plain arrays.
bool OneOf(int id, const auto& ids) { return std::find(std::begin(ids), std::end(ids), id) != std::end(ids); }

}  // namespace

std::vector<std::pair<const char*, QString>> DetailCaptions(bool japaneseLocale) {
  const QString p = japaneseLocale ? QString() : QStringLiteral(" ");
  return {
      {"NoLabel", res::LoadStr(198)},          {"DiverLabel", res::LoadStr(54)},
      {"BuddyLabel", res::LoadStr(56)},        {"SiteLabel", res::LoadStr(55)},
      {"AveDLabel", p + res::LoadStr(57)},     {"MaxDLabel", p + res::LoadStr(58)},
      {"AveWLabel", p + res::LoadStr(59)},     {"MinWLabel", p + res::LoadStr(60)},
      {"RestLabel", p + res::LoadStr(61)},     {"DiveLabel", p + res::LoadStr(62)},
      {"EntryLabel", p + res::LoadStr(52)},    {"ExitLabel", p + res::LoadStr(53)},
      {"TankGroupBox", res::LoadStr(82)},      {"MatLabel", res::LoadStr(83)},
      {"CapaLabel", res::LoadStr(84)},         {"StartLabel", res::LoadStr(68)},
      {"FinishLabel", res::LoadStr(69)},       {"ConsLabel", res::LoadStr(70)},
      {"WeatherLabel", p + res::LoadStr(63)},  {"TempLabel", p + res::LoadStr(64)},
      {"VisiLabel", p + res::LoadStr(65)},     {"WeightLabel", p + res::LoadStr(71)},
      {"UserGroupBox", res::LoadStr(162)},
  };
}

QString DetailTexts::Value(const char* name) const {
  // Linear scan comparing C strings with qstrcmp, so the first entry with an equal name wins; an
  // unknown name yields an empty QString.
  for (const auto& [control, text] : values) {
    if (qstrcmp(control, name) == 0) return text;
  }
  return {};
}

DetailTexts RecordTexts(const JournalRecord& r) {
  DetailTexts t;
  t.values = {
      {"NoText", r.No},
      {"DiverText", r.Diver},
      {"BuddyText", r.Buddy},
      {"SiteText", r.Site},
      {"AveDText", r.AveDepth},
      {"MaxDText", r.MaxDepth},
      {"AveWText", r.AveWater},
      {"MinWText", r.MinWater},
      {"RestText", TimeText(r.RestTime)},
      {"DiveText", TimeText(r.DiveTime)},
      {"EntryText", TimeText(r.EntryTime)},
      {"ExitText", TimeText(r.SurfTime)},
      {"MatText", r.TankMaterial},
      {"CapaText", r.TankCapacity},
      {"StartText", r.StartPres},
      {"FinishText", r.EndPres},
      {"ConsText", r.AirConsum},
      {"WeatherText", r.Weather},
      {"TempText", r.Temp},
      {"VisiText", r.Clarity},
      {"WeightText", r.Weight},
      {"UeText1", r.UserArticle[0]},
      {"UevText1", r.UserContent[0]},
      {"UeText2", r.UserArticle[1]},
      {"UevText2", r.UserContent[1]},
      {"UeText3", r.UserArticle[2]},
      {"UevText3", r.UserContent[2]},
      {"UeText4", r.UserArticle[3]},
      {"UevText4", r.UserContent[3]},
  };
  // A missing date counts as 0.0, and 0.0 is treated as no date: DateText stays empty and the
  // weekday becomes four blanks.
  const double date = r.Date.value_or(0.0);
  QString weekday;
  if (date != 0.0) {
    t.date = fmt::DateToStr(date);
    weekday = res::LoadStr(fmt::WeekdayStringId(date));
  } else {
    weekday = QLatin1String(kNoWeekday);
  }
  t.week = QStringLiteral("[%1]").arg(weekday);
  // Only mode 1 counts as metric here; any other mode, including an unset one, gives "ft" and the
  // Fahrenheit picture, while CellText leaves values of modes other than 1 and 2 without any unit.
  const bool metric = r.Mode == 1;
  t.lengthUnit = res::LoadStr(metric ? kMetre : kFoot);
  t.temperaturePicture = metric ? "CENTI_BITMAP" : "FAHR_BITMAP";
  t.memo = r.Memo;
  return t;
}

DetailTexts EmptyTexts() {
  // Built from a default record so the control names and their order match RecordTexts exactly;
  // only the value texts are cleared, while date, week, units, picture and memo keep what the
  // default record yields.
  DetailTexts t = RecordTexts(JournalRecord{});
  for (auto& value : t.values) value.second.clear();
  return t;
}

std::vector<std::pair<const char*, QString>> UnitLabels(const QString& capacity, const QString& pressure,
                                                        const QString& weight) {
  return {{"CapaUnitLabel1", capacity},
          {"PreUnitLabel1", pressure},
          {"PreUnitLabel2", pressure},
          {"CapaUnitLabel2", pressure},
          {"WeightUnitLabel", weight}};
}

QString RecordCountText(int count) { return QString::asprintf("%04d", count); }

bool CreatingCommandsAllowed(int recordCount, bool searchMode) {
  // Strict comparison: with 9998 records the commands stay enabled, at 9999 they are disabled;
  // search mode disables them at any count.
  return recordCount < kMaxRecords && !searchMode;
}

QStringList FieldNames() {
  QStringList names;
  // Yields 34 names; the name at position i is string 48 + i.
  for (int id = kFirstField; id <= kLastField; ++id) names << res::LoadStr(id);
  return names;
}

QString SortIndexName(int stringId, const QString& field, bool descending) {
  if (!descending) return stringId == kDateField ? QStringLiteral("DATE") : field;
  // The REV_ table covers strings 50 to 50 + 31 - 1 = 80, so strings 48, 49 and 81 and a -1 get no
  // descending index. Example: string 58 is position 8, "REV_MAXDEPTH".
  constexpr int kLastReversed = kDateField + static_cast<int>(std::size(kReverseIndexes)) - 1;
  if (stringId < kDateField || stringId > kLastReversed) return {};
  return QString::fromLatin1(kReverseIndexes[stringId - kDateField]);
}

QString TitleSort::Click(const QString& field) {
  const qsizetype at = names_.indexOf(field);
  const int stringId = at < 0 ? -1 : static_cast<int>(at) + kFirstField;
  // Direction and last field change before the index is looked up. Clicking the date title three
  // times gives "DATE", "REV_DATE", then "DATE"; a click on another title in between makes the
  // next date click ascending again.
  if (field == last_) {
    descending_ = !descending_;
  } else {
    descending_ = false;
    last_ = field;
  }
  return SortIndexName(stringId, field, descending_);
}

bool ShowsUnit(int fieldId) { return OneOf(fieldId, kDepthFields) || OneOf(fieldId, kTemperatureFields); }

QString CellText(int fieldId, const QString& value, int mode) {
  // An empty value stays empty rather than showing a bare unit, and only modes 1 and 2 get a unit.
  if (value.isEmpty() || (mode != 1 && mode != 2)) return value;
  const bool metric = mode == 1;
  // Example: field 58 with "18.7" in mode 1 gives "18.7 m"; field 64 with "74" in mode 2 gives "74
  // °F".
  if (OneOf(fieldId, kDepthFields)) return value + u' ' + res::LoadStr(metric ? kMetre : kFoot);
  if (OneOf(fieldId, kTemperatureFields)) return value + u' ' + res::LoadStr(metric ? kCelsius : kFahrenheit);
  return value;
}

}  // namespace journal_view
