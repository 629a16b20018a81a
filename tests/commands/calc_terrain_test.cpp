// `brelix calc --dem`: the terrain model's loss, its mode and the worst F1 clearance added to
// each answer over tiles the test makes, the same figures as the model and the clearance give
// on their own, in every form and on the filter's worker threads; N/A where the model does not
// hold, a missing tile told and the line counted as refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/calc/calc_command.h"
#include "model/itm/point_to_point.h"
#include "model/terrain/fresnel_clearance.h"
#include "model/terrain/path_profile.h"
#include "tests/commands/calc_io_support.h"
#include "tests/support/synthetic_tiles.h"
#include "tests/support/temp_dir.h"

namespace brelix::commands {
namespace {

using test_support::JsonNumber;
using test_support::Lines;

struct CalcRun {
  int status = -1;
  std::string out, err;
};

CalcRun Calc(std::vector<std::string> args, const std::string& input = "") {
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringInput in(input);
  test_support::StringOutput out, err;
  CalcRun run;
  run.status = RunCalc(views, in, out, err);
  out.Flush();
  run.out = out.text;
  run.err = err.text;
  return run;
}

// A 600 m ridge running north to south through the middle of the tile.
double Ridge(double, double lon) {
  return 150.0 + 600.0 * std::exp(-std::pow((lon - 10.5) / 0.06, 2));
}

class CalcTerrain : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    dir_.Write("N45E010.hgt", test_support::SrtmTileBytes(1201, 45, 10, Ridge));
  }
  // What the model and the clearance say on their own for the path.
  static std::pair<itm::Prediction, double> Expected(const std::string& folder, double lat_a,
                                                     double lon_a, double lat_b, double lon_b,
                                                     double mast_a, double freq) {
    terrain::TileSet tiles(folder, false);
    auto sampled = terrain::SampleProfile(tiles, {lat_a, lon_a}, {lat_b, lon_b}, 0.0);
    const auto& p = std::get<terrain::SampledProfile>(sampled);
    itm::PathInputs inputs;
    inputs.height_a_m = mast_a;
    inputs.frequency_MHz = freq;
    const auto predicted =
        std::get<itm::Prediction>(itm::PredictPointToPoint({p.spacing_m, p.heights_m}, inputs));
    const terrain::Clearance c =
        terrain::ClearanceOf(p.heights_m, p.spacing_m, mast_a, 10.0, freq, 4.0 / 3.0);
    return {predicted, c.worst_f1};
  }
  test_support::TempDir dir_;
};

TEST_F(CalcTerrain, TheFiguresAreTheModelsInEveryForm) {
  const auto [itm, f1] = Expected(dir_.path(), 45.5, 10.1, 45.5, 10.9, 25.0, 432.0);
  const std::vector<std::string> pair = {"--dem", dir_.path(), "--height-a",
                                         "25",    "45.5,10.1", "45.5,10.9"};
  std::vector<std::string> json = pair;
  json.push_back("--json");
  const CalcRun j = Calc(json);
  ASSERT_EQ(j.status, 0) << j.err;
  EXPECT_NEAR(JsonNumber(j.out, "itm_loss_db"), itm.basic_loss_dB, 0.05);
  EXPECT_NEAR(JsonNumber(j.out, "f1_clearance"), f1, 0.01);
  EXPECT_NE(j.out.find("\"itm_mode\":\"" + itm::ModeText(itm.mode, itm.dominant) + "\""),
            std::string::npos)
      << j.out;
  EXPECT_EQ(itm.mode, itm::PathMode::double_horizon);           // over the ridge
  EXPECT_NE(j.out.find("\"los_loss_db\""), std::string::npos);  // the Menu's figures stand

  std::vector<std::string> tsv = pair;
  tsv.push_back("--tsv");
  const std::vector<std::string> rows = Lines(Calc(tsv).out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].ends_with("\tto_entity\titm_loss_db\titm_mode\tf1_clearance\titm_na"));
  EXPECT_NE(rows[1].find("\t" + itm::ModeText(itm.mode, itm.dominant) + "\t"), std::string::npos);

  const CalcRun people = Calc(pair);
  char loss[64];
  std::snprintf(loss, sizeof loss, "ITM loss over ground %.1f dB\n", itm.basic_loss_dB);
  EXPECT_NE(people.out.find(loss), std::string::npos) << people.out;
  EXPECT_NE(people.out.find("ITM mode............ double horizon"), std::string::npos);
  EXPECT_NE(people.out.find("Worst F1 clearance.. -"), std::string::npos);
  // Without --dem nothing is added.
  EXPECT_EQ(Calc({"45.5,10.1", "45.5,10.9", "--tsv"}).out.find("itm"), std::string::npos);
}

