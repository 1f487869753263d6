// UDDF export: journal records and their profile files as one UDDF 3.2.3
// file, written as a stream: QXmlStreamWriter straight to the device, one
// profile file read at a time. The waypoint lines, numbers only, are put
// together in one block per dive (see WriteSamples). A record without a
// date has no dive time UDDF could take and is left out.
//
// Mapping, journal field -> UDDF (every value converted to SI; depths and
// temperatures from the record's units, "Mode" 2 being feet and degrees
// Fahrenheit):
//
//   uddf/generator          name "Keldoran", type logbook
//   uddf/diver/owner        the diver most records name (id "owner"); its
//                           equipment lists one tank per distinct tank
//                           material and capacity (ids "tank1" ...)
//   uddf/diver/buddy        one per distinct "Buddy" (ids "buddy1" ...)
//   uddf/divesite/site      one per distinct "Loc./Site" (ids "site1" ...)
//   profiledata/repetitiongroup (id "group<ID>") / dive (id "dive<ID>"):
//     informationbeforedive
//       link                site and buddy of the record
//       divenumberofday     "No" when it is 1 to 9
//       datetime            "Date" and "Entry Time" (local time)
//       airtemperature      "Temp." (K)
//       surfaceintervalbeforedive/passedtime   "Rest Time" (s)
//       equipmentused       leadquantity "Weight" (kg, when the weight unit
//                           text is kg or lb), link to the record's tank
//     tankdata              link to the tank, tankvolume "Tank Capacity" (m3,
//                           when the capacity unit text is litres),
//                           tankpressurebegin/-end "Start/End Air Pres." (Pa,
//                           when the pressure unit text is bar or psi)
//     samples               for a record with a watch profile: one waypoint
//                           per depth sample of "VELM%04d.LOG" at the time
//                           the graph draws it (sample i at (i + 1) x 5 s),
//                           depth (m) and divetime (s); water temperature c
//                           (at (c + 1) x 300 s) as temperature (K) of the
//                           waypoint of that time. No other waypoints.
//     informationafterdive
//       greatestdepth       "Max.Depth" (m; the deepest sample, else 0, when
//                           the text is no number)
//       averagedepth        "Ave.Depth" (m)
//       lowesttemperature   "Min.Water" (K)
//       visibility          "Clarity" (m)
//       diveduration        "Dive Time" (s); else surfacing minus entry
//       notes/para          "Label: value" for what UDDF has no place for:
//                           Weather, Surf. Time, Ave.Water (in degrees C),
//                           Air Consum., the diver when not the owner, the
//                           four user articles ("User Article1: name:
//                           content"), values whose unit text is unknown or
//                           that are no number; then the memo as it is.
#include "exchange/UddfWriter.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "platform/db/Table.h"
#include "platform/os/Formats.h"
#include "platform/os/SaveFile.h"
#include "resources/Strings.h"
#include "store/DiveProfile.h"
#include "store/JournalRecords.h"

