// The report's three forms.
#include "commands/profile/profile_report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "commands/common/json_text.h"

namespace brelix::profile {

namespace {

// Turns a computed profile into output strings: aligned text, one JSON object, tab-separated
// points and the lines of a picture's legend. The builders read the same ProfileReport and, except
// for the table, take the inputs to echo from the options; beyond unit conversions and one
// difference of losses they calculate nothing. Numbers pass through a small printf wrapper, while
// labels, tile names and the source are joined as strings. The text, JSON and legend look up the
// worst clearance point by index, so the clearance must hold at least that point before they are
// called.
std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printed(const char* format, ...) {
  // vsnprintf cuts a result at 511 characters, so text of unbounded length, such as labels and
  // folder names, is appended by the callers instead of going through %s.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The callers add no quotes of their own, so AppendJsonString has to supply them along with the
// escapes.
std::string Json(std::string_view text) {
  std::string out;
  commands::AppendJsonString(text, out);
  return out;
}

// A number for JSON: null where it is not finite.
std::string JsonNumber(double value, const char* format = "%.6g") {
  // JSON has no notation for infinity or NaN, and printf's "inf" or "nan" would make the whole
  // object unreadable to a parser.
  return std::isfinite(value) ? Printed(format, value) : "null";
}

std::string PolarizationText(itm::Polarization p) {
  return p == itm::Polarization::vertical ? "vertical" : "horizontal";
}

std::string VariabilityText(const itm::Variability& v) {
  static constexpr const char* kNames[] = {"single message", "accidental", "mobile", "broadcast"};
  // The mode's numeric value is the index, so the names must stay in the enum's order and a new
  // mode needs its name here.
  std::string text = kNames[static_cast<int>(v.mode)];
  if (v.without_location) text += ", no location variability";
  if (v.without_situation) text += ", no situation variability";
  return text;
}

// The set gives the names sorted and without repeats, so the same tiles always print alike; an
// empty set gives an empty string.
std::string SeaText(const std::set<std::string>& tiles) {
  std::string text;
  for (const std::string& t : tiles) {
    if (!text.empty()) text += ", ";
    text += t;
  }
  return text;
}

}  // namespace

std::string ReportText(const ProfileReport& r, const ProfileOptions& o) {
  const itm::Prediction& p = r.itm;
  const Clearance& c = r.clearance;
  const ClearancePoint& worst = c.points[c.worst];
  std::string t;
  if (!r.label_a.empty()) t += "Path        " + r.label_a + " to " + r.label_b + "\n";
  t += Printed("Distance    %.3f km", p.distance_m / 1e3);
  // A's azimuth is tested for both, so a report must carry the two together or neither; the JSON
  // form tests each by itself.
  if (r.azimuth_a_deg)
    t += Printed(", heading %.1f from A, %.1f from B", *r.azimuth_a_deg, *r.azimuth_b_deg);
  t += "\n";
  t += Printed("Profile     %zu points %.1f m apart\n", r.points, r.spacing_m);
  t += "From        " + r.source + "\n";
  if (!r.sea_filled.empty())
    t += "            missing tiles taken as sea level: " + SeaText(r.sea_filled) + "\n";
  t += Printed("Ground      A %.0f m, B %.0f m; masts A %.1f m, B %.1f m\n", r.ground_a_m,
               r.ground_b_m, o.itm.height_a_m, o.itm.height_b_m);
  t += Printed("Radio       %.1f MHz %s; ground %g, %g S/m; N0 %g\n", o.itm.frequency_MHz,
               PolarizationText(o.itm.polarization).c_str(), o.itm.permittivity,
               o.itm.conductivity_S_per_m, o.itm.refractivity_N0);
  t += "Climate     " + ClimateText(o.itm.climate) + "; " + VariabilityText(o.itm.variability) +
       Printed("; %g,%g,%g%%\n", o.itm.percentages.time, o.itm.percentages.location,
               o.itm.percentages.situation);
  // The last figure is the loss beyond free space: 140.25 dB against 120.00 dB prints 20.25, and a
  // loss below free space prints as negative.
  t += Printed("ITM loss    %.2f dB (free space %.2f dB, %.2f dB over it)\n", p.basic_loss_dB,
               p.free_space_loss_dB, p.basic_loss_dB - p.free_space_loss_dB);
  t += "Mode        " + itm::ModeText(p.mode, p.dominant) + "\n";
  // Index 0 is A's end and index 1 is B's, here and in the effective heights; the factors turn
  // metres into km and radians into mrad.
  t += Printed("Horizons    A %.3f km at %.3f mrad, B %.3f km at %.3f mrad\n",
               p.horizon_distance_m[0] / 1e3, p.horizon_angle_rad[0] * 1e3,
               p.horizon_distance_m[1] / 1e3, p.horizon_angle_rad[1] * 1e3);
  t += Printed("Effective   heights A %.1f m, B %.1f m; terrain irregularity %.1f m; Ns %.1f\n",
               p.effective_height_m[0], p.effective_height_m[1], p.terrain_irregularity_m,
               p.surface_refractivity_Ns);
  t += Printed("Received    %.1f dBm for %g W with %g + %g dBi\n", r.received_dBm, o.power_W,
               o.gain_a_dBi, o.gain_b_dBi);
  t += Printed("Sight       %s (k %.4g)\n", c.line_of_sight ? "clear" : "blocked", o.k);
  // Two points are just the ends of the path, with no ground between them to name as the worst, so
  // the line is left out.
  if (c.points.size() > 2) {
    t += Printed("Worst point %.3f km, ground %.0f m, clearance %.2f F1 (F1 %.1f m)\n",
                 worst.distance_m / 1e3, worst.ground_m, c.worst_f1, worst.f1_radius_m);
  }
  t += Printed("60%% of F1   mast A %.1f m (B as it is) or mast B %.1f m (A as it is)\n",
               c.mast_a_for_60_m, c.mast_b_for_60_m);
  const std::string warnings = itm::WarningTexts(p.warnings);
  if (warnings.empty()) {
    t += "Warnings    none\n";
  } else {
    std::size_t at = 0;
    bool first = true;
    // Each warning, the last one included, must end in a newline, since the next start is taken
    // from the newline's place. For "a\nb\n" the starts are 0 and 2, then 4 equals the size and
    // ends the loop. Later lines are indented by twelve spaces to stay under the first.
    while (at < warnings.size()) {
      const std::size_t end = warnings.find('\n', at);
      t += first ? "Warnings    " : "            ";
      t += warnings.substr(at, end - at);
      t += '\n';
      first = false;
      at = end + 1;
    }
  }
  return t;
}

// Builds the object by hand on a single line, so each key after the first brings its own leading
// comma. Absent labels and azimuths become null rather than being dropped, which keeps the set of
// keys the same for each report.
std::string ReportJson(const ProfileReport& r, const ProfileOptions& o) {
  const itm::Prediction& p = r.itm;
  const Clearance& c = r.clearance;
  const ClearancePoint& worst = c.points[c.worst];
  std::string j = "{";
  j += "\"a\":" + (r.label_a.empty() ? std::string("null") : Json(r.label_a));
  j += ",\"b\":" + (r.label_b.empty() ? std::string("null") : Json(r.label_b));
  j += ",\"distance_km\":" + JsonNumber(p.distance_m / 1e3, "%.6f");
  j += ",\"azimuth_a_deg\":" + (r.azimuth_a_deg ? JsonNumber(*r.azimuth_a_deg) : "null");
  j += ",\"azimuth_b_deg\":" + (r.azimuth_b_deg ? JsonNumber(*r.azimuth_b_deg) : "null");
  // The temporary string behind c_str() lives until the end of the full statement, so it is still
  // valid while Printed copies it.
  j += Printed(",\"points\":%zu,\"spacing_m\":%s", r.points, JsonNumber(r.spacing_m).c_str());
  j += ",\"sea_filled_tiles\":[";
  bool first = true;
  for (const std::string& tile : r.sea_filled) {
    if (!first) j += ',';
    j += Json(tile);
    first = false;
  }
  j += "]";
  j += ",\"frequency_mhz\":" + JsonNumber(o.itm.frequency_MHz);
  j += ",\"height_a_m\":" + JsonNumber(o.itm.height_a_m) +
       ",\"height_b_m\":" + JsonNumber(o.itm.height_b_m);
  j += ",\"polarization\":" + Json(PolarizationText(o.itm.polarization));
  j += ",\"climate\":" + Json(ClimateText(o.itm.climate));
  j += Printed(",\"mdvar\":%d", itm::MdvarOf(o.itm.variability));
  j += ",\"itm_loss_db\":" + JsonNumber(p.basic_loss_dB, "%.4f");
  j += ",\"free_space_loss_db\":" + JsonNumber(p.free_space_loss_dB, "%.4f");
  j += ",\"mode\":" + Json(itm::ModeText(p.mode, p.dominant));
  j += ",\"horizon_distance_km\":[" + JsonNumber(p.horizon_distance_m[0] / 1e3) + "," +
       JsonNumber(p.horizon_distance_m[1] / 1e3) + "]";
  j += ",\"horizon_angle_mrad\":[" + JsonNumber(p.horizon_angle_rad[0] * 1e3) + "," +
       JsonNumber(p.horizon_angle_rad[1] * 1e3) + "]";
  j += ",\"effective_height_m\":[" + JsonNumber(p.effective_height_m[0]) + "," +
       JsonNumber(p.effective_height_m[1]) + "]";
  j += ",\"terrain_irregularity_m\":" + JsonNumber(p.terrain_irregularity_m);
  j += ",\"surface_refractivity\":" + JsonNumber(p.surface_refractivity_Ns);
  j += ",\"received_dbm\":" + JsonNumber(r.received_dBm, "%.3f");
  // One side of the + has to be a std::string, as two plain character pointers cannot be added.
  j += ",\"line_of_sight\":" + std::string(c.line_of_sight ? "true" : "false");
  j += ",\"worst_point_km\":" + JsonNumber(worst.distance_m / 1e3);
  j += ",\"worst_point_ground_m\":" + JsonNumber(worst.ground_m);
  j += ",\"worst_clearance_f1\":" + JsonNumber(c.worst_f1, "%.4f");
  j += ",\"mast_a_for_60_percent_f1_m\":" + JsonNumber(c.mast_a_for_60_m, "%.2f");
  j += ",\"mast_b_for_60_percent_f1_m\":" + JsonNumber(c.mast_b_for_60_m, "%.2f");
  j += ",\"warnings\":[";
  const std::string warnings = itm::WarningTexts(p.warnings);
  first = true;
  // Splits at newlines under the same rule as the text report; no warnings leave an empty array.
  for (std::size_t at = 0; at < warnings.size();) {
    const std::size_t end = warnings.find('\n', at);
    if (!first) j += ',';
    j += Json(warnings.substr(at, end - at));
    first = false;
    at = end + 1;
  }
  j += "]}\n";
  return j;
}

// Gives four lines, or three when there are no station labels, so a caller cannot count on a
// figure's fixed index. Unlike the text report, it names the worst point even for a path of two
// points.
std::vector<std::string> LegendLines(const ProfileReport& r, const ProfileOptions& o) {
  const itm::Prediction& p = r.itm;
  const Clearance& c = r.clearance;
  std::vector<std::string> lines;
  if (!r.label_a.empty()) lines.push_back("A " + r.label_a + " to B " + r.label_b);
  lines.push_back(Printed("%.3f km, %.1f MHz, masts A %.1f m, B %.1f m, k %.4g", p.distance_m / 1e3,
                          o.itm.frequency_MHz, o.itm.height_a_m, o.itm.height_b_m, o.k));
  lines.push_back(
      Printed("ITM loss %.2f dB (free space %.2f dB), ", p.basic_loss_dB, p.free_space_loss_dB) +
      itm::ModeText(p.mode, p.dominant));
  lines.push_back(
      Printed("worst point %.3f km, ground %.0f m, clearance %.2f F1; 60%% of F1 with "
              "mast A %.1f m or mast B %.1f m",
              c.points[c.worst].distance_m / 1e3, c.points[c.worst].ground_m, c.worst_f1,
              c.mast_a_for_60_m, c.mast_b_for_60_m));
  return lines;
}

// The header's columns and the arguments below must keep the same order. Distances have four
// decimals of a km, which is 0.1 m; without points only the header comes out.
std::string ReportTsv(const ProfileReport& r) {
  std::string t = "distance_km\tground_m\tbulge_m\tline_of_sight_m\tf1_radius_m\n";
  for (const ClearancePoint& p : r.clearance.points) {
    t += Printed("%.4f\t%.2f\t%.2f\t%.2f\t%.2f\n", p.distance_m / 1e3, p.ground_m, p.bulge_m,
                 p.line_of_sight_m, p.f1_radius_m);
  }
  return t;
}

}  // namespace brelix::profile
