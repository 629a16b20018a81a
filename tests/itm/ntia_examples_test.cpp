// The model against NTIA's own published answers: the 3.5 GHz line-of-sight example and the
// point-to-point test set (time, location and situation, mdvar 12).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/itm/point_to_point.h"
#include "model/itm/profile_text.h"

namespace brelix::itm {
namespace {

// A file that cannot be opened gives an empty string, with no failure here; the size checks in the
// tests catch it.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(BRELIX_TEST_DATA) + "/itm/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Empty lines are dropped, so a blank line at the end of a file does not upset the pairing of rows
// with profiles by index.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// ADD_FAILURE records the parser's message and goes on; std::get then throws on the error
// alternative, which ends the test. ASSERT macros cannot be used in a function that returns a
// value.
ProfileData Parsed(const std::string& text) {
  auto parsed = ParseProfileText(text);
  if (auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *error;
  return std::get<ProfileData>(parsed);
}

// Works like Parsed: a refusal's reason is recorded before std::get throws.
Prediction Predicted(const ProfileData& data, const PathInputs& inputs) {
  auto result = PredictPointToPoint({data.spacing_m, data.heights_m}, inputs);
  if (auto* refusal = std::get_if<Refusal>(&result)) ADD_FAILURE() << refusal->reason;
  return std::get<Prediction>(result);
}

TEST(NtiaExamples, LineOfSightPathAt3500MHz) {
  const ProfileData data = Parsed(ReadFixture("pfl.txt"));
  ASSERT_EQ(data.heights_m.size(), 143u);
  PathInputs in;
  in.height_a_m = 15.0;
  in.height_b_m = 3.0;
  in.climate = Climate::continental_temperate;
  in.refractivity_N0 = 301.0;
  in.frequency_MHz = 3500.0;
  in.polarization = Polarization::vertical;
  in.permittivity = 15.0;
  in.conductivity_S_per_m = 0.005;
  in.variability = {VariabilityMode::accidental, false, false};
  const Prediction p = Predicted(data, in);
  // Each tolerance is half a unit in the last digit of the expected figure: 0.05 for 114.5 dB,
  // 0.0005 for 3.635 km.
  EXPECT_NEAR(p.basic_loss_dB, 114.5, 0.05);
  EXPECT_NEAR(p.free_space_loss_dB, 114.5, 0.05);
  EXPECT_NEAR(p.distance_m / 1e3, 3.635, 0.0005);
  EXPECT_NEAR(p.horizon_angle_rad[0] * 1e3, -1.949, 0.0005);
  EXPECT_NEAR(p.horizon_angle_rad[1] * 1e3, -0.856, 0.0005);
  // Both horizons lie beyond the whole path of 3635 m, which agrees with the line-of-sight mode
  // expected below.
  EXPECT_NEAR(p.horizon_distance_m[0], 14868.0, 0.5);
  EXPECT_NEAR(p.horizon_distance_m[1], 6494.0, 0.5);
  EXPECT_NEAR(p.effective_height_m[0], 15.0, 0.05);
  EXPECT_NEAR(p.effective_height_m[1], 3.0, 0.05);
  EXPECT_NEAR(p.surface_refractivity_Ns, 251.5, 0.05);
  EXPECT_NEAR(p.terrain_irregularity_m, 3.2, 0.05);
  EXPECT_NEAR(p.reference_attenuation_dB, 0.0, 0.05);
  EXPECT_EQ(p.mode, PathMode::line_of_sight);
  EXPECT_EQ(p.warnings, 0u);
}

// Each row of p2p.csv: h_tx, h_rx, epsilon, sigma, N_0, f, pol, climate, time, location,
// situation, mdvar, A__db; its profile the same row of pfls.csv.
TEST(NtiaExamples, EveryRowOfTheTestSetWithinFiveHundredthsOfADecibel) {
  const std::vector<std::string> rows = Lines(ReadFixture("p2p.csv"));
  const std::vector<std::string> profiles = Lines(ReadFixture("pfls.csv"));
  // The extra row is the heading line of p2p.csv, so the loop starts at 1 and row i takes profile
  // i - 1.
  ASSERT_EQ(rows.size(), profiles.size() + 1);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::vector<double> v;
    std::istringstream fields(rows[i]);
    // std::stod throws on a field that does not start with a number, but ignores what follows one,
    // such as a carriage return at the end of a row.
    for (std::string field; std::getline(fields, field, ',');) v.push_back(std::stod(field));
    ASSERT_EQ(v.size(), 13u) << rows[i];
    PathInputs in;
    in.height_a_m = v[0];
    in.height_b_m = v[1];
    in.permittivity = v[2];
    in.conductivity_S_per_m = v[3];
    in.refractivity_N0 = v[4];
    in.frequency_MHz = v[5];
    in.polarization = v[6] == 1.0 ? Polarization::vertical : Polarization::horizontal;
    in.climate = static_cast<Climate>(static_cast<int>(v[7]));
    in.percentages = {v[8], v[9], v[10]};
    const int mdvar = static_cast<int>(v[11]);
    // The ones digit is the mode, 10 sets the first flag and 20 the second: 12 gives mode 2, true,
    // false; 31 would give mode 1 with both true.
    in.variability = {static_cast<VariabilityMode>(mdvar % 10), (mdvar % 20) >= 10, mdvar >= 20};
    // Encoding the three parts again must give the number back, so a wrong split stops the test
    // before the model runs.
    ASSERT_EQ(MdvarOf(in.variability), mdvar);
    const Prediction p = Predicted(Parsed(profiles[i - 1]), in);
    EXPECT_NEAR(p.basic_loss_dB, v[12], 0.05)
        << "row " << i << ": " << rows[i] << " (" << ModeText(p.mode, p.dominant) << ")";
  }
}

}  // namespace
}  // namespace brelix::itm