namespace uddf {
namespace {

constexpr int kNoField = 51;
constexpr int kSurfField = 53;
constexpr int kDiverField = 54;
constexpr int kAveDepthField = 57;
constexpr int kMaxDepthField = 58;
constexpr int kAveWaterField = 59;
constexpr int kMinWaterField = 60;
constexpr int kWeatherField = 63;
constexpr int kTempField = 64;
constexpr int kClarityField = 65;
constexpr int kCapacityField = 67;
constexpr int kStartField = 68;
constexpr int kEndField = 69;
constexpr int kConsumField = 70;
constexpr int kWeightField = 71;
constexpr int kArticleField = 72;  // 72, 74, 76, 78

constexpr int kSampleCacheSize = 1000;  // the watch's three-digit values

// The sample sections of a profile file as numbers in the record's units.
// Lines are trimmed; an empty line ends a section. Metric lines are whole
// tenths (a line that is no integer counts 0, as the graph reads it),
// imperial lines are read as decimal numbers.
struct Samples {
  std::vector<double> depth;
  std::vector<double> water;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

double LineValue(const char* begin, const char* end, int mode) {
  int v = 0;
  const char* p = begin;
  bool digits = p != end;
  for (; p != end && digits; ++p) {
    if (*p < '0' || *p > '9' || v > 100000000) digits = false;
    else v = v * 10 + (*p - '0');
  }
  if (digits) return v;
  const QString line = QString::fromLatin1(begin, end - begin);
  if (mode == 2) return store::ValueOfText(line);
  bool ok = false;
  const int i = line.toInt(&ok);
  return ok ? i : 0;
}

bool ReadSamples(const QString& path, int mode, Samples& out) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = file.readAll();
  const char* p = text.constData();
  const char* const end = p + text.size();
  int line = 0;
  int section = 0;  // 0 depth, 1 water, 2 done
  while (p < end && section < 2) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (eol == nullptr) eol = end;
    const char* b = p;
    const char* e = eol;
    while (b < e && IsBlank(*b)) ++b;
    while (e > b && IsBlank(e[-1])) --e;
    p = eol + 1;
    if (line++ < 2) continue;
    if (b == e) {
      ++section;
      continue;
    }
    (section == 0 ? out.depth : out.water).push_back(LineValue(b, e, mode));
  }
  return true;
}

QString DateTimeText(double date, std::optional<double> time) {
  const fmt::DateParts d = fmt::DecodeDate(date);
  fmt::TimeParts t;
  if (time) t = fmt::DecodeTime(*time);
  return QStringLiteral("%1-%2-%3T%4:%5:%6")
      .arg(d.year, 4, 10, QChar(u'0'))
      .arg(d.month, 2, 10, QChar(u'0'))
      .arg(d.day, 2, 10, QChar(u'0'))
      .arg(t.hour, 2, 10, QChar(u'0'))
      .arg(t.minute, 2, 10, QChar(u'0'))
      .arg(t.second, 2, 10, QChar(u'0'));
}

long long SecondsOf(double time) {
  const fmt::TimeParts t = fmt::DecodeTime(time);
  return t.hour * 3600LL + t.minute * 60LL + t.second;
}

// "Steel", "ALU 12" ... as UDDF's tank materials.
QString TankMaterialOf(const QString& text) {
  const QString k = text.toLower();
  if (k.contains(QLatin1String("steel"))) return QStringLiteral("steel");
  if (k.contains(QLatin1String("alu"))) return QStringLiteral("aluminium");
  if (k.contains(QLatin1String("carbon"))) return QStringLiteral("carbon");
  return {};
}

// First word as first name, the rest as last name (both required).
void WritePersonal(QXmlStreamWriter& x, const QString& name) {
  const QString n = name.trimmed();
  const qsizetype space = n.indexOf(u' ');
  x.writeStartElement(QStringLiteral("personal"));
  x.writeTextElement(QStringLiteral("firstname"), space < 0 ? n : n.left(space));
  x.writeTextElement(QStringLiteral("lastname"), space < 0 ? QString() : n.mid(space + 1).trimmed());
  x.writeEndElement();
}

class Exporter {
 public:
  Exporter(QIODevice& out, const QString& folder, const UnitTexts& units)
      : folder_(folder),
        pressure_(PressureUnitOf(units.pressure)),
        capacity_(CapacityUnitOf(units.capacity)),
        weight_(WeightUnitOf(units.weight)),
        units_(units) {
    x_.setDevice(&out);
    x_.setAutoFormatting(true);
    x_.setAutoFormattingIndent(1);
    out_ = &out;
  }

