// The call areas of the large entities (data/call_areas.txt): for each, the entity's primary
// prefix in the country file, the area's prefix, its point and what it covers, so that the
// bearing table can give W1 and W6 rows of their own in place of one row in Missouri.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/country/country_file.h"

namespace brelix::commands {

inline constexpr std::string_view kCallAreaFileName = "call_areas.txt";  // in the data folder
inline constexpr std::uint64_t kCallAreaFileMaxBytes = 1u << 20;

struct CallArea {
  std::string entity_prefix;             // "K"
  std::string prefix;                    // "W1"
  double latitude_deg = 0;               // north positive
  double longitude_deg = 0;              // east positive
  std::string place;                     // "Boston"
  std::string covers;                    // "CT MA ME NH RI VT"
  std::optional<int> cq_zone, itu_zone;  // the country file's for the area's prefix: W6(3)[6]
};

struct CallAreaReading {
  std::optional<std::vector<CallArea>> areas;
  std::string error;  // "line 12: ..." when a line does not read
};

// The file's text: lines "ENTITY | AREA | LAT | LON | PLACE | COVERS", '#' comments and blank
// lines between them. A line with a field missing or a number out of range is refused with its
// number, as is an area given twice.
CallAreaReading ReadCallAreas(std::string_view text);

// The areas read from `path`, or why not ("PATH: line 3: ...").
CallAreaReading LoadCallAreas(const std::string& path);

// Each area's point, or the country file's own for the area's prefix where it has one (an
// alias "UA9" with a <lat/lon>), and the zones the file gives that prefix (W6(3)[6]).
void TakePositionsFromCountryFile(const country::CountryFile& file, std::vector<CallArea>& areas);

}  // namespace brelix::commands
