// The picture of a path over its terrain, for `brelix profile -o`: the ground filled over the
// curved Earth, the line of sight, the first Fresnel zone at 60% and 100%, the worst point and
// the horizons marked, the figures in a legend; in black and greys, so that it reads printed.
#pragma once

#include <string>
#include <vector>

namespace brelix::map {

struct ProfileDrawing {
  // One entry a point, from A; heights above sea level in metres.
  std::vector<double> distance_m, ground_m, bulge_m, line_of_sight_m, f1_radius_m;
  std::size_t worst = 0;                        // the point of least clearance
  double horizon_a_m = 0.0, horizon_b_m = 0.0;  // the horizons' distances from A and from B
  std::vector<std::string> legend;              // lines of figures
};

// Writes the picture to `path` (.png, .svg or .pdf); false with `error` when it cannot.
bool WriteProfilePicture(const std::string& path, const ProfileDrawing& drawing,
                         std::string& error);

}  // namespace brelix::map
