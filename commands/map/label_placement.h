// Where the map's labels go so that none covers another label, a marker or the centre: each
// label tries the places around its marker in turn, then places further out with a leader line
// back to the marker, and is left out when none is free.
#pragma once

#include <optional>
#include <vector>

namespace brelix::map {

// A rectangle of the picture, in pixels, y down.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// A circle that labels must stay inside (the disc).
struct Circle {
  double x = 0, y = 0, radius = 0;
  bool Holds(const Box& b) const;
};

struct PlacedLabel {
  Box box;
  bool leader = false;  // drawn with a line from the marker to the box's nearest side
};

class LabelPlacer {
 public:
  explicit LabelPlacer(Circle bounds) : bounds_(bounds) {}

  // Keeps labels off `box` (a marker, a label placed by other means).
  void Block(const Box& box) { taken_.push_back(box); }

  // A free place for a label `width` by `height` beside the marker at (x, y) whose radius is
  // `marker_radius`, or nothing; the place found is blocked for the labels after it.
  std::optional<PlacedLabel> Place(double x, double y, double marker_radius, double width,
                                   double height);

  bool IsFree(const Box& box) const;

 private:
  Circle bounds_;
  std::vector<Box> taken_;
};

}  // namespace brelix::map