  ExportResult Run(const std::vector<JournalRecord>& records) {
    ExportResult result;
    std::vector<const JournalRecord*> dives;
    for (const JournalRecord& r : records) {
      if (r.Date) {
        dives.push_back(&r);
      } else {
        result.skipped << QStringLiteral("%1 %2").arg(res::LoadStr(48)).arg(r.ID);
      }
    }
    Collect(dives);

    x_.writeStartDocument();
    x_.writeStartElement(QStringLiteral("uddf"));
    x_.writeDefaultNamespace(QLatin1String(kNamespace));
    x_.writeAttribute(QStringLiteral("version"), QLatin1String(kVersion));
    x_.writeStartElement(QStringLiteral("generator"));
    x_.writeTextElement(QStringLiteral("name"), QStringLiteral("Keldoran"));
    x_.writeTextElement(QStringLiteral("type"), QStringLiteral("logbook"));
    x_.writeEndElement();
    WriteDivers();
    WriteSites();
    if (!dives.empty()) {
      x_.writeStartElement(QStringLiteral("profiledata"));
      for (const JournalRecord* r : dives) {
        WriteDive(*r);
        if (failed_ || x_.hasError()) break;
      }
      x_.writeEndElement();
    }
    x_.writeEndElement();
    x_.writeEndDocument();
    if (failed_ || x_.hasError()) {
      result.error = out_->errorString().isEmpty() ? QStringLiteral("write error") : out_->errorString();
    } else {
      result.dives = static_cast<int>(dives.size());
    }
    return result;
  }

 private:
  struct Tank {
    QString id;
    QString material;
    std::optional<double> volume;  // m3
  };

  std::optional<double> Volume(const QString& capacity) const {
    const std::optional<double> v = NumberOf(capacity);
    if (!v || capacity_ != CapacityUnit::Litre) return std::nullopt;
    return *v / 1000.0;
  }

  std::optional<double> Pascal(const QString& text) const {
    const std::optional<double> v = NumberOf(text);
    if (!v || pressure_ == PressureUnit::Unknown) return std::nullopt;
    return *v * (pressure_ == PressureUnit::Bar ? kPascalPerBar : kPascalPerPsi);
  }

  static QString TankKey(const JournalRecord& r) { return r.TankMaterial + u'\n' + r.TankCapacity; }

  void Collect(const std::vector<const JournalRecord*>& dives) {
    std::map<QString, int> diverCount;
    QStringList diverOrder;
    for (const JournalRecord* r : dives) {
      if (!r->Diver.isEmpty() && diverCount[r->Diver]++ == 0) diverOrder << r->Diver;
      if (!r->Buddy.isEmpty() && !buddyIds_.contains(r->Buddy)) {
        buddyIds_.insert(r->Buddy, QStringLiteral("buddy%1").arg(buddyIds_.size() + 1));
        buddies_ << r->Buddy;
      }
      if (!r->Site.isEmpty() && !siteIds_.contains(r->Site)) {
        siteIds_.insert(r->Site, QStringLiteral("site%1").arg(siteIds_.size() + 1));
        sites_ << r->Site;
      }
      if ((!r->TankMaterial.isEmpty() || Volume(r->TankCapacity)) && !tankIds_.contains(TankKey(*r))) {
        Tank t{QStringLiteral("tank%1").arg(tanks_.size() + 1), r->TankMaterial, Volume(r->TankCapacity)};
        tankIds_.insert(TankKey(*r), t.id);
        tanks_.push_back(t);
      }
    }
    int best = 0;
    for (const QString& d : diverOrder) {
      if (diverCount[d] > best) {
        best = diverCount[d];
        owner_ = d;
      }
    }
  }

