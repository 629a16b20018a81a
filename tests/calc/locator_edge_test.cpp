// Locators of positions on the edges of the grid: the 180 degree meridian reached from the east
// (as a destination point folded back to a hair east of 180 gives it) and the poles.
#include <gtest/gtest.h>

#include <string>

#include "calc/angles.h"
#include "calc/locator.h"

namespace brelix::calc {
namespace {

std::string LocatorOf(long double latitude_deg, long double longitude_deg) {
  const auto locator = LocatorOfPosition(latitude_deg * DegToRad, longitude_deg * DegToRad);
  return std::string(locator.begin(), locator.end());
}

TEST(LocatorEdges, TheGridsEdgesStayInsideTheGrid) {
  struct Case {
    long double latitude, longitude;  // degrees, north and west positive
    const char* locator;
  };
  const Case cases[] = {
      {0, -(180 - 1e-13L), "AJ00AA"},  // a hair east of 180 is the start of the first field
      {0, 180, "AJ00AA"},              // 180 W
      {0, -(180 - 1e-6L), "RJ90XA"},   // east of 180 by more than the offset: the last field
      {90, 0, "JR09AX"},               // the north pole: the last row of cells
      {-90, 0, "JA00AA"},              // the south pole: the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocatorOf(c.latitude, c.longitude), c.locator)
        << "at " << static_cast<double>(c.latitude) << ", " << static_cast<double>(c.longitude);
  }
}

}  // namespace
}  // namespace brelix::calc
