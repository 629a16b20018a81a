// Labels go beside their markers where that is free, further out with a leader line where it is
// not, and are left out when nothing is free; none covers another label, a marker or what was
// blocked, and all stay on the disc.
#include "commands/map/label_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace brelix::map {
namespace {

constexpr double kMarker = 4;

Box MarkerAt(double x, double y) {
  return {x - kMarker, y - kMarker, x + kMarker, y + kMarker};
}

TEST(LabelPlacement, TheFirstFreePlaceBesideTheMarker) {
  LabelPlacer placer({500, 500, 400});
  placer.BlockMarker(MarkerAt(500, 500));
  const std::optional<PlacedLabel> right = placer.Place(500, 500, kMarker, 60, 12);
  ASSERT_TRUE(right.has_value());
  EXPECT_FALSE(right->leader);
  EXPECT_GT(right->box.left, 500 + kMarker);  // to the right first
  // The same place taken, the next label goes to the left.
  const std::optional<PlacedLabel> left = placer.Place(500, 500, kMarker, 60, 12);
  ASSERT_TRUE(left.has_value());
  EXPECT_LT(left->box.right, 500 - kMarker);
  EXPECT_FALSE(left->box.Overlaps(right->box));
}

TEST(LabelPlacement, NearTheRimTheLabelTurnsInward) {
  LabelPlacer placer({500, 500, 400});
  const std::optional<PlacedLabel> p = placer.Place(890, 500, kMarker, 60, 12);
  ASSERT_TRUE(p.has_value());
  EXPECT_LT(p->box.right, 890);
}

TEST(LabelPlacement, ACrowdGetsLeadersThenNothingAndNeverOverlaps) {
  LabelPlacer placer({500, 500, 400});
  std::vector<Box> markers;
  // Eight markers close together, as stations of one country on a world map.
  for (int i = 0; i < 8; ++i) {
    markers.push_back(MarkerAt(480 + 6 * i, 300 + 4 * (i % 3)));
    placer.BlockMarker(markers.back());
  }
  placer.Block({440, 330, 560, 360});  // the centre's label, say
  std::vector<PlacedLabel> placed;
  std::vector<Segment> leader_lines;
  int leaders = 0, left_out = 0;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 8; ++i) {
      const std::optional<PlacedLabel> p =
          placer.Place(480 + 6 * i, 300 + 4 * (i % 3), kMarker, 70, 14);
      if (!p) {
        ++left_out;
        continue;
      }
      leaders += p->leader ? 1 : 0;
      if (p->leader) leader_lines.push_back(LeaderTo(480 + 6 * i, 300 + 4 * (i % 3), p->box));
      placed.push_back(*p);
    }
  }
  EXPECT_GT(leaders, 0);
  EXPECT_GT(left_out, 0);
  const Circle disc{500, 500, 400};
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_TRUE(disc.Holds(placed[i].box)) << i;
    for (const Box& m : markers) EXPECT_FALSE(placed[i].box.Overlaps(m)) << i;
    EXPECT_FALSE(placed[i].box.Overlaps({440, 330, 560, 360})) << i;
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      EXPECT_FALSE(placed[i].box.Overlaps(placed[j].box)) << i << " and " << j;
    }
  }
  // No leader line crosses another label, nor the centre's: the labels are drawn over the
  // lines, and a line through a label would hide its letters.
  for (const Segment& line : leader_lines) {
    int crossed = 0;
    for (const PlacedLabel& p : placed) crossed += line.Crosses(p.box) ? 1 : 0;
    EXPECT_EQ(crossed, 0) << "a leader from " << line.x0 << "," << line.y0;
    EXPECT_FALSE(line.Crosses({440, 330, 560, 360}));
  }
}

// A segment crosses a box where any part of it lies inside: across, into, or within it; not
// beside it, nor ending at its side.
TEST(LabelPlacement, ASegmentCrossesABoxWhereAnyOfItIsInside) {
  const Box box{10, 10, 20, 20};
  const std::pair<Segment, bool> cases[] = {
      {{0, 15, 30, 15}, true},   // straight across
      {{0, 0, 30, 30}, true},    // across the corners' diagonal
      {{15, 0, 15, 12}, true},   // into it
      {{12, 12, 18, 18}, true},  // within it
      {{0, 0, 30, 0}, false},    // beside it
      {{0, 15, 10, 15}, false},  // ending at its side
      {{0, 25, 25, 0}, true},    // across a corner
      {{0, 18, 8, 30}, false},   // past a corner
  };
  for (const auto& [segment, crosses] : cases) {
    EXPECT_EQ(segment.Crosses(box), crosses)
        << segment.x0 << "," << segment.y0 << " to " << segment.x1 << "," << segment.y1;
  }
}

}  // namespace
}  // namespace brelix::map
