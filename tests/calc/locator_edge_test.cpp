// Locators of positions on the edges of the grid: the 180 degree meridian on either side of the
// date line, and the poles.
#include <gtest/gtest.h>

#include <string>

#include "model/calc/angles.h"
#include "model/calc/locator.h"

namespace brelix::calc {
namespace {

std::string LocatorOf(Real80 latitude_deg, Real80 longitude_deg) {
  const auto locator = LocatorOfPosition(latitude_deg * DegToRad, longitude_deg * DegToRad);
  return std::string(locator.begin(), locator.end());
}

TEST(LocatorEdges, TheGridsEdgesStayInsideTheGrid) {
  struct Case {
    Real80 latitude, longitude;  // degrees, north and west positive
    const char* locator;
  };
  const Case cases[] = {
      // A hair west of the date line (179.9999999999999 E), where the grid's offset lifts the
      // index one past the last column: the last column, not the first field across the line.
      {0, -(180 - 1e-13_r80), "RJ90XA"},
      {44.99_r80, -(180 - 1e-13_r80), "RN94XX"},
      {0, -180, "RJ90XA"},               // 180 E itself
      {0, 180, "AJ00AA"},                // 180 W: the first field begins there
      {0, 180 - 1e-13_r80, "AJ00AA"},    // a hair east of the date line (179.9999999999999 W)
      {0, -(180 - 1e-6_r80), "RJ90XA"},  // west of 180 E by more than the offset: the last field
      {90, 0, "JR09AX"},                 // the north pole: the last row of cells
      {-90, 0, "JA00AA"},                // the south pole: the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocatorOf(c.latitude, c.longitude), c.locator)
        << "at " << static_cast<double>(c.latitude) << ", " << static_cast<double>(c.longitude);
  }
}

}  // namespace
}  // namespace brelix::calc
