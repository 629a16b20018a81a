// `brelix profile` as its callers meet it: NTIA's example through --pfl, a synthetic ridge from
// tiles, the clearance figures, and the refusals with their status and nothing on the output.
#include "commands/profile/profile_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/terrain/fresnel_clearance.h"
#include "tests/commands/calc_io_support.h"
#include "tests/support/synthetic_tiles.h"
#include "tests/support/temp_dir.h"

namespace brelix::profile {
namespace {

using test_support::StringOutput;
using test_support::TempDir;

struct ProfileRun {
  int status;
  std::string out, err;
};

ProfileRun Profile(std::vector<std::string> words) {
  std::vector<std::string_view> arguments(words.begin(), words.end());
  StringOutput out, err;
  const int status = RunProfile(arguments, out, err);
  return {status, out.text, err.text};
}

const std::string kNtiaProfile = std::string(BRELIX_TEST_DATA) + "/itm/pfl.txt";

TEST(ProfileCommand, NtiasExampleThroughAProfileFile) {
  const ProfileRun run = Profile(
      {"--pfl", kNtiaProfile, "--height-a", "15", "--height-b", "3", "--freq", "3500", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NEAR(test_support::JsonNumber(run.out, "itm_loss_db"), 114.5, 0.05);
  EXPECT_NE(run.out.find("\"mode\":\"line of sight\""), std::string::npos) << run.out;
  EXPECT_NEAR(test_support::JsonNumber(run.out, "distance_km"), 3.635, 0.001);
}

TEST(ProfileCommand, TheTextFitsEightyColumns) {
  const ProfileRun run =
      Profile({"--pfl", kNtiaProfile, "--height-a", "15", "--height-b", "3", "--freq", "3500"});
  ASSERT_EQ(run.status, 0) << run.err;
  // All but the line that names the profile's file or the tiles' folder as given.
  for (const std::string& line : test_support::Lines(run.out)) {
    if (!line.starts_with("From ")) {
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
  EXPECT_NE(run.out.find("ITM loss    114.54 dB"), std::string::npos) << run.out;
}

// A 600 m ridge halfway along a 62 km path at 432 MHz with 10 m masts: beyond the horizon,
// the worst point on the ridge, the masts for 60% of F1 over it.
TEST(ProfileCommand, ARidgeFromTilesBlocksThePath) {
  TempDir dir;
  dir.Write("N45E010.hgt", test_support::SrtmTileBytes(1201, 45, 10, [](double, double lon) {
              return 150.0 + 600.0 * std::exp(-std::pow((lon - 10.5) / 0.06, 2));
            }));
  const ProfileRun run = Profile({"45.5,10.1", "45.5,10.9", "--dem", dir.path(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"line_of_sight\":false"), std::string::npos);
  EXPECT_NE(run.out.find("double horizon, diffraction dominant"), std::string::npos) << run.out;
  EXPECT_NEAR(test_support::JsonNumber(run.out, "worst_point_km"), 31.2, 0.3);
  EXPECT_LT(test_support::JsonNumber(run.out, "worst_clearance_f1"), -1.0);
  // The mast that clears 60% of F1 over the ridge's top at the middle: twice the top's height
  // over the ray plus the bulge, about 2 (600 + 76 + 0.6 F1) m.
  EXPECT_GT(test_support::JsonNumber(run.out, "mast_a_for_60_percent_f1_m"), 1300.0);
  // The TSV: a header and one line per point.
  const ProfileRun tsv = Profile({"45.5,10.1", "45.5,10.9", "--dem", dir.path(), "--tsv"});
  ASSERT_EQ(tsv.status, 0) << tsv.err;
  const auto lines = test_support::Lines(tsv.out);
  EXPECT_EQ(lines.front(), "distance_km\tground_m\tbulge_m\tline_of_sight_m\tf1_radius_m");
  EXPECT_EQ(lines.size(), 1 + test_support::JsonNumber(run.out, "points"));
}

TEST(ProfileCommand, ClearanceOfAFlatPath) {
  // 10 km of flat ground, 30 m masts, 1 GHz: F1 at the middle sqrt(0.3 * 2500) = 27.4 m, the
  // bulge 5000^2 / (2 k R) = 1.47 m.
  const std::vector<double> heights(101, 0.0);
  const Clearance c = ClearanceOf(heights, 100.0, 30.0, 30.0, 1000.0, 4.0 / 3.0);
  EXPECT_TRUE(c.line_of_sight);
  EXPECT_EQ(c.worst, 50u);
  EXPECT_NEAR(c.points[50].f1_radius_m, std::sqrt(0.299792458 * 2500.0), 1e-9);
  EXPECT_NEAR(c.points[50].bulge_m, 25e6 / (2.0 * 4.0 / 3.0 * EarthRadius_m()), 1e-9);
  EXPECT_NEAR(c.worst_f1, (30.0 - c.points[50].bulge_m) / c.points[50].f1_radius_m, 1e-9);
  // Already above 60%: the masts stay.
  EXPECT_DOUBLE_EQ(c.mast_a_for_60_m, 30.0);
  // 5 m masts fall short; the mast found gives exactly 60% at the worst point.
  const Clearance low = ClearanceOf(heights, 100.0, 5.0, 5.0, 1000.0, 4.0 / 3.0);
  const Clearance raised = ClearanceOf(heights, 100.0, low.mast_a_for_60_m, 5.0, 1000.0, 4.0 / 3.0);
  EXPECT_NEAR(raised.worst_f1, 0.6, 1e-9);
}

TEST(ProfileCommand, RefusalsSayWhyWithTheirStatusAndWriteNothing) {
  TempDir dir;
  dir.Write("short.pfl", "10, 100, 1, 2, 3");
  dir.Write("nan.pfl", "3, 100, 1, nan, 3, 4");
  dir.Write("absurd.pfl", "3, 1000, 1, 20000, 3, 4");
  dir.Write("near.pfl", "3, 100, 1, 2, 3, 4");
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"--pfl", dir.File("short.pfl")}, 1, "says 10 intervals (so 11 heights) but has 3"},
      {{"--pfl", dir.File("nan.pfl")}, 1, "not a number: \"nan\""},
      {{"--pfl", dir.File("absurd.pfl")}, 1, "a height of the profile (20000 m)"},
      {{"--pfl", dir.File("near.pfl")}, 1, "path of 0.3 km outside ITM's 1 to 2000 km"},
      {{"--pfl", dir.File("none.pfl")}, 1, "No such file or directory"},
      {{"--pfl", kNtiaProfile, "--freq", "15"}, 2, "a frequency of ITM's 20 to 20000 MHz"},
      {{"--pfl", kNtiaProfile, "--freq", "25000"}, 2, "a frequency of ITM's 20 to 20000 MHz"},
      {{"--pfl", kNtiaProfile, "--percentages", "50,50"}, 2, "three percentages"},
      {{"--pfl", kNtiaProfile, "--ground", "sand"}, 2, "the ground is average, poor"},
      {{"--pfl", kNtiaProfile, "--ground", "poor", "--permittivity", "4"}, 2, "exclude each other"},
      {{"--pfl", kNtiaProfile, "JN58", "JN59"}, 1, "but the stations are"},
      {{"JN58td"}, 2, "give the two stations A and B"},
      {{"45.5,10.1", "45.5,10.9", "--dem", dir.path()}, 1, "no tile for N45E010 (N45E010.hgt"},
  };
  for (const Case& c : cases) {
    const ProfileRun run = Profile(c.words);
    EXPECT_EQ(run.status, c.status) << c.words.back() << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.says;
  }
}

TEST(ProfileCommand, AMissingTileAsSeaIsSaid) {
  TempDir dir;
  const ProfileRun run =
      Profile({"45.5,10.1", "45.5,10.9", "--dem", dir.path(), "--missing-tiles", "sea"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("missing tiles taken as sea level: N45E010"), std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace brelix::profile
