/*
 * Maps the log book's unit texts to unit kinds, turns depths and temperatures of a record's mode
 * into metres and kelvin, and writes numbers as the journal's texts. Each unit lookup goes through
 * Key, so letter case, blanks and dots in a unit text do not matter. For the fields in
 * kNoteFields, NoteParagraph and ParseNote work as a pair: a paragraph of a field's label, ": "
 * and a value reads back as that field's id and value.
 */
#include "exchange/UddfUnits.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Formats.h"
#include "resources/Strings.h"

namespace uddf {
namespace {

// Example: " L. " becomes "l" and "Lbs" becomes "lbs".
QString Key(const QString& text) { return text.trimmed().toLower().remove(u' ').remove(u'.'); }

// Fields a note may carry: the texts and times that have no UDDF element of
// their own, or whose value is no number UDDF could take.
constexpr int kNoteFields[] = {51, 53, 54, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66,
                               67, 68, 69, 70, 71, 72, 74, 76, 78};

}  // namespace

PressureUnit PressureUnitOf(const QString& text) {
  const QString k = Key(text);
  if (k == QLatin1String("bar")) return PressureUnit::Bar;
  if (k == QLatin1String("psi")) return PressureUnit::Psi;
  return PressureUnit::Unknown;
}

CapacityUnit CapacityUnitOf(const QString& text) {
  const QString k = Key(text);
  for (const char* name : {"l", "ltr", "liter", "litre", "liters", "litres"}) {
    if (k == QLatin1String(name)) return CapacityUnit::Litre;
  }
  return CapacityUnit::Unknown;
}

WeightUnit WeightUnitOf(const QString& text) {
  const QString k = Key(text);
  if (k == QLatin1String("kg")) return WeightUnit::Kilogram;
  if (k == QLatin1String("lb") || k == QLatin1String("lbs")) return WeightUnit::Pound;
  return WeightUnit::Unknown;
}

std::optional<double> NumberOf(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  const std::optional<double> v = fmt::StrToFloat(t);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// Mode 2 values are taken as feet; any other mode passes through as metres.
double DepthToMetres(double value, int mode) { return mode == 2 ? value * kMetresPerFoot : value; }

double TemperatureToKelvin(double value, int mode) {
  return (mode == 2 ? (value - 32.0) * 5.0 / 9.0 : value) + kKelvinOffset;
}

// Always one decimal, rounded half away from zero: -1.25 gives -12.5 tenths, llround -13, so
// "-1.3"; -0.04 gives "0.0" without a sign.
QString TenthsText(double value) {
  const long long tenths = std::llround(std::clamp(value, -1e9, 1e9) * 10.0);
  const long long a = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10) + u'.' +
         QString::number(a % 10);
}

QString ShortText(double value) { return fmt::FloatToStr(std::round(value * 10.0) / 10.0); }

// Trailing zeros and a bare point are dropped: 2.50 with 2 decimals gives "2.5", 3.0 gives "3".
QString SiText(double value, int decimals) {
  QString t = QString::number(value, 'f', decimals);
  if (t.contains(u'.')) {
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
  }
  // A tiny negative such as -0.001 rounds to "-0" and is written "0".
  if (t == QLatin1String("-0")) t = QStringLiteral("0");
  return t;
}

QString NoteParagraph(int fieldId, const QString& value) { return res::LoadStr(fieldId) + QStringLiteral(": ") + value; }

std::optional<Note> ParseNote(const QString& paragraph) {
  const qsizetype colon = paragraph.indexOf(QStringLiteral(": "));
  // The label ends at the first ": "; one at position 0 leaves no label, so no note.
  if (colon <= 0) return std::nullopt;
  const QString label = paragraph.left(colon);
  for (int id : kNoteFields) {
    if (label == res::LoadStr(id)) return Note{id, paragraph.mid(colon + 2)};
  }
  return std::nullopt;
}

}  // namespace uddf
