// The beam-heading table: every entity of the country file with its short-path and long-path
// heading and its distance from one station, on the Menu's sphere, as text to print, TSV or JSON.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/menu_numbers.h"
#include "country/country_file.h"
#include "sun/sun_times.h"

namespace brelix::commands {

enum class BearingsOrder { kPrefix, kName, kHeading, kDistance };

struct BearingsRow {
  const country::Entity* entity = nullptr;
  Position position;  // the entity's, read as `brelix calc` reads it
  // The headings, [0, 360); none where the entity's position coincides with the station's or is
  // its antipode.
  std::optional<double> short_path_deg;
  std::optional<double> long_path_deg;
  // In the table's unit: 0 for a position that coincides with the station's, half the
  // circumference for its antipode.
  double distance = 0;
  sun::SunTimes sun;  // at the entity's position, on the table's day, with --sun
};

struct BearingsTable {
  Position from;
  std::string from_label;  // as given: "JO62QM", "DL1ABC (Fed. Rep. of Germany)"
  DistanceUnit unit = DistanceUnit::kKilometres;
  std::vector<BearingsRow> rows;
  // With --sun: the UTC midnight of the day of the rows' sunrise and sunset.
  std::optional<std::int64_t> sun_day_s;
};

// The table of the entities of `file` from `from`, in `order` (ties in the file's order);
// without the entities of the WAE list only when `dxcc_only`.
BearingsTable BearingsFrom(const Position& from, std::string from_label,
                           const country::CountryFile& file, DistanceUnit unit, BearingsOrder order,
                           bool dxcc_only);

// Each row's sunrise and sunset on the UTC day that starts at `day_start_s`.
void AddSunTimes(BearingsTable& table, std::int64_t day_start_s);

// The table for people: a heading, one line an entity, at most 80 columns, whole degrees and
// whole units, the WAE-only entities marked with '*' and a note on the mark; with the Sun, the
// entity's UTC offset, sunrise and sunset in the columns the name gives up.
std::string BearingsText(const BearingsTable& table);
// A header line, then one tab-separated line an entity, every number at full precision.
std::string BearingsTsv(const BearingsTable& table);
// JSON Lines, one object an entity, every number at full precision, null for no heading.
std::string BearingsJson(const BearingsTable& table);

}  // namespace brelix::commands
