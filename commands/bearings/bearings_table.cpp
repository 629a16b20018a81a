// The beam-heading table of every entity, from the Menu's numbers of each path.
#include "commands/bearings/bearings_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "commands/common/country_data.h"
#include "commands/common/heading_number.h"
#include "commands/common/json_text.h"
#include "commands/common/sun_fields.h"
#include "commands/common/unit_option.h"
#include "model/calc/angle_text.h"
#include "model/calc/position.h"

namespace brelix::commands {

namespace {}  // namespace

// Whole degrees for a rotator's dial, 0 to 359; "none" where there is no heading.
std::string WholeDegrees(const std::optional<double>& deg) {
  if (!deg) return "none";
  // lround takes halves away from zero, so 44.5 gives 45.
  long whole = std::lround(*deg);
  // A heading just under 360 can round up to 360, which the dial calls 0: 359.7 becomes 360, then
  // 0. One subtraction is enough because the rows' headings lie in [0, 360).
  if (whole >= 360) whole -= 360;
  return std::to_string(whole);
}

namespace {

// An angle text without the blanks around it: " 52:31:15 N " as "52:31:15 N".
std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string RowPrefix(const BearingsRow& row) {
  if (row.area != nullptr) return row.area->prefix;
  // Area rows carry no '*'. BearingsFrom gives areas only to entities that are not WAE-only, so no
  // mark is lost by the return above.
  return (row.entity->wae_only ? "*" : "") + row.entity->primary_prefix;
}

std::string ShortRowName(const BearingsRow& row) {
  return row.area != nullptr ? row.area->place + ", " + row.area->covers : row.entity->name;
}

int RowCqZone(const BearingsRow& row) {
  // An area has a zone of its own only once TakePositionsFromCountryFile has found one; until then
  // the entity's zone stands in.
  return row.area != nullptr ? row.area->cq_zone.value_or(row.entity->cq_zone)
                             : row.entity->cq_zone;
}

int RowItuZone(const BearingsRow& row) {
  return row.area != nullptr ? row.area->itu_zone.value_or(row.entity->itu_zone)
                             : row.entity->itu_zone;
}

std::string RowName(const BearingsRow& row) {
  return row.area != nullptr ? row.entity->name + ", " + row.area->place : row.entity->name;
}

namespace {

// The prefix without the '*', for sorting and for the TSV and JSON, which give wae_only as a field
// of its own. With the mark in the sort key the WAE-only entities would come first, since '*'
// sorts before digits and letters.
std::string PlainPrefix(const BearingsRow& row) {
  return row.area != nullptr ? row.area->prefix : row.entity->primary_prefix;
}

std::string BearingsFooter(const BearingsTable& table) {
  std::string out = BearingsSummary(table);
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
  const std::string unit(UnitName(table.unit));
  std::string out;
  char line[200];
  // The widths add up to 68 and the ten blanks between them make 78 columns. The row format below
  // must keep the same widths, or the headings no longer stand over their columns.
  std::snprintf(line, sizeof line, "%-7s %-19s %4s %3s %3s %5s %4s %7s %6s %5s %5s\n", "Prefix",
                "Entity", "Cont", "CQ", "ITU", "Short", "Long", unit.c_str(), "UTC", "Rise", "Set");
  out += line;
  for (const BearingsRow& r : table.rows) {
    // "%-19s" pads a short name but does not cut a long one, so the cut happens here; RowPrefix is
    // cut to 7 below for the same reason.
    const std::string name = ShortRowName(r).substr(0, 19);
    // The strings behind these c_str() calls are temporaries that live until the end of this
    // statement, long enough for snprintf to copy them into the line.
    std::snprintf(line, sizeof line, "%-7s %-19s %4s %3d %3d %5s %4s %7.0f %6s %5s %5s\n",
                  RowPrefix(r).substr(0, 7).c_str(), name.c_str(), r.entity->continent.c_str(),
                  RowCqZone(r), RowItuZone(r), WholeDegrees(r.short_path_deg).c_str(),
                  WholeDegrees(r.long_path_deg).c_str(), r.distance,
                  sun::UtcOffsetText(r.entity->utc_offset_h).c_str(),
                  sun::UtcClockText(r.sun.rise_s).c_str(), sun::UtcClockText(r.sun.set_s).c_str());
    out += line;
  }
  return out + BearingsFooter(table);
}

}  // namespace

// Builds the rows in the country file's order, one for an entity or one for each of its areas,
// then sorts them. The rows keep pointers into `file` as well as `areas`, so both must outlive the
// table and their vectors must not be changed meanwhile. Any TakePositionsFromCountryFile call has
// to come first, because each row's position is worked out here.
BearingsTable BearingsFrom(const Position& from, std::string from_label,
                           const country::CountryFile& file, DistanceUnit unit, BearingsOrder order,
                           bool dxcc_only, const std::vector<CallArea>* areas) {
  BearingsTable table;
  table.from = from;
  table.from_label = std::move(from_label);
  table.unit = unit;
  PathInputs inputs;
  inputs.unit = unit;
  const auto add = [&](const country::Entity& e, const CallArea* area) {
    BearingsRow row;
    row.entity = &e;
    row.area = area;
    // An area row is measured to the area's own point, so the rows of one entity differ in heading
    // and distance.
    row.position = area != nullptr ? PositionOfDegrees(area->latitude_deg, area->longitude_deg)
                                   : PositionOfDegrees(e.latitude_deg, e.longitude_deg);
    const MenuPath path = MenuPathBetween(from, row.position, inputs);
    if (path.has_direction) {
      row.short_path_deg = HeadingNumber_deg(path.azimuth_deg);
      row.long_path_deg = HeadingNumber_deg(path.long_path_azimuth_deg);
      row.distance = path.distance;
      row.distance_km = path.distance_km;
    } else {
      // No heading: 0 from the same place, half the circumference, the farthest an entity can
      // be, from the antipode.
      row.distance = static_cast<double>(path.central_angle_rad * MenuEarthRadius(unit));
      row.distance_km = static_cast<double>(path.central_angle_rad * MenuEarthRadius());
    }
    table.rows.push_back(row);
  };
  for (const country::Entity& e : file.entities) {
    if (dxcc_only && e.wae_only) continue;
    // Stays false when no area names this entity, which then gets its single row below. With areas
    // W1 and W6 for K, the table holds those two rows and none for K itself.
    bool split = false;
    // A WAE-only entity is never split, even if an area names its prefix; RowPrefix and the counts
    // in BearingsSummary rely on this.
    if (areas != nullptr && !e.wae_only) {
      for (const CallArea& area : *areas) {
        if (area.entity_prefix != e.primary_prefix) continue;
        add(e, &area);
        split = true;
      }
    }
    if (!split) add(e, nullptr);
  }
  const auto by = [order](const BearingsRow& a, const BearingsRow& b) {
    switch (order) {
      case BearingsOrder::kName:
        return RowName(a) < RowName(b);
      case BearingsOrder::kHeading:
        // Entities without a heading last.
        return a.short_path_deg.value_or(1000) < b.short_path_deg.value_or(1000);
      case BearingsOrder::kDistance:
        return a.distance < b.distance;
      case BearingsOrder::kPrefix:
        // Leaves the switch for the comparison by prefix below.
        break;
    }
    return PlainPrefix(a) < PlainPrefix(b);
  };
  // The sort has to be stable to keep ties in the file's order, and the areas of one entity in the
  // order of `areas` when their keys are equal.
  std::stable_sort(table.rows.begin(), table.rows.end(), by);
  return table;
}

std::string BearingsSummary(const BearingsTable& table) {
  std::size_t wae = 0, area_rows = 0;
  std::set<const country::Entity*> split_entities;
  for (const BearingsRow& r : table.rows) {
    // Counting rows counts entities here, since a WAE-only entity has just one row.
    wae += r.entity->wae_only ? 1 : 0;
    if (r.area == nullptr) continue;
    ++area_rows;
    // A set, because the sort may scatter the rows of one entity, and each must count once.
    split_entities.insert(r.entity);
  }
  const std::size_t split = split_entities.size();
  // Takes out the area rows and puts back one for each split entity: 403 rows with 72 area rows of
  // 9 entities give 403 - 72 + 9 = 340 entities.
  const std::size_t entities = table.rows.size() - area_rows + split;
  std::string out = std::to_string(entities) + " entities";
  if (wae > 0) {
    out += ": " + std::to_string(entities - wae) + " DXCC, " + std::to_string(wae) +
           " marked '*' on the WAE list only";
  }
  if (area_rows > 0) {
    out += "; " + std::to_string(split) + " in " + std::to_string(area_rows) + " call areas";
  }
  return out;
}

// Call this after BearingsFrom, as it fills only the rows already there. Setting sun_day_s is also
// what makes the text, TSV and JSON writers add their Sun columns; BearingsPrinted does not look
// at it.
void AddSunTimes(BearingsTable& table, std::int64_t day_start_s) {
  table.sun_day_s = day_start_s;
  for (BearingsRow& r : table.rows) {
    // The row's own position is used, so an area row gets the Sun at the area's point.
    r.sun = sun::SunTimesOn(day_start_s, {static_cast<double>(r.position.latitude_deg),
                                          static_cast<double>(r.position.longitude_deg)});
  }
}

std::string BearingsText(const BearingsTable& table) {
  // In the Menu's own words, as its rows show a station.
  const calc::MenuSensePosition shown = calc::MenuSense(table.from);
  std::string out =
      "Beam headings from " + table.from_label + " at " +
      Trimmed(calc::AngleText(shown.latitude_deg, calc::AngleKind::kLatitude)) + " " +
      Trimmed(calc::AngleText(shown.west_longitude_deg, calc::AngleKind::kLongitude)) + "\n";
  const std::string unit(UnitName(table.unit));
  char line[160];
  // With the Sun, the other layout takes over from here, its own column heads and footer included;
  // the line about the station stays the same.
  if (table.sun_day_s) return out + BearingsSunText(table);
  // Widths of 67 and seven blanks make 74 columns; the row format below repeats them.
  std::snprintf(line, sizeof line, "%-7s %-30s %4s %3s %3s %6s %5s %9s\n", "Prefix", "Entity",
                "Cont", "CQ", "ITU", "Short", "Long", ("Dist " + unit).c_str());
  out += line;
  for (const BearingsRow& r : table.rows) {
    const std::string name = ShortRowName(r).substr(0, 30);
    std::snprintf(line, sizeof line, "%-7s %-30s %4s %3d %3d %6s %5s %9.0f\n",
                  RowPrefix(r).substr(0, 7).c_str(), name.c_str(), r.entity->continent.c_str(),
                  RowCqZone(r), RowItuZone(r), WholeDegrees(r.short_path_deg).c_str(),
                  WholeDegrees(r.long_path_deg).c_str(), r.distance);
    out += line;
  }
  return out + BearingsFooter(table);
}

PrintedTable BearingsPrinted(const BearingsTable& table) {
  PrintedTable printed;
  // AngleText takes longitude as positive to the west, as the west_longitude_deg in BearingsText
  // shows, so the sign is turned: 13.4 east goes in as -13.4.
  const Real80 lat = table.from.latitude_deg, lon = -table.from.longitude_deg;
  printed.title = "Beam headings from " + table.from_label + " at " +
                  Trimmed(calc::AngleText(lat, calc::AngleKind::kLatitude)) + " " +
                  Trimmed(calc::AngleText(lon, calc::AngleKind::kLongitude));
  // Narrow columns, so that three fit across A4 at 6 points: SP and LP as loggers call the
  // short and the long path.
  printed.columns = {{"Prefix", false, 7},
                     {"Entity", false, 22},
                     {"SP", true, 0},
                     {"LP", true, 0},
                     {std::string(UnitName(table.unit)), true, 0}};
  char distance[32];
  for (const BearingsRow& r : table.rows) {
    std::snprintf(distance, sizeof distance, "%.0f", r.distance);
    printed.rows.push_back({RowPrefix(r), ShortRowName(r), WholeDegrees(r.short_path_deg),
                            WholeDegrees(r.long_path_deg), distance});
  }
  // The explanation of call areas goes into the notes only when at least one row is an area.
  const bool areas = std::any_of(table.rows.begin(), table.rows.end(),
                                 [](const BearingsRow& r) { return r.area != nullptr; });
  printed.notes = {BearingsSummary(table) + ".",
                   std::string("SP and LP: the short and the long path's headings in degrees "
                               "from true north, on the Menu's sphere") +
                       (areas ? "; a call area (W1, VE3, ...) at the place named, with what it "
                                "covers."
                              : ".")};
  return printed;
}

std::string BearingsTsv(const BearingsTable& table) {
  // The distance in km always, in the unit asked for beside it.
  const bool km = table.unit == DistanceUnit::kKilometres;
  // The names here must keep the order in which the loop below writes the fields, with the same
  // two conditions: the extra distance when the unit is not km, and the four Sun columns when a
  // day is set.
  std::string out =
      "prefix\tname\twae_only\tcontinent\tcq_zone\titu_zone\tadif\tlat\tlon\t"
      "short_path_deg\tlong_path_deg\tdistance_km" +
      (km ? std::string() : "\tdistance_" + std::string(UnitName(table.unit))) +
      (table.sun_day_s ? "\tutc_offset_h\tdate\tsunrise_utc\tsunset_utc" : "") + "\n";
  for (const BearingsRow& r : table.rows) {
    const country::Entity& e = *r.entity;
    // PlainPrefix and RowName rather than the short forms, uncut, so that an area row still names
    // its entity.
    out += PlainPrefix(r) + "\t" + RowName(r) + "\t" + (e.wae_only ? "1" : "0") + "\t" +
           e.continent + "\t" + std::to_string(RowCqZone(r)) + "\t" +
           std::to_string(RowItuZone(r)) + "\t" + (e.adif ? std::to_string(*e.adif) : "") + "\t";
    AppendJsonNumber(static_cast<double>(r.position.latitude_deg), out);
    out += '\t';
    AppendJsonNumber(static_cast<double>(r.position.longitude_deg), out);
    out += '\t';
    // Without a heading the field stays empty but its tab is still written, so the later columns
    // do not shift.
    if (r.short_path_deg) AppendJsonNumber(*r.short_path_deg, out);
    out += '\t';
    if (r.long_path_deg) AppendJsonNumber(*r.long_path_deg, out);
    out += '\t';
    AppendJsonNumber(r.distance_km, out);
    if (!km) {
      out += '\t';
      AppendJsonNumber(r.distance, out);
    }
    if (table.sun_day_s) {
      out += '\t';
      AppendJsonNumber(e.utc_offset_h, out);
      out += '\t' + sun::UtcDateText(*table.sun_day_s);
      for (const auto& time : {r.sun.rise_s, r.sun.set_s}) {
        out += '\t';
        // No sunrise or sunset leaves an empty field here, where the text table shows a word.
        if (time) out += sun::UtcClockText(time);
      }
    }
    out += '\n';
  }
  return out;
}

std::string BearingsJson(const BearingsTable& table) {
  const std::string unit(UnitName(table.unit));
  const bool km = table.unit == DistanceUnit::kKilometres;
  std::string out;
  // Each object ends in its own newline with no array around them, so an empty table gives an
  // empty string.
  for (const BearingsRow& r : table.rows) {
    const country::Entity& e = *r.entity;
    out += "{\"prefix\":";
    AppendJsonString(PlainPrefix(r), out);
    out += ",\"name\":";
    AppendJsonString(RowName(r), out);
    out += ",\"wae_only\":";
    out += e.wae_only ? "true" : "false";
    out += ",\"continent\":";
    AppendJsonString(e.continent, out);
    out += ",\"cq_zone\":" + std::to_string(RowCqZone(r));
    out += ",\"itu_zone\":" + std::to_string(RowItuZone(r));
    // An entity without a number gets null, where the TSV leaves the field empty.
    out += ",\"adif\":" + (e.adif ? std::to_string(*e.adif) : std::string("null"));
    out += ",\"lat\":";
    AppendJsonNumber(static_cast<double>(r.position.latitude_deg), out);
    out += ",\"lon\":";
    AppendJsonNumber(static_cast<double>(r.position.longitude_deg), out);
    out += ",\"short_path_deg\":";
    // The optional itself is handed over, not its value as in the TSV, so the key is present in
    // each object.
    AppendJsonNumber(r.short_path_deg, out);
    out += ",\"long_path_deg\":";
    AppendJsonNumber(r.long_path_deg, out);
    out += ",\"distance_km\":";
    AppendJsonNumber(r.distance_km, out);
    if (!km) {
      // The unit's name is part of the key, as in the TSV's column name, and the key is left out
      // for km, which distance_km already gives.
      out += ",\"distance_" + unit + "\":";
      AppendJsonNumber(r.distance, out);
    }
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
