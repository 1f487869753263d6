#pragma once
// What the UDDF writer and reader share: the namespace and version, the
// unit conversions between the journal's texts and SI values, and the note
// paragraphs that carry journal fields UDDF has no element for.
//
// UDDF is SI throughout: metres, kelvin, seconds, pascal, cubic metres,
// kilograms. The journal holds depths and temperatures in the record's
// units ("Mode" 1: metres and degrees Celsius, 2: feet and degrees
// Fahrenheit); tank, pressure and weight values are plain numbers in the
// log book's unit texts, which are free texts and only converted when they
// name a unit we know.
#include <optional>

#include <QString>

namespace uddf {

inline constexpr const char* kNamespace = "http://www.streit.cc/uddf/3.2/";
inline constexpr const char* kVersion = "3.2.3";

inline constexpr double kKelvinOffset = 273.15;
inline constexpr double kMetresPerFoot = 0.3048;
inline constexpr double kPascalPerBar = 100000.0;
inline constexpr double kPascalPerPsi = 6894.757293168;
inline constexpr double kKilogramsPerPound = 0.45359237;

// The log book's unit texts (environment settings).
struct UnitTexts {
  QString pressure;
  QString capacity;
  QString weight;
};

enum class PressureUnit { Unknown, Bar, Psi };
enum class CapacityUnit { Unknown, Litre };
enum class WeightUnit { Unknown, Kilogram, Pound };
PressureUnit PressureUnitOf(const QString& text);
CapacityUnit CapacityUnitOf(const QString& text);
WeightUnit WeightUnitOf(const QString& text);

// A journal text as a number: blanks around it ignored, nothing when it is
// empty or not a number.
std::optional<double> NumberOf(const QString& text);

// Depths and temperatures of a record of `mode` to SI and back to metric.
double DepthToMetres(double value, int mode);
double TemperatureToKelvin(double value, int mode);
// Metres or degrees Celsius as the journal writes metric values read from
// the watch: tenths, one decimal ("12.3", "0.5", "0.0").
QString TenthsText(double value);
// A value rounded to tenths in its shortest form ("25", "25.5").
QString ShortText(double value);

// An SI value in XML: fixed decimals, trailing zeros dropped ("12.3", "5").
QString SiText(double value, int decimals);

// Note paragraphs are "Label: value"; the label is the journal field's name
// (strings 48 to 81), or "User Article1" ... for the user articles, whose
// value is "name: content".
QString NoteParagraph(int fieldId, const QString& value);
// The field a paragraph carries and its value; nothing for a paragraph that
// names no journal field we write notes for.
struct Note {
  int fieldId = 0;
  QString value;
};
std::optional<Note> ParseNote(const QString& paragraph);

}  // namespace uddf
