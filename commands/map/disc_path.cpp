// The steps of a line are halved along their great circles until each is short on the disc;
// near the antipode the halves run round by the rim. Which side of a ring is its region is not
// read from the way its image turns: a thin ring of a few points can turn the other way once its
// steps are great circles, and when it then seemed to hold the antipode its fill covered the
// whole disc. It is counted on the sphere instead: the region holds the antipode when the arc
// from there to a point outside the region crosses the ring an odd number of times.
#include "commands/map/disc_path.h"

#include <cmath>

namespace brelix::map {
namespace {

// A step longer than this (in disc radii) is followed along its great circle, at most kMaxSplits
// times in half; one still longer there jumps across the rim.
constexpr double kLongestStep = 0.02;
constexpr int kMaxSplits = 12;

double Dot(const CentredVector& a, const CentredVector& b) {
  return a.up * b.up + a.east * b.east + a.north * b.north;
}

CentredVector Cross(const CentredVector& a, const CentredVector& b) {
  return {a.east * b.north - a.north * b.east, a.north * b.up - a.up * b.north,
          a.up * b.east - a.east * b.up};
}

// a * s + b * t
CentredVector Sum(const CentredVector& a, double s, const CentredVector& b, double t) {
  return {a.up * s + b.up * t, a.east * s + b.east * t, a.north * s + b.north * t};
}

constexpr CentredVector kAntipode{-1, 0, 0};

// Whether the arc from the antipode to `outside` (whose plane has the normal `arc_normal`,
// antipode x outside) crosses the ring's step from u to v. A point on the arc's plane counts as
// on its positive side, for both steps that meet there, so that it is counted once or not at all.
bool ArcCrossesStep(const CentredVector& outside, const CentredVector& arc_normal,
                    const CentredVector& u, const CentredVector& v) {
  const double u_side = Dot(arc_normal, u), v_side = Dot(arc_normal, v);
  if ((u_side >= 0) == (v_side >= 0)) return false;
  const CentredVector step_normal = Cross(u, v);
  const double a_side = Dot(step_normal, kAntipode), o_side = Dot(step_normal, outside);
  if ((a_side >= 0) == (o_side >= 0)) return false;
  // Each meets the other's great circle once: at the same point, or at two opposite ones.
  const CentredVector on_step = Sum(u, std::fabs(v_side), v, std::fabs(u_side));
  const CentredVector on_arc = Sum(kAntipode, std::fabs(o_side), outside, std::fabs(a_side));
  return Dot(on_step, on_arc) > 0;
}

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
                           bool by_rim, std::vector<DiscPoint>& out) const {
  const double dx = pb.x - pa.x, dy = pb.y - pa.y;
  if (dx * dx + dy * dy <= kLongestStep * kLongestStep) {
    out.push_back(pb);
    return true;
  }
  if (splits_left == 0) {
    // So short a step is stretched this far only beside the antipode, where its image sweeps
    // round by the rim, less than half way and so the shorter way from a to b.
    if (by_rim) {
      const double turn = std::atan2(pa.x * pb.y - pa.y * pb.x, pa.x * pb.x + pa.y * pb.y);
      const double from = std::atan2(pa.y, pa.x);
      const double ra = std::hypot(pa.x, pa.y), rb = std::hypot(pb.x, pb.y);
      const int pieces = static_cast<int>(std::ceil(std::fabs(turn) / kLongestStep));
      for (int k = 1; k < pieces; ++k) {
        const double f = double(k) / pieces, r = ra + (rb - ra) * f;
        out.push_back({r * std::cos(from + turn * f), r * std::sin(from + turn * f)});
      }
    }
    out.push_back(pb);
    return false;
  }
  const GeoPoint m = GreatCircleMidpoint(a, b);
  const DiscPoint pm = projection_.Project(m);
  const bool first = StepTo(a, pa, m, pm, splits_left - 1, by_rim, out);
  const bool second = StepTo(m, pm, b, pb, splits_left - 1, by_rim, out);
  return first && second;
}

bool DiscPathMaker::Ring(const GeoPoint* points, std::size_t n, const OutsidePoints& outside,
                         DiscRing& ring) const {
  ring.points.clear();
  if (n < 3) return false;
  const double shortest = frame_.shortest_step_px / frame_.radius_px;
  const CentredVector first_outside = projection_.Vector(outside.first);
  const CentredVector second_outside = projection_.Vector(outside.second);
  const CentredVector out =
      std::fabs(first_outside.up) <= std::fabs(second_outside.up) ? first_outside : second_outside;
  const CentredVector arc_normal = Cross(kAntipode, out);
  bool holds_antipode = false;
  std::vector<DiscPoint> kept, step;
  kept.reserve(n + 8);
  GeoPoint previous = points[0];
  const CentredVector first_vector = projection_.Vector(previous);
  CentredVector previous_vector = first_vector;
  DiscPoint previous_disc = projection_.Project(first_vector);
  const DiscPoint first_disc = previous_disc;
  DiscPoint last_kept = first_disc;
  kept.push_back(first_disc);
  for (std::size_t i = 1; i <= n; ++i) {
    const bool closing = i == n;
    const GeoPoint g = points[closing ? 0 : i];
    const CentredVector v = closing ? first_vector : projection_.Vector(g);
    const DiscPoint p = closing ? first_disc : projection_.Project(v);
    if (ArcCrossesStep(out, arc_normal, previous_vector, v)) holds_antipode = !holds_antipode;
    step.clear();
    StepTo(previous, previous_disc, g, p, kMaxSplits, true, step);
    for (const DiscPoint& q : step) {
      if (std::fabs(q.x - last_kept.x) < shortest && std::fabs(q.y - last_kept.y) < shortest) {
        continue;
      }
      kept.push_back(q);
      last_kept = q;
    }
    previous = g;
    previous_vector = v;
    previous_disc = p;
  }
  // The first point may have come round again.
  if (kept.size() > 1 && std::fabs(kept.back().x - first_disc.x) < shortest &&
      std::fabs(kept.back().y - first_disc.y) < shortest) {
    kept.pop_back();
  }
  if (kept.size() < 3) return false;
  ring.holds_antipode = holds_antipode;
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
    const bool whole = StepTo(kept, kept_disc, points[i], p, kMaxSplits, false, step);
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
