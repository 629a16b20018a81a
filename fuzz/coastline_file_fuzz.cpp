// Fuzzes the reader of the map's coastline file with arbitrary bytes. After each input: either
// the file is refused with a reason, or every segment has a known kind and at least two points
// (a ring three), the segments cover the points in order, and every point lies on the globe.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "commands/map/coastline_file.h"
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
  Require(c.kinds.size() == c.SegmentCount(), "every segment has its kind");
  for (std::size_t s = 0; s + 1 < c.starts.size(); ++s) {
    const bool border = c.kinds[s] == brelix::map::ShoreKind::kBorder;
    Require(border || (c.kinds[s] >= brelix::map::ShoreKind::kLand &&
                       c.kinds[s] <= brelix::map::ShoreKind::kPondOnIsland),
            "a segment is a shore of a level or a border");
    Require(c.starts[s + 1] >= c.starts[s] + (border ? 2 : 3),
            "a border has at least two points, a ring three");
  }
  for (const auto& p : c.points) {
    Require(p.lat_deg >= -90 && p.lat_deg <= 90 && p.lon_deg >= -180 && p.lon_deg <= 180,
            "every point lies on the globe");
  }
  return 0;
}