  void WriteDivers() {
    x_.writeStartElement(QStringLiteral("diver"));
    x_.writeStartElement(QStringLiteral("owner"));
    x_.writeAttribute(QStringLiteral("id"), QStringLiteral("owner"));
    WritePersonal(x_, owner_);
    if (!tanks_.empty()) {
      x_.writeStartElement(QStringLiteral("equipment"));
      for (const Tank& t : tanks_) {
        x_.writeStartElement(QStringLiteral("tank"));
        x_.writeAttribute(QStringLiteral("id"), t.id);
        x_.writeTextElement(QStringLiteral("name"), t.material.isEmpty() ? QStringLiteral("Tank") : t.material);
        const QString material = TankMaterialOf(t.material);
        if (!material.isEmpty()) x_.writeTextElement(QStringLiteral("tankmaterial"), material);
        if (t.volume) x_.writeTextElement(QStringLiteral("tankvolume"), SiText(*t.volume, 6));
        x_.writeEndElement();
      }
      x_.writeEndElement();
    }
    x_.writeEndElement();
    for (const QString& b : buddies_) {
      x_.writeStartElement(QStringLiteral("buddy"));
      x_.writeAttribute(QStringLiteral("id"), buddyIds_.value(b));
      WritePersonal(x_, b);
      x_.writeEndElement();
    }
    x_.writeEndElement();
  }

  void WriteSites() {
    if (sites_.isEmpty()) return;
    x_.writeStartElement(QStringLiteral("divesite"));
    for (const QString& s : sites_) {
      x_.writeStartElement(QStringLiteral("site"));
      x_.writeAttribute(QStringLiteral("id"), siteIds_.value(s));
      x_.writeTextElement(QStringLiteral("name"), s);
      x_.writeEndElement();
    }
    x_.writeEndElement();
  }

  void Link(const QString& id) {
    x_.writeEmptyElement(QStringLiteral("link"));
    x_.writeAttribute(QStringLiteral("ref"), id);
  }

  // A number of the record into its element, anything else into a note.
  void NumberOrNote(int fieldId, const QString& text, const char* element,
                    const std::function<double(double)>& toSi, int decimals) {
    if (text.trimmed().isEmpty()) return;
    if (const std::optional<double> v = NumberOf(text)) {
      x_.writeTextElement(QLatin1String(element), SiText(toSi(*v), decimals));
    } else {
      notes_ << NoteParagraph(fieldId, text);
    }
  }

