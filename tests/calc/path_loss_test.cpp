// The path-loss model as plain numbers: the same losses from a km distance as from a central
// angle, what is computed where, and the texts of its results.
#include "model/calc/path_loss.h"

#include <gtest/gtest.h>

#include <string>

#include "model/calc/number_text.h"

namespace brelix::calc {
namespace {

TEST(PathLossModelTest, ComputedAndValidByDistance) {
  struct Case {
    double distance_km, gain_dBi;
    bool line_of_sight, line_of_sight_valid, scatter, received;
  };
  const Case cases[] = {
      {0, 20, false, false, false, false},    // no distance: nothing is computed
      {292.877, 20, true, true, true, true},  // the default Menu
      {49.99, 20, true, true, false, false},  // short of the scatter range
      {1200, 20, true, true, true, true},     // its far end
      {1200.01, 20, true, true, false, false},
      {50, 60, true, false, true, false},  // inside the Rayleigh distance: no received signal
  };
  for (const Case& c : cases) {
    const PathLossResult r = PathLossAtDistance_km(c.distance_km, 432, c.gain_dBi, c.gain_dBi);
    EXPECT_EQ(r.line_of_sight_dB.has_value(), c.line_of_sight) << c.distance_km;
    EXPECT_EQ(r.line_of_sight_valid, c.line_of_sight_valid) << c.distance_km;
    EXPECT_EQ(r.tropo_scatter_dB.has_value(), c.scatter) << c.distance_km;
    EXPECT_EQ(r.received_dBm.has_value(), c.received) << c.distance_km;
  }
  EXPECT_FALSE(PathLossAtDistance_km(100, 0, 20, 20).line_of_sight_dB);  // nor without frequency
}

TEST(PathLossModelTest, CentralAngleGivesTheKmModel) {
  const Real80 angle_rad = 292.877_r80 / kEarthRadius_km;
  const PathLossAtAngle path =
      PathLossAtCentralAngle(angle_rad, DistanceUnit::kStatuteMiles, 432, 20, 20);
  EXPECT_EQ(path.distance_km, static_cast<double>(angle_rad * kEarthRadius_km));
  EXPECT_EQ(DistanceText(path.distance), "181.99");
  const PathLossResult km = PathLossAtDistance_km(path.distance_km, 432, 20, 20);
  EXPECT_EQ(path.loss.line_of_sight_dB, km.line_of_sight_dB);
  EXPECT_EQ(path.loss.tropo_scatter_dB, km.tropo_scatter_dB);
  EXPECT_EQ(path.loss.received_dBm, km.received_dBm);
  EXPECT_EQ(ResultText(km.line_of_sight_dB, km.line_of_sight_valid), " 134.5");
  EXPECT_EQ(ResultText(km.tropo_scatter_dB, true), " 218.9");
  EXPECT_EQ(ResultText(km.received_dBm, true), "-148.9");
  EXPECT_EQ(ResultText(km.line_of_sight_dB, false), kNotAvailableText);
  EXPECT_EQ(ResultText(std::nullopt, true), kNotAvailableText);
}

}  // namespace
}  // namespace brelix::calc
