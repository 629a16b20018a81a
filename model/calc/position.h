// A position on the Earth as every library outside the Menu's state passes it: degrees, 80-bit,
// north and east positive. The Menu holds its stations north and west positive (in radians, in
// menu::Menu::StationCoord), and its rows read and show west positive: MenuSense and
// OfMenuSense are the one conversion each way between the two, so that no caller flips a sign.
#pragma once

#include "base/real80/real80.h"

namespace brelix::calc {

struct Position {
  Real80 latitude_deg = 0;   // [-90, 90], north positive
  Real80 longitude_deg = 0;  // east positive
};

// A position as the Menu's rows take and give it: degrees, north and west positive.
struct MenuSensePosition {
  Real80 latitude_deg = 0;
  Real80 west_longitude_deg = 0;
};

// The two conversions; negating is exact, so a position that goes there and back is the same to
// the bit.
inline MenuSensePosition MenuSense(const Position& p) {
  return {p.latitude_deg, -p.longitude_deg};
}
inline Position OfMenuSense(const MenuSensePosition& p) {
  return {p.latitude_deg, -p.west_longitude_deg};
}

}  // namespace brelix::calc
