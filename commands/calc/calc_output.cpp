// The answers of `brelix calc`: the Menu's texts labelled as on the Menu for people, all the
// numbers at full precision for programs.
#include "commands/calc/calc_output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/real80/real80.h"
#include "commands/common/callsign_stations.h"
#include "commands/common/heading_number.h"
#include "commands/common/json_text.h"
#include "commands/common/locator_text.h"
#include "commands/common/sun_fields.h"
#include "commands/common/unit_option.h"
#include "model/calc/path_loss.h"
#include "model/menu/menu_rows.h"

namespace brelix::commands {
namespace {

// The Menu's labels of rows 9..22, 20 characters each.
constexpr std::size_t kFirstLabelledRow = menu::kLatitudeA;
constexpr std::string_view kNone = "none";  // the text of an azimuth that does not exist

// The numbers of a line as the programs' forms give them; empty where there is none.
struct Figures {
  Position from, to;
  std::string from_locator, to_locator;
  std::optional<double> distance_km, azimuth_deg, reverse_azimuth_deg, long_path_km,
      long_path_azimuth_deg;
  PathLossFigures losses;
};

// The path loss of coincident or antipodal stations, for which the Menu computes no direction:
// the model's at their distance, 0 or half the circumference.
MenuLossRows UndirectedLosses(const CalcResult& r) {
  return MenuPathLossAt_km(static_cast<double>(r.path.central_angle_rad * MenuEarthRadius()),
                           r.inputs);
}

std::string LocatorWritten(const Position& p, const std::string& menu_locator, std::size_t length) {
  return length == menu_locator.size() ? menu_locator : LocatorOfLength(p, length);
}

// A distance in km in `unit`, on the Menu's sphere as the Menu converts its own.
std::optional<double> InUnit(const std::optional<double>& km, DistanceUnit unit) {
  if (!km || unit == DistanceUnit::kKilometres) return km;
  return static_cast<double>(*km / MenuEarthRadius() * MenuEarthRadius(unit));
}

Figures FiguresOf(const CalcResult& r) {
  Figures f;
  f.from = r.path.a;
  f.to = r.geodesic_to ? *r.geodesic_to : r.path.b;
  f.from_locator = LocatorWritten(f.from, r.path.locator_a, r.locator_length);
  f.to_locator = r.geodesic_to ? LocatorOfLength(*r.geodesic_to, r.locator_length)
                               : LocatorWritten(f.to, r.path.locator_b, r.locator_length);
  if (r.geodesic) {
    f.distance_km = r.geodesic->distance_km;
    f.azimuth_deg = r.geodesic->azimuth_deg;
    f.reverse_azimuth_deg = r.geodesic->reverse_azimuth_deg;
    f.long_path_km = r.geodesic->long_path_km;
    f.long_path_azimuth_deg = r.geodesic->long_path_azimuth_deg;
    f.losses = r.geodesic_losses.figures;
    if (r.geodesic->distance_km == 0) {  // one point: no direction
      f.azimuth_deg = f.reverse_azimuth_deg = f.long_path_azimuth_deg = std::nullopt;
    }
  } else if (r.path.has_direction) {
    f.distance_km = r.path.distance_km;
    f.azimuth_deg = HeadingNumber_deg(r.path.azimuth_deg);
    f.reverse_azimuth_deg = HeadingNumber_deg(r.path.reverse_azimuth_deg);
    f.long_path_km = static_cast<double>(r.path.long_path_central_angle_rad * MenuEarthRadius());
    f.long_path_azimuth_deg = HeadingNumber_deg(r.path.long_path_azimuth_deg);
    f.losses = r.path.losses;
  } else {
    f.distance_km = static_cast<double>(r.path.central_angle_rad * MenuEarthRadius());
    f.long_path_km = static_cast<double>(r.path.long_path_central_angle_rad * MenuEarthRadius());
    f.losses = UndirectedLosses(r).figures;
  }
  return f;
}

// The Sun at both stations on the day asked for.
struct StationSuns {
  sun::SunTimes from, to;
};

StationSuns SunsOf(const Figures& f, std::int64_t day_s) {
  auto at = [day_s](const Position& p) {
    return sun::SunTimesOn(
        day_s, {static_cast<double>(p.latitude_deg), static_cast<double>(p.longitude_deg)});
  };
  return {at(f.from), at(f.to)};
}

void AppendJsonStation(std::string_view name, const Position& p, const std::string& locator,
                       const std::optional<CallStation>& call, std::string& out) {
  out += '"';
  out += name;
  out += "\":{\"lat\":";
  AppendJsonNumber(static_cast<double>(p.latitude_deg), out);
  out += ",\"lon\":";
  AppendJsonNumber(static_cast<double>(p.longitude_deg), out);
  out += ",\"locator\":";
  AppendJsonString(locator, out);
  if (call) {
    // Where the country file puts the call: its entity, zones and continent.
    const country::ResolvedCall& c = call->call;
    out += ",\"callsign\":";
    AppendJsonString(call->callsign, out);
    out += ",\"entity\":";
    AppendJsonString(call->entity_name, out);
    out += ",\"prefix\":";
    AppendJsonString(c.entity->primary_prefix, out);
    out += ",\"adif\":" + (c.entity->adif ? std::to_string(*c.entity->adif) : "null");
    out += ",\"cq_zone\":" + std::to_string(c.cq_zone);
    out += ",\"itu_zone\":" + std::to_string(c.itu_zone);
    out += ",\"continent\":";
    AppendJsonString(c.continent, out);
  }
  out += '}';
}

// The figures of --dem, null where there are none, and why in itm_na.
void AppendJsonTerrain(const TerrainFigures& t, std::string& out) {
  out += ",\"itm_loss_db\":";
  AppendJsonNumber(t.loss_dB, out);
  out += ",\"itm_mode\":";
  if (t.loss_dB) {
    AppendJsonString(t.mode, out);
  } else {
    out += "null";
  }
  out += ",\"f1_clearance\":";
  AppendJsonNumber(t.worst_f1, out);
  if (!t.not_available.empty()) {
    out += ",\"itm_na\":";
    AppendJsonString(t.not_available, out);
  }
}

void AppendJson(const CalcResult& r, std::string& out) {
  const Figures f = FiguresOf(r);
  out += "{\"line\":";
  out += std::to_string(r.line);
  out += ',';
  AppendJsonStation("from", f.from, f.from_locator, r.from_call, out);
  out += ',';
  AppendJsonStation("to", f.to, f.to_locator, r.to_call, out);
  const std::optional<double> distance = InUnit(f.distance_km, r.inputs.unit);
  const std::optional<double> long_path = InUnit(f.long_path_km, r.inputs.unit);
  const std::string unit(UnitName(r.inputs.unit));
  const bool km = r.inputs.unit == DistanceUnit::kKilometres;
  const std::pair<std::string, const std::optional<double>*> numbers[] = {
      {"distance_km", &f.distance_km},
      {km ? "" : "distance_" + unit, &distance},
      {"azimuth_deg", &f.azimuth_deg},
      {"reverse_azimuth_deg", &f.reverse_azimuth_deg},
      {"long_path_km", &f.long_path_km},
      {km ? "" : "long_path_" + unit, &long_path},
      {"long_path_azimuth_deg", &f.long_path_azimuth_deg},
      {"los_loss_db", &f.losses.line_of_sight_dB},
      {"tropo_loss_db", &f.losses.tropo_scatter_dB},
      {"rx_dbm", &f.losses.received_dBm}};
  for (const auto& [name, value] : numbers) {
    if (name.empty()) continue;
    out += ",\"";
    out += name;
    out += "\":";
    AppendJsonNumber(*value, out);
  }
  if (r.sun_day_s) {
    const StationSuns suns = SunsOf(f, *r.sun_day_s);
    out += ",\"date\":\"" + sun::UtcDateText(*r.sun_day_s) + "\"";
    AppendJsonSunTimes(suns.from, out, "from_");
    AppendJsonSunTimes(suns.to, out, "to_");
  }
  if (r.terrain) AppendJsonTerrain(*r.terrain, out);
  out += ",\"menu\":{";
  for (std::size_t i = 0; i < kMenuCellNames.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    out += kMenuCellNames[i];
    out += "\":";
    AppendJsonString(r.path.cells[i], out);
  }
  out += "}}\n";
}

// The columns; with a unit other than km, the distances in it after those in km.
std::string TsvColumns(DistanceUnit unit) {
  const bool km = unit == DistanceUnit::kKilometres;
  const std::string in_unit(UnitName(unit));
  return "line\tfrom_lat\tfrom_lon\tfrom_locator\tto_lat\tto_lon\tto_locator\tdistance_km\t" +
         (km ? "" : "distance_" + in_unit + "\t") +
         "azimuth_deg\treverse_azimuth_deg\tlong_path_km\t" +
         (km ? "" : "long_path_" + in_unit + "\t") +
         "long_path_azimuth_deg\tlos_loss_db\ttropo_loss_db\trx_dbm\terror\tfrom_callsign\t"
         "from_entity\tto_callsign\tto_entity";
}
constexpr std::string_view kTsvSunColumns =
    "\tdate\tfrom_sunrise_utc\tfrom_sunset_utc\tto_sunrise_utc\tto_sunset_utc";

void AppendTsvNumber(const std::optional<double>& x, std::string& out) {
  out += '\t';
  if (x && std::isfinite(*x)) AppendJsonNumber(*x, out);
}

void AppendTsv(const CalcResult& r, std::string& out) {
  const Figures f = FiguresOf(r);
  out += std::to_string(r.line);
  AppendTsvNumber(static_cast<double>(f.from.latitude_deg), out);
  AppendTsvNumber(static_cast<double>(f.from.longitude_deg), out);
  out += '\t';
  out += f.from_locator;
  AppendTsvNumber(static_cast<double>(f.to.latitude_deg), out);
  AppendTsvNumber(static_cast<double>(f.to.longitude_deg), out);
  out += '\t';
  out += f.to_locator;
  const bool km = r.inputs.unit == DistanceUnit::kKilometres;
  const std::optional<double> distance = InUnit(f.distance_km, r.inputs.unit);
  const std::optional<double> long_path = InUnit(f.long_path_km, r.inputs.unit);
  for (const auto* x :
       {&f.distance_km, km ? nullptr : &distance, &f.azimuth_deg, &f.reverse_azimuth_deg,
        &f.long_path_km, km ? nullptr : &long_path, &f.long_path_azimuth_deg,
        &f.losses.line_of_sight_dB, &f.losses.tropo_scatter_dB, &f.losses.received_dBm}) {
    if (x != nullptr) AppendTsvNumber(*x, out);
  }
  out += '\t';  // no error
  for (const std::optional<CallStation>* call : {&r.from_call, &r.to_call}) {
    out += '\t';
    if (*call) out += (*call)->callsign;
    out += '\t';
    if (*call) out += (*call)->entity_name;
  }
  if (r.sun_day_s) {
    const StationSuns suns = SunsOf(f, *r.sun_day_s);
    out += '\t' + sun::UtcDateText(*r.sun_day_s);
    for (const auto& time : {suns.from.rise_s, suns.from.set_s, suns.to.rise_s, suns.to.set_s}) {
      out += '\t';
      if (time) out += sun::UtcClockText(time);
    }
  }
  if (r.terrain) {
    const TerrainFigures& t = *r.terrain;
    AppendTsvNumber(t.loss_dB, out);
    out += '\t';
    out += t.mode;
    AppendTsvNumber(t.worst_f1, out);
    out += '\t';
    for (char c : t.not_available) out += c == '\t' || c == '\n' ? ' ' : c;
  }
  out += '\n';
}

// The figures of --dem for people.
std::string FixedText(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}
std::string Number1(double x) {
  return FixedText(x, 1);
}
std::string Number2(double x) {
  return FixedText(x, 2);
}

// A Menu text without the blanks around it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

void AppendLabelled(std::string_view label, std::string_view cells, std::string& out) {
  std::string line(label);
  line += ' ';
  line += cells;
  while (line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

// The texts of the lines the Menu does not have: the reverse azimuth and the long path, on the
// Menu's sphere or on WGS84, the geodesic's distance and azimuth; and, for stations without a
// direction, of the rows where the Menu shows its stars. The azimuth on the sphere is the Menu's
// own text (row 16), which may read 360:00:00; every other heading keeps to [0, 360).
struct ExtraTexts {
  calc::Text distance, azimuth, reverse_azimuth, long_path_distance, long_path_azimuth;
  std::array<calc::Text, 3> losses;
};

calc::Text AzimuthOrNone(const std::optional<double>& azimuth_deg) {
  return azimuth_deg ? MenuAzimuthText(*azimuth_deg) : calc::Text(kNone);
}

// An azimuth of [0, 360) in the Menu's d:mm:ss, where one that rounds up to a whole turn shows
// as 0:00:00: the lines beyond the Menu keep to [0, 360) in their texts too.
calc::Text CircleAzimuthOrNone(const std::optional<double>& azimuth_deg) {
  calc::Text text = AzimuthOrNone(azimuth_deg);
  if (text.view().starts_with("360:00:00")) text = MenuAzimuthText(0);
  return text;
}

// The Menu's text of a loss it does not compute.
const calc::Text kNotAvailable("  N/A ");

ExtraTexts ExtraTextsOf(const CalcResult& r, const Figures& f) {
  ExtraTexts t;
  const Real80 radius_km = MenuEarthRadius();
  t.distance = MenuDistanceText(*f.distance_km / radius_km, r.inputs.unit);
  constexpr std::size_t kAzimuthCell = menu::kAzimuth - kFirstLabelledRow;
  if (r.geodesic) {
    t.azimuth = CircleAzimuthOrNone(f.azimuth_deg);
  } else {
    t.azimuth = r.path.has_direction ? r.path.cells[kAzimuthCell] : calc::Text(kNone);
  }
  t.reverse_azimuth = CircleAzimuthOrNone(f.reverse_azimuth_deg);
  t.long_path_distance = MenuDistanceText(*f.long_path_km / radius_km, r.inputs.unit);
  t.long_path_azimuth = CircleAzimuthOrNone(f.long_path_azimuth_deg);
  if (r.geodesic) {
    t.losses = r.geodesic_losses.texts;
  } else if (r.path.has_direction) {
    constexpr std::size_t kFirstLoss = menu::kLineOfSight - kFirstLabelledRow;
    t.losses = {r.path.cells[kFirstLoss], r.path.cells[kFirstLoss + 1],
                r.path.cells[kFirstLoss + 2]};
  } else {
    t.losses = UndirectedLosses(r).texts;
  }
  if (BelowMenuFrequencies(r.inputs.frequency_MHz))
    t.losses = {kNotAvailable, kNotAvailable, kNotAvailable};
  return t;
}

// A text in the Menu's twelve cells with a row's unit label.
calc::Text LabelledCells(std::string_view text, int row) {
  std::string cells(text);
  cells += menu::RowUnitLabel[static_cast<std::size_t>(row)];
  cells.resize(12, ' ');
  return calc::Text(cells);
}

// "rise 07:43  set 15:12", "none" where the Sun does not rise or set.
std::string SunPhrase(const sun::SunTimes& times) {
  return "rise " + sun::UtcClockText(times.rise_s) + "  set " + sun::UtcClockText(times.set_s);
}

void AppendPeopleBlock(const CalcResult& r, std::string& out) {
  const Figures f = FiguresOf(r);
  const ExtraTexts extra = ExtraTextsOf(r, f);
  MenuCells cells = r.path.cells;
  if (r.locator_length != 6) {
    cells[2] = calc::Text("   " + f.from_locator);
    cells[5] = calc::Text("   " + f.to_locator);
  }
  if (!r.path.has_direction) {
    // The rows the Menu fills with stars: the numbers that exist, "none" for the azimuth.
    cells[6] = extra.distance;
    cells[7] = calc::Text(kNone);
    const double inputs[] = {r.inputs.frequency_MHz, r.inputs.gain_a_dBi, r.inputs.gain_b_dBi};
    for (int i = 0; i < 3; ++i) {
      cells[8 + static_cast<std::size_t>(i)] =
          LabelledCells(calc::ValueText(inputs[i]).view(), menu::kFrequency + i);
    }
    for (std::size_t i = 0; i < 3; ++i) cells[11 + i] = extra.losses[i];
  }
  if (BelowMenuFrequencies(r.inputs.frequency_MHz)) {
    // Rows the Menu leaves empty for a frequency it would not take: the frequency given, the
    // losses N/A.
    cells[8] = LabelledCells(calc::ValueText(r.inputs.frequency_MHz).view(), menu::kFrequency);
    for (std::size_t i = 0; i < 3; ++i) cells[11 + i] = kNotAvailable;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    AppendLabelled(menu::RowLabel[kFirstLabelledRow + i], cells[i], out);
    // A station given as a callsign: the call and its entity after the station's rows.
    const std::optional<CallStation>& call = i == 2 ? r.from_call : r.to_call;
    if ((i == 2 || i == 5) && call) {
      AppendLabelled(i == 2 ? "Station A callsign.." : "Station B callsign..", CallLabel(*call),
                     out);
    }
  }
  if (r.geodesic) {
    out += "On WGS84 (geodesic):\n";
    AppendLabelled("Distance StnA > StnB", extra.distance, out);
    AppendLabelled("Azimuth  StnA > StnB", extra.azimuth, out);
  }
  AppendLabelled("Azimuth  StnB > StnA", extra.reverse_azimuth, out);
  AppendLabelled("Long path distance..", extra.long_path_distance, out);
  AppendLabelled("Long path azimuth...", extra.long_path_azimuth, out);
  if (r.geodesic) {
    AppendLabelled("Line of sight loss  ", extra.losses[0], out);
    AppendLabelled("Tropo scatter loss  ", extra.losses[1], out);
    AppendLabelled("RX signal for 1W TX ", extra.losses[2], out);
  }
  if (r.sun_day_s) {
    const StationSuns suns = SunsOf(f, *r.sun_day_s);
    AppendLabelled("Sun on (UTC)........", sun::UtcDateText(*r.sun_day_s), out);
    AppendLabelled("Sun at StnA (UTC)...", SunPhrase(suns.from), out);
    AppendLabelled("Sun at StnB (UTC)...", SunPhrase(suns.to), out);
  }
  if (r.terrain) {
    const TerrainFigures& t = *r.terrain;
    AppendLabelled("ITM loss over ground",
                   t.loss_dB ? Number1(*t.loss_dB) + " dB" : "N/A: " + t.not_available, out);
    if (t.loss_dB) AppendLabelled("ITM mode............", t.mode, out);
    if (t.worst_f1) AppendLabelled("Worst F1 clearance..", Number2(*t.worst_f1) + " F1", out);
  }
  if (!r.path.has_direction) {
    out += r.path.antipodal ? "No azimuth: the stations are antipodal\n"
                            : "No azimuth: the stations coincide\n";
  }
}

// A line of the people's form put together in place, then appended once: a dozen appends of a
// few bytes each cost more than the line's texts themselves.
class LineText {
 public:
  void Add(std::string_view text) {
    const std::size_t n = std::min(text.size(), sizeof chars_ - size_);
    std::copy_n(text.data(), n, chars_ + size_);
    size_ += n;
  }
  void Add(char c) {
    if (size_ < sizeof chars_) chars_[size_++] = c;
  }
  // Whether all that was added fits: a line with long callsign labels is put together again in
  // the string itself.
  bool Whole() const { return size_ < sizeof chars_; }
  std::string_view view() const { return {chars_, size_}; }

 private:
  char chars_[256];
  std::size_t size_ = 0;
};

template <typename Line>
void PutPeopleLine(const CalcResult& r, const Figures& f, const ExtraTexts& extra, Line& out) {
  char number[24];
  const auto [end, error] = std::to_chars(number, number + sizeof number, r.line);
  out.Add(
      std::string_view(number, error == std::errc() ? static_cast<std::size_t>(end - number) : 0));
  out.Add(": ");
  out.Add(f.from_locator);
  if (r.from_call) {
    out.Add(" (");
    out.Add(r.from_call->callsign);
    out.Add(", ");
    out.Add(r.from_call->entity_name);
    out.Add(')');
  }
  out.Add(' ');
  out.Add(f.to_locator);
  if (r.to_call) {
    out.Add(" (");
    out.Add(r.to_call->callsign);
    out.Add(", ");
    out.Add(r.to_call->entity_name);
    out.Add(')');
  }
  const std::pair<std::string_view, std::string_view> parts[] = {{"", extra.distance},
                                                                 {"az", extra.azimuth},
                                                                 {"back", extra.reverse_azimuth},
                                                                 {"long", extra.long_path_distance},
                                                                 {"", extra.long_path_azimuth},
                                                                 {"los", extra.losses[0]},
                                                                 {"tropo", extra.losses[1]},
                                                                 {"rx", extra.losses[2]}};
  for (const auto& [name, text] : parts) {
    out.Add(name.empty() ? " " : "  ");
    out.Add(name);
    if (!name.empty()) out.Add(' ');
    const std::string_view shown = Trimmed(text);
    out.Add(shown.starts_with("N/A") ? std::string_view("N/A") : shown);  // no unit after N/A
  }
  if (r.sun_day_s) {
    const StationSuns suns = SunsOf(f, *r.sun_day_s);
    out.Add("  ");
    out.Add(sun::UtcDateText(*r.sun_day_s));
    out.Add(" UTC A ");
    out.Add(SunPhrase(suns.from));
    out.Add(" B ");
    out.Add(SunPhrase(suns.to));
  }
  if (r.terrain) {
    const TerrainFigures& t = *r.terrain;
    out.Add("  itm ");
    out.Add(t.loss_dB ? Number1(*t.loss_dB) + " dB (" + t.mode + ")" : std::string("N/A"));
    if (t.worst_f1) out.Add("  f1 " + Number2(*t.worst_f1));
  }
  out.Add('\n');
}

// Appends to a string, for the lines too long for LineText.
struct StringLine {
  std::string& text;
  void Add(std::string_view s) { text += s; }
  void Add(char c) { text += c; }
};

void AppendPeopleLine(const CalcResult& r, std::string& out) {
  const Figures f = FiguresOf(r);
  const ExtraTexts extra = ExtraTextsOf(r, f);
  LineText line;
  PutPeopleLine(r, f, extra, line);
  if (line.Whole()) {
    out += line.view();
  } else {
    StringLine whole{out};
    PutPeopleLine(r, f, extra, whole);
  }
}

}  // namespace

void AppendTsvHeader(std::string& out, DistanceUnit unit, bool sun, bool terrain) {
  out += TsvColumns(unit);
  if (sun) out += kTsvSunColumns;
  if (terrain) out += "\titm_loss_db\titm_mode\tf1_clearance\titm_na";
  out += '\n';
}

void AppendResult(OutputForm form, bool one_pair, const CalcResult& result, std::string& out) {
  switch (form) {
    case OutputForm::kJson:
      AppendJson(result, out);
      return;
    case OutputForm::kTsv:
      AppendTsv(result, out);
      return;
    case OutputForm::kPeople:
      if (one_pair) {
        AppendPeopleBlock(result, out);
      } else {
        AppendPeopleLine(result, out);
      }
      return;
  }
}

void AppendRefused(OutputForm form, DistanceUnit unit, std::size_t line, const std::string& error,
                   std::string& out, bool sun, bool terrain) {
  switch (form) {
    case OutputForm::kJson:
      out += "{\"line\":";
      out += std::to_string(line);
      out += ",\"error\":";
      AppendJsonString(error, out);
      out += "}\n";
      return;
    case OutputForm::kTsv:
      out += std::to_string(line);
      out += std::string(unit == DistanceUnit::kKilometres ? 14 : 16, '\t');
      out += '\t';
      for (char c : error) out += c == '\t' || c == '\n' ? ' ' : c;
      out += "\t\t\t\t";  // no callsigns
      if (sun) out += "\t\t\t\t\t";
      if (terrain) out += "\t\t\t\t";
      out += '\n';
      return;
    case OutputForm::kPeople:
      out += std::to_string(line);
      out += ": refused: ";
      out += error;
      out += '\n';
      return;
  }
}

}  // namespace brelix::commands
