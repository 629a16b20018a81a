// The great-circle map drawn with cairo: the Earth on an azimuthal-equidistant disc centred on
// the home station, its coastlines, graticule, distance rings and bearing ticks, and for each
// other station the short and the long path with a legend of the Menu's figures.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "map/coastline_file.h"
#include "map/menu_figures.h"

namespace brelix::map {

struct MapStation {
  GeoPoint where;
  std::string label;    // what the marker and the legend call it: its locator or city name
  std::string locator;  // for the title: as typed, or the Menu's six characters
};

struct MapRequest {
  MapStation from;
  std::vector<MapStation> to;
  int size_px = 1024;  // the picture's width; its height follows from the legend's lines
  DistanceUnit unit = DistanceUnit::kKilometres;
};

inline constexpr int kMinimumSize_px = 200;
inline constexpr int kMaximumSize_px = 4096;  // about 70 MB of pixels while drawing

struct PictureSize {
  int width_px = 0;
  int height_px = 0;
};
PictureSize MapPictureSize(const MapRequest& request);

// Draws the whole map onto `cr`, whose surface has MapPictureSize(request).
void DrawMap(cairo_t* cr, const MapRequest& request, const Coastlines& coastlines);

}  // namespace brelix::map
