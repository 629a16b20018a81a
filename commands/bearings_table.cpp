// The beam-heading table of every entity, from the Menu's numbers of each path.
#include "commands/bearings_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/angle_text.h"
#include "commands/country_data.h"
#include "commands/heading_number.h"
#include "commands/json_text.h"
#include "commands/sun_fields.h"

namespace brelix::commands {

namespace {

// The label is also part of the TSV column name and the JSON key ("distance_nmi"), so changing it
// here renames those for programs that read them.
std::string UnitName(DistanceUnit unit) {
  switch (unit) {
    case DistanceUnit::kStatuteMiles:
      return "mi";
    case DistanceUnit::kNauticalMiles:
      return "nmi";
    case DistanceUnit::kKilometres:
      break;
  }
  return "km";
}

// Whole degrees for a rotator's dial, 0 to 359; "none" where there is no heading.
std::string WholeDegrees(const std::optional<double>& deg) {
  if (!deg) return "none";
  long whole = std::lround(*deg);
  // Rounding can reach 360 from a heading below it: 359.7 rounds to 360 and is shown as 0, while
  // 359.4 stays 359.
  if (whole >= 360) whole -= 360;
  return std::to_string(whole);
}

// An angle text without the blanks around it: " 52:31:15 N " as "52:31:15 N".
std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string PrefixShown(const country::Entity& e) {
  return (e.wae_only ? "*" : "") + e.primary_prefix;
}

// With 6 marked rows among 346 the first line reads "346 entities: 340 DXCC, 6 marked '*' on the
// WAE list only". Without marked rows, as after dxcc_only, the count stands alone.
std::string BearingsFooter(const BearingsTable& table) {
  std::size_t wae = 0;
  for (const BearingsRow& r : table.rows) wae += r.entity->wae_only ? 1 : 0;
  std::string out = std::to_string(table.rows.size()) + " entities";
  if (wae > 0) {
    out += ": " + std::to_string(table.rows.size() - wae) + " DXCC, " + std::to_string(wae) +
           " marked '*' on the WAE list only";
  }
  out += "\nHeadings in degrees from true north, on the Menu's sphere\n";
  if (table.sun_day_s) {
    out +=
        "Rise and Set (UTC) at the entity's position on " + sun::UtcDateText(*table.sun_day_s) +
        ", none where the Sun\ndoes not rise or set that day; UTC: the entity's offset from UTC\n";
  }
  return out;
}

// The table with the Sun: the name cut to 19 characters, the distance to 7 columns, so that the
// UTC offset, sunrise and sunset fit in 80 columns.
std::string BearingsSunText(const BearingsTable& table) {
  const std::string unit = UnitName(table.unit);
  std::string out;
  char line[200];
  // The widths add up to 68 and the ten blanks between them make 78 columns. The rows below repeat
  // these widths, so a change to one format must be made in both.
  std::snprintf(line, sizeof line, "%-7s %-19s %4s %3s %3s %5s %4s %7s %6s %5s %5s\n", "Prefix",
                "Entity", "Cont", "CQ", "ITU", "Short", "Long", unit.c_str(), "UTC", "Rise", "Set");
  out += line;
  for (const BearingsRow& r : table.rows) {
    // A width such as %-19s pads a short name but does not cut a long one, so the name is cut
    // first to keep the later columns in line.
    const std::string name = r.entity->name.substr(0, 19);
    // The temporary strings behind each c_str() live until the whole call ends, so the pointers
    // hold while snprintf reads them.
    std::snprintf(line, sizeof line, "%-7s %-19s %4s %3d %3d %5s %4s %7.0f %6s %5s %5s\n",
                  PrefixShown(*r.entity).substr(0, 7).c_str(), name.c_str(),
                  r.entity->continent.c_str(), r.entity->cq_zone, r.entity->itu_zone,
                  WholeDegrees(r.short_path_deg).c_str(), WholeDegrees(r.long_path_deg).c_str(),
                  r.distance, sun::UtcOffsetText(r.entity->utc_offset_h).c_str(),
                  sun::UtcClockText(r.sun.rise_s).c_str(), sun::UtcClockText(r.sun.set_s).c_str());
    out += line;
  }
  return out + BearingsFooter(table);
}

}  // namespace

// Each row keeps a pointer into file.entities, so the file must outlive the table and its entities
// must not be moved or changed meanwhile. Headings and distances are kept unrounded here; rounding
// is left to the text form.
BearingsTable BearingsFrom(const Position& from, std::string from_label,
                           const country::CountryFile& file, DistanceUnit unit, BearingsOrder order,
                           bool dxcc_only) {
  BearingsTable table;
  table.from = from;
  table.from_label = std::move(from_label);
  table.unit = unit;
  PathInputs inputs;
  inputs.unit = unit;
  for (const country::Entity& e : file.entities) {
    if (dxcc_only && e.wae_only) continue;
    BearingsRow row;
    row.entity = &e;
    row.position = PositionOfDegrees(e.latitude_deg, e.longitude_deg);
    const MenuPath path = MenuPathBetween(from, row.position, inputs);
    // Without a direction both headings stay empty, which the writers show as "none", an empty
    // field or null. The distance then comes from the central angle in radians times the sphere's
    // radius in the table's unit.
    if (path.has_direction) {
      row.short_path_deg = HeadingNumber_deg(path.azimuth_deg);
      row.long_path_deg = HeadingNumber_deg(path.long_path_azimuth_deg);
      row.distance = path.distance;
    } else {
      // No heading: 0 from the same place, half the circumference, the farthest an entity can
      // be, from the antipode.
      row.distance = static_cast<double>(path.central_angle_rad * MenuEarthRadius(unit));
    }
    table.rows.push_back(row);
  }
  // Sorting needs a strict order, so each case compares with < and two equal rows count as neither
  // before the other. The prefix is compared without its '*', which is added only in the text, so
  // marked entities stand among the others.
  const auto by = [order](const BearingsRow& a, const BearingsRow& b) {
    switch (order) {
      case BearingsOrder::kName:
        return a.entity->name < b.entity->name;
      // Headings lie below 360, so 1000 puts the rows without one behind the rest and makes them
      // equal to each other. Unrounded values are compared: 44.6 comes before 45.2 though both
      // print as 45.
      case BearingsOrder::kHeading:
        // Entities without a heading last.
        return a.short_path_deg.value_or(1000) < b.short_path_deg.value_or(1000);
      case BearingsOrder::kDistance:
        return a.distance < b.distance;
      case BearingsOrder::kPrefix:
        break;
    }
    return a.entity->primary_prefix < b.entity->primary_prefix;
  };
  // The sort must be stable for ties to keep the file's order, as with several entities that have
  // no heading.
  std::stable_sort(table.rows.begin(), table.rows.end(), by);
  return table;
}

// To be called after BearingsFrom and before a writer. Setting sun_day_s is what makes all three
// writers add their Sun columns or keys, so the day and the rows' times must be set together.
void AddSunTimes(BearingsTable& table, std::int64_t day_start_s) {
  table.sun_day_s = day_start_s;
  for (BearingsRow& r : table.rows) {
    r.sun = sun::SunTimesOn(day_start_s, {r.entity->latitude_deg, r.entity->longitude_deg});
  }
}

std::string BearingsText(const BearingsTable& table) {
  // The longitude changes sign for AngleText, while the TSV and JSON writers give a position's
  // longitude_deg as it stands. Keep this in mind when moving a longitude between them.
  const Real80 lat = table.from.latitude_deg, lon = -table.from.longitude_deg;
  std::string out = "Beam headings from " + table.from_label + " at " +
                    Trimmed(calc::AngleText(lat, calc::AngleKind::kLatitude)) + " " +
                    Trimmed(calc::AngleText(lon, calc::AngleKind::kLongitude)) + "\n";
  const std::string unit = UnitName(table.unit);
  char line[160];
  // The station's line above is common to both layouts; with a day set, the narrower table and its
  // footer take over from here.
  if (table.sun_day_s) return out + BearingsSunText(table);
  // These widths come to 67, with seven blanks 74 columns. The longest distance title, "Dist nmi",
  // has 8 characters and fits its 9.
  std::snprintf(line, sizeof line, "%-7s %-30s %4s %3s %3s %6s %5s %9s\n", "Prefix", "Entity",
                "Cont", "CQ", "ITU", "Short", "Long", ("Dist " + unit).c_str());
  out += line;
  for (const BearingsRow& r : table.rows) {
    const std::string name = r.entity->name.substr(0, 30);
    std::snprintf(line, sizeof line, "%-7s %-30s %4s %3d %3d %6s %5s %9.0f\n",
                  PrefixShown(*r.entity).substr(0, 7).c_str(), name.c_str(),
                  r.entity->continent.c_str(), r.entity->cq_zone, r.entity->itu_zone,
                  WholeDegrees(r.short_path_deg).c_str(), WholeDegrees(r.long_path_deg).c_str(),
                  r.distance);
    out += line;
  }
  return out + BearingsFooter(table);
}

// Every line has 12 fields, or 16 with the Sun. A missing value leaves its field empty but its tab
// is still written, so the later fields stay under their header names. A table without rows still
// gives the header line.
std::string BearingsTsv(const BearingsTable& table) {
  const std::string unit = UnitName(table.unit);
  // The header and the rows test the same sun_day_s; their fields must be added or reordered
  // together.
  std::string out =
      "prefix\tname\twae_only\tcontinent\tcq_zone\titu_zone\tadif\tlat\tlon\t"
      "short_path_deg\tlong_path_deg\tdistance_" +
      unit + (table.sun_day_s ? "\tutc_offset_h\tdate\tsunrise_utc\tsunset_utc" : "") + "\n";
  for (const BearingsRow& r : table.rows) {
    const country::Entity& e = *r.entity;
    out += e.primary_prefix + "\t" + e.name + "\t" + (e.wae_only ? "1" : "0") + "\t" + e.continent +
           "\t" + std::to_string(e.cq_zone) + "\t" + std::to_string(e.itu_zone) + "\t" +
           (e.adif ? std::to_string(*e.adif) : "") + "\t";
    AppendJsonNumber(static_cast<double>(r.position.latitude_deg), out);
    out += '\t';
    AppendJsonNumber(static_cast<double>(r.position.longitude_deg), out);
    out += '\t';
    if (r.short_path_deg) AppendJsonNumber(*r.short_path_deg, out);
    out += '\t';
    if (r.long_path_deg) AppendJsonNumber(*r.long_path_deg, out);
    out += '\t';
    AppendJsonNumber(r.distance, out);
    if (table.sun_day_s) {
      out += '\t';
      AppendJsonNumber(e.utc_offset_h, out);
      out += '\t' + sun::UtcDateText(*table.sun_day_s);
      // A day without sunrise or sunset leaves an empty field, as a missing heading does.
      for (const auto& time : {r.sun.rise_s, r.sun.set_s}) {
        out += '\t';
        if (time) out += sun::UtcClockText(time);
      }
    }
    out += '\n';
  }
  return out;
}

// A table without rows gives an empty string. The objects stand one to a line with no array or
// commas around them, so a reader can take them one by one.
std::string BearingsJson(const BearingsTable& table) {
  const std::string unit = UnitName(table.unit);
  std::string out;
  for (const BearingsRow& r : table.rows) {
    const country::Entity& e = *r.entity;
    out += "{\"prefix\":";
    AppendJsonString(e.primary_prefix, out);
    out += ",\"name\":";
    AppendJsonString(e.name, out);
    out += ",\"wae_only\":";
    out += e.wae_only ? "true" : "false";
    out += ",\"continent\":";
    AppendJsonString(e.continent, out);
    out += ",\"cq_zone\":" + std::to_string(e.cq_zone);
    out += ",\"itu_zone\":" + std::to_string(e.itu_zone);
    // The key is written even without a number, as null, so that every object has the same keys.
    out += ",\"adif\":" + (e.adif ? std::to_string(*e.adif) : std::string("null"));
    out += ",\"lat\":";
    AppendJsonNumber(static_cast<double>(r.position.latitude_deg), out);
    out += ",\"lon\":";
    AppendJsonNumber(static_cast<double>(r.position.longitude_deg), out);
    out += ",\"short_path_deg\":";
    // The optional itself is passed, not its value as in the TSV, so that a missing heading still
    // leaves a valid JSON value after the key.
    AppendJsonNumber(r.short_path_deg, out);
    out += ",\"long_path_deg\":";
    AppendJsonNumber(r.long_path_deg, out);
    out += ",\"distance_" + unit + "\":";
    AppendJsonNumber(r.distance, out);
    if (table.sun_day_s) {
      out += ",\"utc_offset_h\":";
      AppendJsonNumber(e.utc_offset_h, out);
      out += ",\"date\":\"" + sun::UtcDateText(*table.sun_day_s) + "\"";
      AppendJsonSunTimes(r.sun, out);
    }
    out += "}\n";
  }
  return out;
}

}  // namespace brelix::commands
