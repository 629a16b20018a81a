// The steps of a line are halved along their great circles until each is short on the disc;
// near the antipode the halves run round by the rim, so a ring that holds the antipode comes
// out as a loop along the rim that turns the other way round (clockwise, its region on the
// left outside it), and its signed area tells so.
#include "map/disc_path.h"

#include <cmath>

namespace brelix::map {
namespace {

// A step longer than this (in disc radii) is followed along its great circle, at most kMaxSplits
// times in half; one still longer there jumps across the rim.
constexpr double kLongestStep = 0.02;
constexpr int kMaxSplits = 12;

double Rounded(double v, double grid) {
  return grid > 0 ? std::round(v / grid) * grid : v;
}

// Douglas and Peucker's simplification of the open run points[first..last]: the points that lie
// within `tolerance` of the chord of their run are marked to be left out.
void Simplify(const std::vector<DiscPoint>& points, double tolerance, std::vector<char>& keep) {
  keep.assign(points.size(), 0);
  if (points.empty()) return;
  keep.front() = keep.back() = 1;
  std::vector<std::pair<std::size_t, std::size_t>> runs = {{0, points.size() - 1}};
  while (!runs.empty()) {
    const auto [first, last] = runs.back();
    runs.pop_back();
    if (last <= first + 1) continue;
    const DiscPoint a = points[first], b = points[last];
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    double worst = -1;
    std::size_t worst_at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      const double d = length > 0
                           ? std::fabs(dx * (points[i].y - a.y) - dy * (points[i].x - a.x)) / length
                           : std::hypot(points[i].x - a.x, points[i].y - a.y);
      if (d > worst) {
        worst = d;
        worst_at = i;
      }
    }
    if (worst <= tolerance) continue;
    keep[worst_at] = 1;
    runs.push_back({first, worst_at});
    runs.push_back({worst_at, last});
  }
}

}  // namespace

PixelPoint DiscPathMaker::Pixel(DiscPoint p) const {
  return {Rounded(frame_.centre_x + frame_.radius_px * p.x, frame_.grid_px),
          Rounded(frame_.centre_y - frame_.radius_px * p.y, frame_.grid_px)};
}

bool DiscPathMaker::StepTo(GeoPoint a, DiscPoint pa, GeoPoint b, DiscPoint pb, int splits_left,
                           std::vector<DiscPoint>& out) const {
  const double dx = pb.x - pa.x, dy = pb.y - pa.y;
  if (dx * dx + dy * dy <= kLongestStep * kLongestStep) {
    out.push_back(pb);
    return true;
  }
  if (splits_left == 0) {
    out.push_back(pb);
    return false;
  }
  const GeoPoint m = GreatCircleMidpoint(a, b);
  const DiscPoint pm = projection_.Project(m);
  const bool first = StepTo(a, pa, m, pm, splits_left - 1, out);
  const bool second = StepTo(m, pm, b, pb, splits_left - 1, out);
  return first && second;
}

bool DiscPathMaker::Ring(const GeoPoint* points, std::size_t n, DiscRing& ring) const {
  ring.points.clear();
  if (n < 3) return false;
  const double shortest = frame_.shortest_step_px / frame_.radius_px;
  std::vector<DiscPoint> kept, step;
  kept.reserve(n + 8);
  // The shoelace area with y up, over every point before any is passed over: positive for a ring
  // that turns counter-clockwise, whose left is its inside. (A small island thinned to a few
  // points could turn either way.)
  double twice_area = 0;
  GeoPoint previous = points[0];
  DiscPoint previous_disc = projection_.Project(previous);
  const DiscPoint first_disc = previous_disc;
  DiscPoint last_kept = first_disc;
  kept.push_back(first_disc);
  for (std::size_t i = 1; i <= n; ++i) {
    const bool closing = i == n;
    const GeoPoint g = points[closing ? 0 : i];
    const DiscPoint p = closing ? first_disc : projection_.Project(g);
    step.clear();
    StepTo(previous, previous_disc, g, p, kMaxSplits,
           step);  // a ring stays whole: a jump is a chord
    for (const DiscPoint& q : step) {
      twice_area += previous_disc.x * q.y - q.x * previous_disc.y;
      previous_disc = q;
      if (std::fabs(q.x - last_kept.x) < shortest && std::fabs(q.y - last_kept.y) < shortest) {
        continue;
      }
      kept.push_back(q);
      last_kept = q;
    }
    previous = g;
    previous_disc = p;
  }
  // The first point may have come round again.
  if (kept.size() > 1 && std::fabs(kept.back().x - first_disc.x) < shortest &&
      std::fabs(kept.back().y - first_disc.y) < shortest) {
    kept.pop_back();
  }
  if (kept.size() < 3 || twice_area == 0) return false;
  ring.holds_antipode = twice_area < 0;
  if (frame_.simplify_px > 0) {
    double left = kept[0].x, right = left, bottom = kept[0].y, top = bottom;
    for (const DiscPoint& p : kept) {
      left = std::fmin(left, p.x);
      right = std::fmax(right, p.x);
      bottom = std::fmin(bottom, p.y);
      top = std::fmax(top, p.y);
    }
    const double pixel = 1 / frame_.radius_px;
    if (right - left < pixel && top - bottom < pixel) return false;
    std::vector<char> keep;
    kept.push_back(kept.front());  // the ring as a run that ends where it starts
    Simplify(kept, frame_.simplify_px / frame_.radius_px, keep);
    kept.pop_back();
    std::size_t n_kept = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (keep[i]) kept[n_kept++] = kept[i];
    }
    kept.resize(n_kept);
    if (kept.size() < 3) return false;
  }
  ring.points.reserve(kept.size());
  for (const DiscPoint& p : kept) ring.points.push_back(Pixel(p));
  return true;
}

void DiscPathMaker::Line(const GeoPoint* points, std::size_t n,
                         std::vector<std::vector<PixelPoint>>& pieces) const {
  if (n < 2) return;
  const double shortest = frame_.shortest_step_px / frame_.radius_px;
  std::vector<DiscPoint> disc, step;
  GeoPoint kept = points[0];
  DiscPoint kept_disc = projection_.Project(kept);
  disc.push_back(kept_disc);
  std::vector<char> keep;
  const auto flush = [&] {
    if (disc.size() >= 2) {
      if (frame_.simplify_px > 0) {
        Simplify(disc, frame_.simplify_px / frame_.radius_px, keep);
      } else {
        keep.assign(disc.size(), 1);
      }
      pieces.emplace_back();
      for (std::size_t i = 0; i < disc.size(); ++i) {
        if (keep[i]) pieces.back().push_back(Pixel(disc[i]));
      }
    }
    disc.clear();
  };
  for (std::size_t i = 1; i < n; ++i) {
    const DiscPoint p = projection_.Project(points[i]);
    if (i + 1 < n && std::fabs(p.x - kept_disc.x) < shortest &&
        std::fabs(p.y - kept_disc.y) < shortest) {
      continue;
    }
    step.clear();
    // Where the step jumps across the rim, the line goes on from the far side.
    const bool whole = StepTo(kept, kept_disc, points[i], p, kMaxSplits, step);
    if (whole) {
      disc.insert(disc.end(), step.begin(), step.end());
    } else {
      DiscPoint previous = kept_disc;
      for (const DiscPoint& q : step) {
        if (std::hypot(q.x - previous.x, q.y - previous.y) > kLongestStep) flush();
        disc.push_back(q);
        previous = q;
      }
    }
    kept = points[i];
    kept_disc = p;
  }
  flush();
}

}  // namespace brelix::map
