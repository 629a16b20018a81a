// The QSOs of a log placed: each one's own station and the other, where each was read from, the
// distance and heading between them, and what the country file says of the other's call.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adif/adif_log.h"
#include "commands/country_data.h"
#include "commands/menu_numbers.h"

namespace brelix::commands {

struct QsoStation {
  Position where;
  std::string
      source;  // "MY_GRIDSQUARE", "MY_LAT/MY_LON", "--from"; "GRIDSQUARE", "LAT/LON", "CALL"
};

// What cty.dat says of the other station's call, for the fields a log may lack.
struct QsoCountry {
  std::string country;      // the entity's name; empty for an entity of the WAE list only
  std::optional<int> dxcc;  // its ADIF number, where cty.csv gave it (and not WAE only)
  int cq_zone = 0, itu_zone = 0;
  std::string continent;
};

// The six-character locator of a station, as the Menu encodes it.
std::string QsoLocator(const QsoStation& station);

struct PlacedQso {
  std::size_t record = 0;  // index into the reading's records
  std::size_t number = 0;  // the record's number, from 1
  std::string call;
  std::string band;  // "20m": the BAND field, else the band of FREQ; empty when neither says
  std::optional<QsoStation> own, other;
  std::optional<double> distance_km;  // set when placed
  std::optional<double> azimuth_deg;  // own to other, [0, 360); none for one point
  std::optional<QsoCountry> country;
  std::string continent;  // CONT as logged, else the country file's
  std::string error;      // why it is not placed
  bool placed() const { return distance_km.has_value(); }
};

struct LogPlacing {
  std::optional<Position> from;  // --from, for QSOs whose own station the log does not give
  bool wgs84 = false;            // geodesics on WGS84 instead of the Menu's sphere
};

// Every record of the reading placed, in the file's order.
std::vector<PlacedQso> PlaceQsos(const adif::LogReading& reading, const LogPlacing& placing,
                                 CountryData& countries);

// Where a band's name comes in the order of frequency; names of no band after all the others.
std::size_t BandOrder(std::string_view band);

// A log's bytes (ADIF or ADX, told by its first bytes) read and placed, for the map; what is
// wrong with the file or a record in `problems`, one line each ("record 3: ...").
std::vector<PlacedQso> PlaceLog(std::string_view bytes, const LogPlacing& placing,
                                CountryData& countries, std::vector<std::string>& problems);

}  // namespace brelix::commands