  void WriteDive(const JournalRecord& r) {
    notes_.clear();
    const int mode = r.Mode == 2 ? 2 : 1;
    const auto depth = [mode](double v) { return DepthToMetres(v, mode); };
    const auto kelvin = [mode](double v) { return TemperatureToKelvin(v, mode); };

    x_.writeStartElement(QStringLiteral("repetitiongroup"));
    x_.writeAttribute(QStringLiteral("id"), QStringLiteral("group%1").arg(r.ID));
    x_.writeStartElement(QStringLiteral("dive"));
    x_.writeAttribute(QStringLiteral("id"), QStringLiteral("dive%1").arg(r.ID));

    // Before the dive.
    x_.writeStartElement(QStringLiteral("informationbeforedive"));
    if (!r.Site.isEmpty()) Link(siteIds_.value(r.Site));
    if (!r.Buddy.isEmpty()) Link(buddyIds_.value(r.Buddy));
    if (r.No.size() == 1 && r.No[0] >= u'1' && r.No[0] <= u'9') {
      x_.writeTextElement(QStringLiteral("divenumberofday"), r.No);
    } else if (!r.No.isEmpty() && r.No != QLatin1String("-")) {
      notes_ << NoteParagraph(kNoField, r.No);
    }
    x_.writeTextElement(QStringLiteral("datetime"), DateTimeText(*r.Date, r.EntryTime));
    NumberOrNote(kTempField, r.Temp, "airtemperature", kelvin, 3);
    if (r.RestTime) {
      x_.writeStartElement(QStringLiteral("surfaceintervalbeforedive"));
      x_.writeTextElement(QStringLiteral("passedtime"), QString::number(SecondsOf(*r.RestTime)));
      x_.writeEndElement();
    }
    const QString tank = tankIds_.value(TankKey(r));
    std::optional<double> lead;
    if (const std::optional<double> w = NumberOf(r.Weight); w && weight_ != WeightUnit::Unknown) {
      lead = weight_ == WeightUnit::Kilogram ? *w : *w * kKilogramsPerPound;
    } else if (!r.Weight.trimmed().isEmpty()) {
      notes_ << NoteParagraph(kWeightField, r.Weight + u' ' + units_.weight);
    }
    if (lead || !tank.isEmpty()) {
      x_.writeStartElement(QStringLiteral("equipmentused"));
      if (lead) x_.writeTextElement(QStringLiteral("leadquantity"), SiText(*lead, 3));
      if (!tank.isEmpty()) Link(tank);
      x_.writeEndElement();
    }
    x_.writeEndElement();

    // The tank.
    const std::optional<double> begin = Pascal(r.StartPres);
    const std::optional<double> end = Pascal(r.EndPres);
    if (begin) {
      x_.writeStartElement(QStringLiteral("tankdata"));
      if (!tank.isEmpty()) Link(tank);
      if (const auto v = Volume(r.TankCapacity)) x_.writeTextElement(QStringLiteral("tankvolume"), SiText(*v, 6));
      x_.writeTextElement(QStringLiteral("tankpressurebegin"), SiText(*begin, 0));
      if (end) x_.writeTextElement(QStringLiteral("tankpressureend"), SiText(*end, 0));
      x_.writeEndElement();
    }
    if (!begin && !r.StartPres.trimmed().isEmpty()) notes_ << NoteParagraph(kStartField, r.StartPres + u' ' + units_.pressure);
    if (!(begin && end) && !r.EndPres.trimmed().isEmpty()) notes_ << NoteParagraph(kEndField, r.EndPres + u' ' + units_.pressure);
    if (!Volume(r.TankCapacity) && !r.TankCapacity.trimmed().isEmpty()) {
      notes_ << NoteParagraph(kCapacityField, r.TankCapacity + u' ' + units_.capacity);
    }

    // The profile.
    double deepest = 0;
    long long lastTime = 0;
    if (r.WatchData == 1) {
      Samples s;
      if (ReadSamples(QDir(folder_).filePath(QStringLiteral("VELM%1.LOG").arg(r.ID, 4, 10, QChar(u'0'))), mode, s) &&
          !s.depth.empty()) {
        WriteSamples(s, mode, deepest);
        lastTime = static_cast<long long>(s.depth.size()) * store::kDepthInterval;
      }
    }

    // After the dive.
    x_.writeStartElement(QStringLiteral("informationafterdive"));
    if (const auto v = NumberOf(r.MaxDepth)) {
      x_.writeTextElement(QStringLiteral("greatestdepth"), SiText(depth(*v), 4));
    } else {
      x_.writeTextElement(QStringLiteral("greatestdepth"), SiText(deepest, 4));
      if (!r.MaxDepth.trimmed().isEmpty()) notes_ << NoteParagraph(kMaxDepthField, r.MaxDepth);
    }
    NumberOrNote(kAveDepthField, r.AveDepth, "averagedepth", depth, 4);
    NumberOrNote(kMinWaterField, r.MinWater, "lowesttemperature", kelvin, 3);
    NumberOrNote(kClarityField, r.Clarity, "visibility", depth, 4);
    long long duration = lastTime;
    if (r.DiveTime) {
      duration = SecondsOf(*r.DiveTime);
    } else if (r.EntryTime && r.SurfTime) {
      duration = (SecondsOf(*r.SurfTime) - SecondsOf(*r.EntryTime) + 86400) % 86400;
    }
    x_.writeTextElement(QStringLiteral("diveduration"), QString::number(duration));

    if (r.SurfTime) notes_ << NoteParagraph(kSurfField, fmt::TimeToStr(*r.SurfTime));
    if (!r.Weather.isEmpty()) notes_ << NoteParagraph(kWeatherField, r.Weather);
    if (const auto v = NumberOf(r.AveWater)) {
      notes_ << NoteParagraph(kAveWaterField, TenthsText(TemperatureToKelvin(*v, mode) - kKelvinOffset) + QStringLiteral(" °C"));
    } else if (!r.AveWater.trimmed().isEmpty()) {
      notes_ << NoteParagraph(kAveWaterField, r.AveWater);
    }
    if (!r.AirConsum.isEmpty()) notes_ << NoteParagraph(kConsumField, r.AirConsum + u' ' + units_.pressure);
    if (r.Diver != owner_) notes_ << NoteParagraph(kDiverField, r.Diver);
    for (int i = 0; i < 4; ++i) {
      const auto n = static_cast<std::size_t>(i);
      if (r.UserArticle[n].isEmpty() && r.UserContent[n].isEmpty()) continue;
      notes_ << NoteParagraph(kArticleField + 2 * i, r.UserArticle[n] + QStringLiteral(": ") + r.UserContent[n]);
    }
    if (!r.Memo.isEmpty()) notes_ << r.Memo;
    if (!notes_.isEmpty()) {
      x_.writeStartElement(QStringLiteral("notes"));
      for (const QString& p : notes_) x_.writeTextElement(QStringLiteral("para"), p);
      x_.writeEndElement();
    }
    x_.writeEndElement();  // informationafterdive

    x_.writeEndElement();  // dive
    x_.writeEndElement();  // repetitiongroup
  }