// Many lines, answered on the worker threads each with its own tiles: each the same as alone.
TEST_F(CalcTerrain, TheFiltersLinesAreEachTheirOwnAnswer) {
  std::string input;
  std::vector<std::string> alone;
  for (int i = 0; i < 40; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "45.%02d,10.%02d 45.%02d,10.%02d %d\n", 10 + i, 5 + i, 90 - i,
                  95 - 2 * i, 144 + 10 * i);
    input += std::string(line) + line + line + line;  // 160 lines: several batches
    std::string l(line);
    l.pop_back();
    const auto at = l.find(' '), at2 = l.rfind(' ');
    alone.push_back(Calc({"--dem", dir_.path(), "--json", "--freq", l.substr(at2 + 1),
                          l.substr(0, at), l.substr(at + 1, at2 - at - 1)})
                        .out);
  }
  const CalcRun run = Calc({"--dem", dir_.path(), "--json"}, input);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 160u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& one = alone[i / 4];
    EXPECT_EQ(JsonNumber(lines[i], "itm_loss_db"), JsonNumber(one, "itm_loss_db")) << i;
    EXPECT_EQ(JsonNumber(lines[i], "f1_clearance"), JsonNumber(one, "f1_clearance")) << i;
  }
}

TEST_F(CalcTerrain, WhereTheModelCannotAnswer) {
  // Outside 20 MHz to 20 GHz: N/A with the reason, the rest of the answer stands, status 0.
  for (const char* freq : {"10", "24000"}) {
    const CalcRun r =
        Calc({"--dem", dir_.path(), "--json", "--freq", freq, "45.5,10.1", "45.5,10.9"});
    EXPECT_EQ(r.status, 0) << freq << r.err;
    EXPECT_NE(r.out.find("\"itm_loss_db\":null,\"itm_mode\":null,\"f1_clearance\":null,\"itm_na\":"
                         "\"the terrain model holds from 20 MHz to 20 GHz\""),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(std::isnan(JsonNumber(r.out, "distance_km")));
  }
  // A tile missing: named on standard error, the Menu's answer stands, the status says it.
  const CalcRun missing = Calc({"--dem", dir_.path(), "--tsv"}, "45.5,10.5 46.5,10.5\n");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("line 1: no tile for N46E010"), std::string::npos) << missing.err;
  const std::vector<std::string> rows = Lines(missing.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[1].ends_with(
      "\t\t\t\tno tile for N46E010 (N46E010.hgt, .hgt.zip or a GeoTIFF) in " + dir_.path()))
      << rows[1];
  // A GeoTIFF tile is brelix profile's: the filter says so where only it would cover a point.
  dir_.Write("copernicus.tif", "II*");
  const CalcRun tiff = Calc({"--dem", dir_.path(), "45.5,10.5", "46.5,10.5"});
  EXPECT_EQ(tiff.status, 1);
  EXPECT_NE(tiff.err.find("copernicus.tif: brelix calc --dem reads SRTM tiles"), std::string::npos)
      << tiff.err;
  std::remove(dir_.File("copernicus.tif").c_str());
  // Taken as sea level when asked.
  EXPECT_EQ(Calc({"--dem", dir_.path(), "--missing-tiles", "sea", "45.5,10.5", "46.5,10.5"}).status,
            0);
  // A refused line keeps the columns.
  const std::vector<std::string> refused =
      Lines(Calc({"--dem", dir_.path(), "--tsv"}, "nowhere 45.5,10.5\n").out);
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(std::count(refused[1].begin(), refused[1].end(), '\t'),
            std::count(refused[0].begin(), refused[0].end(), '\t'));
}

TEST_F(CalcTerrain, UsageErrors) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--height-a", "20", "JO62", "JO63"},
           {"--missing-tiles", "sea", "JO62", "JO63"},
           {"--dem", dir_.path(), "--height-b", "0.1", "JO62", "JO63"},
           {"--dem", dir_.path(), "--missing-tiles", "land"},
           {"--dem", dir_.path(), "JO62", "--distance", "10", "--azimuth", "20"}}) {
    const CalcRun r = Calc(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace brelix::commands
