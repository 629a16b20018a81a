// Lines and rings of the sphere as runs of picture points on the disc. A step that the disc
// stretches is followed along its great circle; a line that runs through the antipode, whose
// image is the whole rim, is broken there, and a ring goes round by the rim. A ring tells
// whether the region it encloses holds the antipode: the region is then the disc outside it.
#pragma once

#include <cstddef>
#include <vector>

#include "commands/map/azimuthal_projection.h"

namespace brelix::map {

struct PixelPoint {
  double x = 0;
  double y = 0;
};

// Where the disc lies on the picture, and how finely to draw on it.
struct DiscFrame {
  double centre_x = 0, centre_y = 0, radius_px = 1;
  // Points nearer than this to the last one kept (in both directions) are passed over.
  double shortest_step_px = 0;
  // Points rounded to this grid (0: not rounded), which keeps an SVG's numbers short (cairo
  // keeps coordinates in 1/256 pixel, so a quarter pixel is written in two decimals).
  double grid_px = 0;
  // Points within this of the line through their neighbours are left out (0: none), and rings
  // smaller than a pixel both ways, for a vector file.
  double simplify_px = 0;
};

struct DiscRing {
  std::vector<PixelPoint> points;
  bool holds_antipode = false;  // the region is the disc outside the ring
};

// Two points that a ring's region leaves out, which tell its side of the ring: whichever lies
// further from the line through the centre and the antipode is used, so the two must not be
// the same nor opposite.
struct OutsidePoints {
  GeoPoint first;
  GeoPoint second;
};

class DiscPathMaker {
 public:
  DiscPathMaker(GeoPoint centre, const DiscFrame& frame) : projection_(centre), frame_(frame) {}

  // The ring through `points` (its last point joined back to the first) round the region on the
  // side away from `outside`; false when it comes to less than a triangle at this scale.
  bool Ring(const GeoPoint* points, std::size_t n, const OutsidePoints& outside,
            DiscRing& ring) const;

  // The line through `points` as one or more pieces, broken where it passes the antipode.
  void Line(const GeoPoint* points, std::size_t n,
            std::vector<std::vector<PixelPoint>>& pieces) const;

  PixelPoint Pixel(DiscPoint p) const;
  PixelPoint Pixel(GeoPoint p) const { return Pixel(projection_.Project(p)); }

 private:
  // Adds the step from a to b to `out` (not a itself); false where it jumps across the disc,
  // which it then crosses straight or, `by_rim`, goes round along the rim.
  bool StepTo(GeoPoint a, DiscPoint pa, GeoPoint b, DiscPoint pb, int splits_left, bool by_rim,
              std::vector<DiscPoint>& out) const;

  AzimuthalProjection projection_;
  DiscFrame frame_;
};

}  // namespace brelix::map
