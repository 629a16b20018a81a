// Fuzzes the reader of the map's coastline file with arbitrary bytes. After each input: either
// the file is refused with a reason, or every segment has at least two points, the segments
// cover the points in order, and every point lies on the globe.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "map/coastline_file.h"
#include "tests/support/menu_checks.h"

using brelix::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto coastlines = brelix::map::ParseCoastlines(std::span(data, size), error);
  if (!coastlines) {
    Require(!error.empty(), "a refused file says why");
    return 0;
  }
  const auto& c = *coastlines;
  Require(!c.starts.empty() && c.starts.front() == 0,
          "the first segment starts at the first point");
  Require(c.starts.back() == c.points.size(), "the segments end with the points");
  for (std::size_t s = 0; s + 1 < c.starts.size(); ++s) {
    Require(c.starts[s + 1] >= c.starts[s] + 2, "a segment has at least two points");
  }
  for (const auto& p : c.points) {
    Require(p.lat_deg >= -90 && p.lat_deg <= 90 && p.lon_deg >= -180 && p.lon_deg <= 180,
            "every point lies on the globe");
  }
  return 0;
}
