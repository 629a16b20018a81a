// The land, lakes and borders that the map draws, read from coastlines.bin (made by
// data/make_coastlines.py, which documents the format).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/map/azimuthal_projection.h"

namespace brelix::map {

inline constexpr const char* kCoastlineFileName = "coastlines.bin";
// The largest coastline file read: GSHHG at full resolution would take some tens of MB.
inline constexpr std::uint64_t kCoastlineFileMaxBytes = 128u << 20;

// What a segment is. A shoreline is a ring (its last point joined back to the first) with what
// it encloses on its left, seen from above with east to the right and north up; a border is a
// line. (The map does not rely on the turn: a thin ring of a few points can turn the other way
// once its steps are great circles, so it takes the side away from the open sea.)
enum class ShoreKind : std::uint8_t {
  kLand = 1,
  kLake = 2,
  kIslandInLake = 3,
  kPondOnIsland = 4,
  kBorder = 5,
};

// True for what encloses water: a lake or a pond.
constexpr bool EnclosesWater(ShoreKind kind) {
  return kind == ShoreKind::kLake || kind == ShoreKind::kPondOnIsland;
}

// Every shoreline and border as a run of points; segment i is points[starts[i]] to
// points[starts[i + 1] - 1], of kind kinds[i]. The rings come before the borders, each level's
// after the level that holds it.
struct Coastlines {
  std::vector<GeoPoint> points;
  std::vector<std::size_t> starts;  // one more than the number of segments
  std::vector<ShoreKind> kinds;     // one per segment
  std::size_t SegmentCount() const { return starts.empty() ? 0 : starts.size() - 1; }
};

// Reads the coastline file at `path`; nothing, with `error` saying why, when it cannot be read
// (a directory, a FIFO, a device, a file larger than the bound) or is not a whole coastline file
// (wrong magic or version, counts that do not add up, a point off the globe, an unknown kind, a
// ring of fewer than three points).
std::optional<Coastlines> LoadCoastlines(const std::string& path, std::string& error);

// The same for the file's bytes; `error` says only what is wrong with them.
std::optional<Coastlines> ParseCoastlines(std::span<const unsigned char> bytes, std::string& error);

}  // namespace brelix::map
