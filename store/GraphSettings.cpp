/*
 * Converts the graph configuration and graph line settings between the program's GraphConf and
 * GraphLine values and the profile library's VelmGraphConf and VelmGraphLine records, and loads or
 * stores them through get_graph_conf, set_graph_conf, get_graph_line and set_graph_line. Colors
 * travel as three int32 components in the records and as one packed WinColor in the values, and
 * picture paths travel as fixed 260-byte fields. Each Load fills a zeroed record and converts it,
 * and each Store converts into a zeroed record and hands that record over.
 */
#include "store/GraphSettings.h"

#include <cstring>

#include "platform/os/Codec.h"
#include "profile_library/velm.h"

namespace {

// Packs the components as 0x00BBGGRR, so {0x12, 0x34, 0x56} gives 0x563412. Each component is
// masked to its low byte first, so out-of-range values wrap instead of spilling into the next
// component.
WinColor FromRGB(const int32_t (&c)[3]) {
  return static_cast<WinColor>((c[0] & 0xFF) | ((c[1] & 0xFF) << 8) | ((c[2] & 0xFF) << 16));
}

void ToRGB(WinColor color, int32_t (&c)[3]) {
  c[0] = static_cast<int32_t>(color & 0xFF);
  c[1] = static_cast<int32_t>((color >> 8) & 0xFF);
  c[2] = static_cast<int32_t>((color >> 16) & 0xFF);
}

// The two picture fields hold file paths.
QString FromField(const char (&field)[260]) {
  return os::PathFromBytes(field, static_cast<qsizetype>(strnlen(field, sizeof field)));
}

void ToField(const QString& path, char (&field)[260]) {
  std::memset(field, 0, sizeof field);
  // Cut to 259 bytes so that, after the memset above, the last byte is always zero and the field
  // stays terminated.
  const QByteArray bytes = os::PathToBytes(path).left(sizeof field - 1);
  std::memcpy(field, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Maps the record's Colors[i] to GraphConf members. Both conversions index this one table, so
// their orders cannot drift apart.
WinColor GraphConf::*const kColorOrder[7] = {
    &GraphConf::BackColor,    &GraphConf::PanelColor, &GraphConf::GradStartColor,
    &GraphConf::GradEndColor, &GraphConf::GridColor,  &GraphConf::LegendColor,
    &GraphConf::CursorColor};

}  // namespace

GraphConf GraphConfFromRecord(const VelmGraphConf& r) {
  GraphConf c;
  c.Flags = static_cast<std::uint32_t>(r.Flags);
  c.Reserved = static_cast<std::uint32_t>(r.Reserved);
  c.LeftWallColor = FromRGB(r.LeftWallColor);
  c.BottomWallColor = FromRGB(r.BottomWallColor);
  for (int i = 0; i < 7; ++i) c.*kColorOrder[i] = FromRGB(r.Colors[i]);
  c.ImageFile = FromField(r.ImageFile);
  c.GradFile = FromField(r.GradFile);
  return c;
}

void GraphConfToRecord(const GraphConf& c, VelmGraphConf& r) {
  r.Flags = static_cast<int32_t>(c.Flags);
  r.Reserved = static_cast<int32_t>(c.Reserved);
  ToRGB(c.LeftWallColor, r.LeftWallColor);
  ToRGB(c.BottomWallColor, r.BottomWallColor);
  for (int i = 0; i < 7; ++i) ToRGB(c.*kColorOrder[i], r.Colors[i]);
  ToField(c.ImageFile, r.ImageFile);
  ToField(c.GradFile, r.GradFile);
}

GraphLine GraphLineFromRecord(const VelmGraphLine& r) {
  const int32_t rgb[3] = {r.Red, r.Green, r.Blue};
  return GraphLine{FromRGB(rgb), r.Width};
}

void GraphLineToRecord(const GraphLine& line, VelmGraphLine& r) {
  int32_t rgb[3];
  ToRGB(line.Color, rgb);
  r = VelmGraphLine{1, rgb[0], rgb[1], rgb[2], line.Width};
}

GraphConf LoadGraphConf() {
  VelmGraphConf record{};
  get_graph_conf(&record);
  return GraphConfFromRecord(record);
}

void StoreGraphConf(const GraphConf& conf) {
  VelmGraphConf record{};
  GraphConfToRecord(conf, record);
  set_graph_conf(&record);
}

GraphLine LoadGraphLine(int index) {
  VelmGraphLine record{};
  get_graph_line(index, &record);
  return GraphLineFromRecord(record);
}

void StoreGraphLine(int index, const GraphLine& line) {
  VelmGraphLine record{};
  GraphLineToRecord(line, record);
  set_graph_line(index, &record);
}