  // Sample values as the file holds them: the watch's three-digit values
  // are made once per unit, others as they come.
  const QByteArray& DepthBytes(double v, int mode) {
    auto& cache = depthCache_[mode - 1];
    const int i = static_cast<int>(v);
    if (i == v && i >= 0 && i < kSampleCacheSize) {
      if (cache.empty()) {
        cache.reserve(kSampleCacheSize);
        for (int k = 0; k < kSampleCacheSize; ++k) {
          cache.push_back((mode == 2 ? SiText(k * kMetresPerFoot, 4) : SiText(k / 10.0, 1)).toLatin1());
        }
      }
      return cache[static_cast<std::size_t>(i)];
    }
    scratch_ = SiText(mode == 2 ? v * kMetresPerFoot : v / 10.0, 4).toLatin1().left(40);
    return scratch_;
  }

  static QByteArray KelvinBytes(double v, int mode) {
    const double celsius = mode == 2 ? (v - 32.0) * 5.0 / 9.0 : v / 10.0;
    return SiText(celsius + kKelvinOffset, 3).toLatin1();
  }

  template <std::size_t N>
  static char* Put(char* p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + N - 1;
  }
  static char* Put(char* p, const QByteArray& text) {
    std::memcpy(p, text.constData(), static_cast<std::size_t>(text.size()));
    return p + text.size();
  }

  // The waypoints are most of the file and hold nothing but numbers this
  // writer formats itself (digits, '.', '-'), so their markup is put
  // together here, one line each, and handed to the device in one piece
  // per dive; every text from the journal goes through the XML writer.
  void WriteSamples(const Samples& s, int mode, double& deepest) {
    constexpr std::size_t kPerWater = store::kWaterInterval / store::kDepthInterval;
    constexpr qsizetype kLongestLine = 192;  // markup (98), a depth and a temperature (40 each), a time
    double maxValue = 0;
    x_.writeStartElement(QStringLiteral("samples"));
    x_.writeCharacters(QStringLiteral("\n"));  // closes the start tag
    chunk_.resize(static_cast<qsizetype>(s.depth.size()) * kLongestLine);
    char* const begin = chunk_.data();
    char* p = begin;
    for (std::size_t i = 0; i < s.depth.size(); ++i) {
      maxValue = std::max(maxValue, s.depth[i]);
      p = Put(p, "<waypoint><depth>");
      p = Put(p, DepthBytes(s.depth[i], mode));
      p = Put(p, "</depth><divetime>");
      p = std::to_chars(p, p + 24, (i + 1) * store::kDepthInterval).ptr;
      p = Put(p, "</divetime>");
      if ((i + 1) % kPerWater == 0) {
        const std::size_t c = (i + 1) / kPerWater - 1;
        if (c < s.water.size()) {
          p = Put(p, "<temperature>");
          p = Put(p, KelvinBytes(s.water[c], mode).left(40));
          p = Put(p, "</temperature>");
        }
      }
      p = Put(p, "</waypoint>\n");
    }
    const qsizetype size = p - begin;
    if (out_->write(begin, size) != size) failed_ = true;
    x_.writeEndElement();
    deepest = mode == 2 ? maxValue * kMetresPerFoot : maxValue / 10.0;
  }

