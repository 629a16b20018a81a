// Positions typed on the command line: LAT,LON in decimal degrees, north and east positive.
#include "map/station_text.h"

#include <charconv>
#include <cmath>

namespace brelix::map {
namespace {

std::optional<double> Number(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<StationText> ReadStationText(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<double> lat = Number(text.substr(0, comma));
  const std::optional<double> lon = Number(text.substr(comma + 1));
  if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return std::nullopt;
  return StationText{{*lat, *lon}, {}};
}

}  // namespace brelix::map
