// The beam-heading table: every entity of the country file with its short-path and long-path
// heading and its distance from one station, on the Menu's sphere, as text to print, TSV or JSON.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/bearings/call_areas.h"
#include "commands/common/menu_numbers.h"
#include "commands/common/printed_table.h"
#include "model/country/country_file.h"
#include "model/sun/sun_times.h"

namespace brelix::commands {

enum class BearingsOrder { kPrefix, kName, kHeading, kDistance };

struct BearingsRow {
  const country::Entity* entity = nullptr;
  const CallArea* area = nullptr;  // a call area of the entity, with --areas
  Position position;               // the entity's or the area's, read as `brelix calc` reads it
  // The headings, [0, 360); none where the entity's position coincides with the station's or is
  // its antipode.
  std::optional<double> short_path_deg;
  std::optional<double> long_path_deg;
  // In the table's unit: 0 for a position that coincides with the station's, half the
  // circumference for its antipode.
  double distance = 0;
  double distance_km = 0;  // the same in km, which the programs' forms always give
  sun::SunTimes sun;       // at the entity's position, on the table's day, with --sun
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
// without the entities of the WAE list only when `dxcc_only`; an entity that has call areas in
// `areas` (which must outlive the table) as one row for each area in its place.
BearingsTable BearingsFrom(const Position& from, std::string from_label,
                           const country::CountryFile& file, DistanceUnit unit, BearingsOrder order,
                           bool dxcc_only, const std::vector<CallArea>* areas = nullptr);

// What a row calls itself: the entity's prefix (marked '*' when on the WAE list only) or the
// area's, and the entity's name, with the area's place after it.
std::string RowPrefix(const BearingsRow& row);
std::string RowName(const BearingsRow& row);
// For the text and the printed table, where room is short: an area by its place and what it
// covers ("Boston, CT MA ME NH RI VT"), the prefix telling its entity.
std::string ShortRowName(const BearingsRow& row);
// The zones: an area's where the country file gives its prefix zones of its own.
int RowCqZone(const BearingsRow& row);
int RowItuZone(const BearingsRow& row);

// Whole degrees for a rotator's dial, 0 to 359; "none" where there is no heading.
std::string WholeDegrees(const std::optional<double>& deg);

// "340 entities: ..., 9 in 72 call areas": what the table holds, for its foot.
std::string BearingsSummary(const BearingsTable& table);

// Each row's sunrise and sunset on the UTC day that starts at `day_start_s`.
void AddSunTimes(BearingsTable& table, std::int64_t day_start_s);

// The table for people: a heading, one line an entity, at most 80 columns, whole degrees and
// whole units, the WAE-only entities marked with '*' and a note on the mark; with the Sun, the
// entity's UTC offset, sunrise and sunset in the columns the name gives up.
std::string BearingsText(const BearingsTable& table);
// The table for paper: prefix, name, both headings and the distance, the call areas named by
// their place and what they cover.
PrintedTable BearingsPrinted(const BearingsTable& table);

// A header line, then one tab-separated line an entity, every number at full precision.
std::string BearingsTsv(const BearingsTable& table);
// JSON Lines, one object an entity, every number at full precision, null for no heading.
std::string BearingsJson(const BearingsTable& table);

}  // namespace brelix::commands
