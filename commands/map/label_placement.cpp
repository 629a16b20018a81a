// The candidate places, nearest first: right, left, the four corners, above, below; then the
// same eight directions two and three label heights out, with a leader line that crosses no
// other label (and that no later label covers).
#include "commands/map/label_placement.h"

#include <algorithm>
#include <cmath>

namespace brelix::map {
namespace {

struct Direction {
  double dx, dy;  // -1, 0 or 1: which side of the marker the box lies on
};
constexpr Direction kDirections[] = {{1, 0},   {-1, 0}, {1, -1}, {1, 1},
                                     {-1, -1}, {-1, 1}, {0, -1}, {0, 1}};

// The box on side `d` of the point (x, y) at `gap` from it.
Box BoxBeside(double x, double y, Direction d, double gap, double w, double h) {
  Box b;
  b.left = d.dx > 0 ? x + gap : d.dx < 0 ? x - gap - w : x - w / 2;
  b.top = d.dy > 0 ? y + gap : d.dy < 0 ? y - gap - h : y - h / 2;
  // The corners lie on the diagonal, a little nearer than the sides.
  if (d.dx != 0 && d.dy != 0) {
    const double pull = gap * (1 - std::sqrt(0.5));
    b.left -= d.dx * pull;
    b.top -= d.dy * pull;
  }
  b.right = b.left + w;
  b.bottom = b.top + h;
  return b;
}

}  // namespace

bool Circle::Holds(const Box& b) const {
  const double corners[4][2] = {
      {b.left, b.top}, {b.right, b.top}, {b.left, b.bottom}, {b.right, b.bottom}};
  for (const auto& c : corners) {
    if (std::hypot(c[0] - x, c[1] - y) > radius) return false;
  }
  return true;
}

// Liang and Barsky's clip of the segment to the box: whether any of it lies inside.
bool Segment::Crosses(const Box& box) const {
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
  double enter = 0, leave = 1;
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] <= 0) return false;  // parallel to this side and outside it
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  return enter < leave;
}

Segment LeaderTo(double x, double y, const Box& label) {
  return {x, y, std::clamp(x, label.left, label.right), std::clamp(y, label.top, label.bottom)};
}

bool LabelPlacer::IsFree(const Box& box) const {
  if (!bounds_.Holds(box)) return false;
  for (const Box& t : taken_) {
    if (t.Overlaps(box)) return false;
  }
  for (const Segment& s : leaders_) {
    if (s.Crosses(box)) return false;
  }
  return true;
}

bool LabelPlacer::LeaderBlocked(double x, double y, const Box& label) const {
  const Segment leader = LeaderTo(x, y, label);
  for (const Box& t : labels_) {
    if (leader.Crosses(t)) return true;
  }
  return false;
}

std::optional<PlacedLabel> LabelPlacer::Place(double x, double y, double marker_radius,
                                              double width, double height) {
  const double near_gap = marker_radius + 0.25 * height;
  const double far_gaps[] = {marker_radius + 2 * height, marker_radius + 3.5 * height};
  for (const Direction& d : kDirections) {
    const Box b = BoxBeside(x, y, d, near_gap, width, height);
    if (IsFree(b)) {
      taken_.push_back(b);
      labels_.push_back(b);
      return PlacedLabel{b, false};
    }
  }
  for (double gap : far_gaps) {
    for (const Direction& d : kDirections) {
      const Box b = BoxBeside(x, y, d, gap, width, height);
      if (IsFree(b) && !LeaderBlocked(x, y, b)) {
        taken_.push_back(b);
        labels_.push_back(b);
        leaders_.push_back(LeaderTo(x, y, b));
        return PlacedLabel{b, true};
      }
    }
  }
  return std::nullopt;
}

}  // namespace brelix::map
