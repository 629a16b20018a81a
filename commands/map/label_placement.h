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

// A leader line: from its marker's centre to the nearest point of its label's box.
struct Segment {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Crosses(const Box& box) const;
};
Segment LeaderTo(double x, double y, const Box& label);

class LabelPlacer {
 public:
  explicit LabelPlacer(Circle bounds) : bounds_(bounds) {}

  // Keeps labels and leader lines off `box`, a label placed by other means.
  void Block(const Box& box) {
    taken_.push_back(box);
    labels_.push_back(box);
  }
  // Keeps labels off a marker (a leader line may pass it).
  void BlockMarker(const Box& box) { taken_.push_back(box); }

  // A free place for a label `width` by `height` beside the marker at (x, y) whose radius is
  // `marker_radius`, or nothing; the place found is blocked for the labels after it.
  std::optional<PlacedLabel> Place(double x, double y, double marker_radius, double width,
                                   double height);

  // Inside the bounds, clear of every box taken and of every leader line.
  bool IsFree(const Box& box) const;

 private:
  // Whether a leader line from (x, y) to `label` would cross a label placed before.
  bool LeaderBlocked(double x, double y, const Box& label) const;

  Circle bounds_;
  std::vector<Box> taken_;   // labels and markers
  std::vector<Box> labels_;  // labels alone
  std::vector<Segment> leaders_;
};

}  // namespace brelix::map