  QXmlStreamWriter x_;
  QIODevice* out_ = nullptr;
  bool failed_ = false;
  QString folder_;
  PressureUnit pressure_;
  CapacityUnit capacity_;
  WeightUnit weight_;
  UnitTexts units_;
  QString owner_;
  QStringList buddies_, sites_;
  QHash<QString, QString> buddyIds_, siteIds_, tankIds_;
  std::vector<Tank> tanks_;
  QStringList notes_;
  std::array<std::vector<QByteArray>, 2> depthCache_;
  QByteArray scratch_;
  QByteArray chunk_;
};

}  // namespace

ExportResult WriteUddf(QIODevice& out, const std::vector<JournalRecord>& records, const QString& logBookFolder,
                       const UnitTexts& units) {
  Exporter e(out, logBookFolder, units);
  return e.Run(records);
}

ExportResult ExportUddfFile(const QString& path, const std::vector<JournalRecord>& records,
                            const QString& logBookFolder, const UnitTexts& units) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    ExportResult r;
    r.error = file.errorString();
    return r;
  }
  ExportResult r = WriteUddf(file, records, logBookFolder, units);
  if (!r.Ok()) {
    file.cancelWriting();
    r.dives = 0;
    return r;
  }
  if (!os::CommitComplete(file)) {
    r.error = file.errorString();
    r.dives = 0;
  }
  return r;
}

std::vector<JournalRecord> AllRecords(db::Table& table) {
  std::vector<JournalRecord> records;
  if (!table.Active() || table.RecordCount() == 0) return records;
  const journal::FieldMap fields(table);
  const db::Bookmark here = table.GetBookmark();
  table.DisableControls();
  records.reserve(static_cast<std::size_t>(table.RecordCount()));
  for (table.First(); !table.Eof(); table.Next()) records.push_back(fields.Read(table));
  table.GotoBookmark(here);
  table.EnableControls();
  return records;
}

std::vector<JournalRecord> PickRecords(const std::vector<JournalRecord>& all, const std::vector<int>& ids,
                                       std::vector<int>* missing) {
  std::map<int, const JournalRecord*> byId;
  for (const JournalRecord& r : all) byId.emplace(r.ID, &r);
  std::vector<JournalRecord> records;
  std::set<int> taken;
  for (int id : ids) {
    const auto it = byId.find(id);
    if (it != byId.end()) {
      // A dive appears once: its id names it in the file.
      if (taken.insert(id).second) records.push_back(*it->second);
    } else if (missing != nullptr) {
      missing->push_back(id);
    }
  }
  return records;
}

std::vector<JournalRecord> RecordsWithIds(db::Table& table, const std::vector<int>& ids, std::vector<int>* missing) {
  return PickRecords(AllRecords(table), ids, missing);
}

std::vector<JournalRecord> RecordsAt(db::Table& table, const std::vector<db::Bookmark>& marks) {
  std::vector<JournalRecord> records;
  if (!table.Active() || table.RecordCount() == 0) return records;
  const journal::FieldMap fields(table);
  const db::Bookmark here = table.GetBookmark();
  table.DisableControls();
  for (const db::Bookmark& m : marks) {
    if (!table.BookmarkValid(m)) continue;
    table.GotoBookmark(m);
    records.push_back(fields.Read(table));
  }
  table.GotoBookmark(here);
  table.EnableControls();
  return records;
}

}  // namespace uddf
