// What `brelix calc` writes for a computed or a refused line: for people, tab-separated values
// or JSON Lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "commands/calc/calc_options.h"
#include "commands/calc/geodesic_wgs84.h"
#include "commands/calc/terrain_figures.h"
#include "commands/common/country_data.h"
#include "commands/common/menu_numbers.h"

namespace brelix::commands {

// A computed line: the Menu's path, and with --ellipsoid wgs84 the geodesic that replaces its
// distance and azimuths.
struct CalcResult {
  std::size_t line = 0;
  PathInputs inputs;
  MenuPath path;
  std::optional<Geodesic_km> geodesic;
  std::optional<Position> geodesic_to;  // a destination placed on WGS84
  MenuLossRows geodesic_losses;         // the path loss at the geodesic's distance
  std::size_t locator_length = 6;       // of the locators written (the Menu's texts keep 6)
  std::optional<CallStation> from_call, to_call;  // the stations given as callsigns
  std::optional<std::int64_t> sun_day_s;  // with --sun: the day of the stations' sunrise and sunset
  std::optional<TerrainFigures> terrain;  // with --dem
};

// Each appends one answer to `out`; every answer but the people's block is one line. The
// programs' forms give the distances in km, and in the unit of --unit beside them when it is
// another (distance_mi after distance_km). With `sun` (--sun), the TSV has the columns of the
// day and of both stations' Sun; with --dem (`terrain`) four columns more at the end:
// itm_loss_db, itm_mode, f1_clearance, itm_na.
void AppendTsvHeader(std::string& out, DistanceUnit unit, bool sun = false, bool terrain = false);
void AppendResult(OutputForm form, bool one_pair, const CalcResult& result, std::string& out);
void AppendRefused(OutputForm form, DistanceUnit unit, std::size_t line, const std::string& error,
                   std::string& out, bool sun = false, bool terrain = false);

}  // namespace brelix::commands
