// `brelix calc` as a program sees it: its output forms, the filter line by line, the refused
// lines and the usage errors with their exit status, the figures against GeographicLib's.
#include "commands/calc_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "commands/geodesic_wgs84.h"
#include "commands/position_text.h"
#include "tests/commands/calc_io_support.h"

namespace brelix::commands {
namespace {

struct CalcRun {
  int status = -1;
  std::string out, err;
};

CalcRun Calc(std::vector<std::string> args, const std::string& input = "",
             const PlaceFinder& places = {}) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringInput in(input);
  test_support::StringOutput out, err;
  CalcRun run;
  run.status = RunCalc(views, in, out, err, places);
  out.Flush();  // what was not flushed would be lost: it fails the comparisons below
  run.out = out.text;
  run.err = err.text;
  return run;
}

using test_support::JsonNumber;
using test_support::Lines;

// The same pair given in the ways a command line may give it: one argument each, a position
// with blanks in one argument or spread over several, options between, "--" before a negative
// latitude, --city for either station.
TEST(CalcCommand, ThePositionsOfTheCommandLine) {
  const PlaceFinder places = [](std::string_view name,
                                std::string& error) -> std::optional<NamedPlace> {
    if (name == "Berlin") return NamedPlace{"Berlin, Germany", {52.52_r80, 13.4_r80}};
    error = "no place named '" + std::string(name) + "' in CITYDATA.TXT";
    return std::nullopt;
  };
  const std::string expected = Calc({"--tsv", "52.52,13.4", "51.5074,-0.1278"}).out;
  ASSERT_NE(expected.find("JO62QM\t51.5074\t-0.1278\tIO91WM"), std::string::npos) << expected;
  const std::vector<std::vector<std::string>> same = {
      {"--tsv", "52.52N 13.4E", "51.5074 N, 0.1278 W"},
      {"--tsv", "52.52N", "13.4E", "51.5074", "N,", "0.1278", "W"},
      {"52.52", "13.4", "--tsv", "51.5074N,0.1278W"},
      {"--tsv", "--city", "Berlin", "51.5074", "-0.1278"},
      {"--tsv", "--city=Berlin", "--", "51.5074", "-0.1278"},
      {"--tsv", "--", "52.52", "13.4", "51.5074", "-0.1278"},
  };
  for (const auto& arguments : same) {
    const CalcRun run = Calc(arguments, "", places);
    EXPECT_EQ(run.status, 0) << arguments[1] << ": " << run.err;
    EXPECT_EQ(run.out, expected) << arguments[1];
  }
  const CalcRun unknown = Calc({"--city", "Atlantis", "JO62QM"}, "", places);
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err,
            "brelix calc: line 1: field 1 (FROM) \"Atlantis\": no place named 'Atlantis' in "
            "CITYDATA.TXT\n");
  const CalcRun no_list = Calc({"--city", "Berlin", "JO62QM"});
  EXPECT_EQ(no_list.status, 1);
  const CalcRun three = Calc({"JO62QM", "IO91WM", "52.5N 13.4E"});
  EXPECT_EQ(three.status, 2);
  EXPECT_EQ(three.err, "brelix calc: more than two positions\nTry 'brelix calc --help'.\n");
}

TEST(CalcCommand, LocatorsOfTheLengthAsked) {
  const CalcRun json = Calc({"--json", "--locator-length", "10",
                             "52.5263888888889,13.3805555555556", "-33.8722,151.2083"});
  EXPECT_NE(json.out.find("\"locator\":\"JO62QM56QI\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"locator\":\"QF56OD40XQ\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"locator_a\":\"   JO62QM   \""), std::string::npos)
      << "the Menu's texts keep its six characters";
  const CalcRun people =
      Calc({"--locator-length=8", "52.5263888888889,13.3805555555556", "-33.8722,151.2083"});
  EXPECT_NE(people.out.find("Station A Maidenhead    JO62QM56\n"), std::string::npos) << people.out;
  const CalcRun line = Calc({"--locator-length", "8"}, "JO62QM56QI QF56OD40XQ\n");
  EXPECT_TRUE(line.out.starts_with("1: JO62QM56 QF56OD40 ")) << line.out;
  const CalcRun tsv = Calc({"--tsv", "--locator-length", "10", "JO62QM56QI", "QF56OD40XQ"});
  EXPECT_NE(tsv.out.find("\tJO62QM56QI\t"), std::string::npos) << tsv.out;
}

TEST(CalcCommand, OnePairForPeople) {
  const CalcRun run = Calc({"33:52:20S,151:12:30E", "33:07:00S,148:11:00E"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Station A Latitude..  33:52:20 S\n"
            "Station A Longitude. 151:12:30 E\n"
            "Station A Maidenhead    QF56OD\n"
            "Station B Latitude..  33:07:00 S\n"
            "Station B Longitude. 148:11:00 E\n"
            "Station B Maidenhead    QF46CV\n"
            "Distance StnA > StnB 292.88 km\n"
            "Azimuth  StnA > StnB 285:50:05\n"
            "Frequency for calc..  432.0 MHz\n"
            "Antenna gain at StnA  20.00 dBi\n"
            "Antenna gain at StnB  20.00 dBi\n"
            "Line of sight loss    134.5 dB\n"
            "Tropo scatter loss    218.9 dB\n"
            "RX signal for 1W TX  -148.9 dBm\n"
            "Azimuth  StnB > StnA 107:30:16\n"
            "Long path distance..  39747 km\n"
            "Long path azimuth... 105:50:05\n");
}

// The sphere's figures against GeographicLib's GeodSolve on the same sphere
// (GeodSolve -i -e 6372573.7412 0): the reverse azimuth is its azi2 + 180 and the long path
// the rest of the great circle.
TEST(CalcCommand, SphereFiguresAgreeWithGeodSolve) {
  const CalcRun run = Calc({"--json", "JO62QM", "IO91WM"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NEAR(JsonNumber(run.out, "distance_km"), 929.2672140030802, 1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "azimuth_deg"), 360 - 91.502120550989147, 1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "reverse_azimuth_deg"), 180 - 102.162340398453523, 1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "long_path_km"), 2 * M_PI * 6372.5737412 - 929.2672140030802,
              1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "long_path_azimuth_deg"), 180 - 91.502120550989147, 1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "los_loss_db"), 144.51448723296713, 1e-9);
}

TEST(CalcCommand, JsonLineHoldsEveryField) {
  const CalcRun run = Calc({"--json", "QF56OD", "QF46CV"});
  ASSERT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1u);
  const std::string& json = lines[0];
  EXPECT_TRUE(
      json.starts_with("{\"line\":1,\"from\":{\"lat\":-33.854166666666664,"
                       "\"lon\":151.20833333333334,\"locator\":\"QF56OD\"},"
                       "\"to\":{\"lat\":-33.104166666666664,"))
      << json;
  for (const char* name : {"distance_km", "azimuth_deg", "reverse_azimuth_deg", "long_path_km",
                           "long_path_azimuth_deg", "los_loss_db", "tropo_loss_db", "rx_dbm"}) {
    EXPECT_TRUE(std::isfinite(JsonNumber(json, name))) << name << " in " << json;
  }
  EXPECT_NE(json.find("\"menu\":{\"latitude_a\":\" 33:51:15 S \",\"longitude_a\":\"151:12:30 E \","
                      "\"locator_a\":\"   QF56OD   \","),
            std::string::npos)
      << json;
  EXPECT_TRUE(json.ends_with("\"rx_signal\":\"-148.7 dBm  \"}}")) << json;
}

TEST(CalcCommand, NullWhereTheMenuHasNoNumber) {
  // Beyond the troposcatter range: no troposcatter loss and no received signal.
  const CalcRun far = Calc({"--json", "JO62QM", "QF56OD"});
  EXPECT_NE(far.out.find("\"tropo_loss_db\":null,\"rx_dbm\":null"), std::string::npos) << far.out;
  // Coincident stations: a distance of 0 and the long path of a whole turn, no direction, no
  // loss (the model has none at 0 km); the Menu's texts keep its stars.
  const CalcRun same = Calc({"--json", "QF56OD", "qf56od"});
  EXPECT_EQ(same.status, 0);
  EXPECT_NE(same.out.find("\"distance_km\":0,\"azimuth_deg\":null,\"reverse_azimuth_deg\":null,"
                          "\"long_path_km\":40040.06169962629,\"long_path_azimuth_deg\":null,"
                          "\"los_loss_db\":null,\"tropo_loss_db\":null,\"rx_dbm\":null"),
            std::string::npos)
      << same.out;
  EXPECT_NE(same.out.find("\"distance\":\" ***** km   \""), std::string::npos) << same.out;
}

TEST(CalcCommand, CoincidentAndAntipodalStationsHaveADistanceAndNoHeading) {
  const double half_turn_km = M_PI * 6372.5737412;
  // Antipodal: half the circumference both ways, and the line-of-sight loss at that distance.
  const CalcRun json = Calc({"--json", "0,0", "0,180"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_NEAR(JsonNumber(json.out, "distance_km"), half_turn_km, 1e-9);
  EXPECT_NEAR(JsonNumber(json.out, "long_path_km"), half_turn_km, 1e-9);
  EXPECT_NEAR(JsonNumber(json.out, "los_loss_db"), 171.18096978367242, 1e-9);
  for (const char* name :
       {"\"azimuth_deg\":null", "\"reverse_azimuth_deg\":null", "\"long_path_azimuth_deg\":null",
        "\"tropo_loss_db\":null", "\"frequency\":\" *******    \""}) {
    EXPECT_NE(json.out.find(name), std::string::npos) << name << " in " << json.out;
  }
  // For people: the numbers in the Menu's forms where it shows stars, "none" for each heading.
  const CalcRun people = Calc({"0,0", "0,180"});
  for (const char* line :
       {"Distance StnA > StnB  20020 km\n", "Azimuth  StnA > StnB none\n",
        "Frequency for calc..  432.0 MHz\n", "Antenna gain at StnB  20.00 dBi\n",
        "Line of sight loss    171.2 dB\n", "Tropo scatter loss     N/A  dB\n",
        "Azimuth  StnB > StnA none\n", "Long path distance..  20020 km\n",
        "Long path azimuth... none\n", "No azimuth: the stations are antipodal\n"}) {
    EXPECT_NE(people.out.find(line), std::string::npos) << line << " in\n" << people.out;
  }
  const CalcRun filter = Calc({"--unit", "mi"}, "JO62QM jo62qm\n");
  EXPECT_EQ(filter.out,
            "1: JO62QM JO62QM 0.0000 miles  az none  back none  long 24880 miles none  los N/A  "
            "tropo N/A  rx N/A\n");
  const CalcRun tsv = Calc({"--tsv", "0,0", "0,0"});
  EXPECT_NE(tsv.out.find("\tJJ00AA\t0\t\t\t40040.06169962629\t\t\t\t\t\t\t\t\t\n"),
            std::string::npos)
      << tsv.out;
}

// Decimal positions reach what a typed one cannot: the poles themselves and 180 degrees.
TEST(CalcCommand, PolesAndTheDateLineInDecimalDegrees) {
  const CalcRun run = Calc({"--json"},
                           "90,0 0,0\n0,0 90,0\n90,0 -90,0\n0,180 0,-180\n"
                           "0,179.9999 0,-179.9999\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 5u);
  const double quarter_km = M_PI / 2 * 6372.5737412;
  EXPECT_NEAR(JsonNumber(lines[0], "distance_km"), quarter_km, 1e-6);
  EXPECT_EQ(JsonNumber(lines[0], "azimuth_deg"), 180);
  EXPECT_NE(lines[0].find("\"locator\":\"JR09AX\""), std::string::npos) << lines[0];
  EXPECT_EQ(JsonNumber(lines[1], "azimuth_deg"), 0);
  EXPECT_EQ(JsonNumber(lines[1], "reverse_azimuth_deg"), 180);
  // Antipodal, and one point named twice: a distance, no heading.
  EXPECT_NEAR(JsonNumber(lines[2], "distance_km"), M_PI * 6372.5737412, 1e-9);
  EXPECT_EQ(JsonNumber(lines[3], "distance_km"), 0);
  for (std::size_t i : {2u, 3u}) {
    EXPECT_NE(lines[i].find("\"azimuth_deg\":null"), std::string::npos) << lines[i];
  }
  EXPECT_NEAR(JsonNumber(lines[4], "distance_km"), 0.0002 * M_PI / 180 * 6372.5737412, 1e-9);
  EXPECT_NEAR(JsonNumber(lines[4], "azimuth_deg"), 90, 1e-6);
}

TEST(CalcCommand, FilterAnswersEveryLineInOrder) {
  const CalcRun run = Calc({"--tsv"},
                           "QF56OD QF46CV\n"
                           "# a comment\n"
                           "\n"
                           "  JO62QM\tIO91WM  1296 30 35.5\r\n"
                           "XX99 IO91WM\n"
                           "JO62QM IO91WM 1\n"
                           "JO62QM\n"
                           "JO62QM IO91WM 432 20 20 7\n"
                           "-33.8722,151.2083 33:07:00S,148:11:00E");
  EXPECT_EQ(run.status, 1);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 8u) << run.out;
  EXPECT_TRUE(lines[0].starts_with("line\tfrom_lat\tfrom_lon\tfrom_locator\t"));
  const std::vector<std::string> starts = {"1\t", "4\t", "5\t", "6\t", "7\t", "8\t", "9\t"};
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_TRUE(lines[i + 1].starts_with(starts[i])) << lines[i + 1];
    // 20 columns: the figures, the error, and the callsigns with their entities.
    EXPECT_EQ(std::count(lines[i + 1].begin(), lines[i + 1].end(), '\t'), 19) << lines[i + 1];
  }
  EXPECT_TRUE(lines[2].ends_with("\t")) << "a computed line has no error";
  EXPECT_NE(lines[3].find("field 1 (FROM) \"XX99\""), std::string::npos) << lines[3];
  const auto errors = Lines(run.err);
  ASSERT_EQ(errors.size(), 4u) << run.err;
  EXPECT_TRUE(errors[0].starts_with("brelix calc: line 5: field 1 (FROM) \"XX99\": not a locator"));
  EXPECT_TRUE(errors[1].starts_with("brelix calc: line 6: field 3 (FREQ_MHZ) \"1\": "));
  EXPECT_EQ(errors[2], "brelix calc: line 7: field 2 (TO): missing position");
  EXPECT_TRUE(errors[3].starts_with("brelix calc: line 8: more than five fields"));
}

TEST(CalcCommand, FieldsOfALineOverrideTheOptions) {
  const CalcRun line =
      Calc({"--json", "--freq", "144"}, "JO62QM IO91WM 1296 30 35.5\nJO62QM IO91WM\n");
  const auto lines = Lines(line.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"frequency\":\"  1296 MHz  \",\"gain_a\":\" 30.00 dBi  \","
                          "\"gain_b\":\" 35.50 dBi  \""),
            std::string::npos);
  EXPECT_NE(lines[1].find("\"frequency\":\" 144.0 MHz  \",\"gain_a\":\" 20.00 dBi  \""),
            std::string::npos);
}

TEST(CalcCommand, RefusedLinesInEachForm) {
  const std::string input = "QF56OD 91,0\n";
  const CalcRun json = Calc({"--json"}, input);
  EXPECT_EQ(json.status, 1);
  const std::string reason = "the latitude is past 90; " + std::string(AcceptedPositionForms());
  EXPECT_EQ(json.out, "{\"line\":1,\"error\":\"field 2 (TO) \\\"91,0\\\": " + reason + "\"}\n");
  const CalcRun people = Calc({}, input);
  EXPECT_EQ(people.out, "1: refused: field 2 (TO) \"91,0\": " + reason + "\n");
  EXPECT_EQ(people.err, "brelix calc: line 1: field 2 (TO) \"91,0\": " + reason + "\n");
  // Whatever bytes a line holds, the JSON stays one valid line.
  const CalcRun bytes = Calc({"--json"}, std::string("Q\"\\\x01\xff\tx\n", 8));
  EXPECT_EQ(bytes.out,
            "{\"line\":1,\"error\":\"field 1 (FROM) \\\"Q\\\"\\\\\\u0001\\u00ff\\\": not a "
            "locator (2, 4, 6, 8 or 10 characters: A-R, 0-9, A-X, 0-9, A-X in pairs)\"}\n");
}

// A number outside its row's limits is refused with the limits the Menu's commit tests.
TEST(CalcCommand, RefusedNumbersNameTheRowsLimits) {
  const CalcRun run = Calc({},
                           "JO62QM IO91WM 1.79\nJO62QM IO91WM 144 60.001\n"
                           "JO62QM IO91WM 144 20 5.99\nJO62QM IO91WM 100000\n");
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4U) << run.out;
  EXPECT_EQ(lines[0],
            "1: refused: field 3 (FREQ_MHZ) \"1.79\": not a frequency of 1.8 or more and below "
            "100000.1");
  EXPECT_EQ(lines[1],
            "2: refused: field 4 (GAIN_A_DBI) \"60.001\": not a gain above 5.99 and below 60.001");
  EXPECT_EQ(lines[2],
            "3: refused: field 5 (GAIN_B_DBI) \"5.99\": not a gain above 5.99 and below 60.001");
  EXPECT_EQ(lines[3].substr(0, 3), "4: ");
  EXPECT_EQ(lines[3].find("refused"), std::string::npos) << lines[3];
}

// From 1.8 MHz up to the Menu's lowest frequency: the path as always, the losses N/A (null, and
// empty "menu" texts), and the reason told once however many lines are below it.
TEST(CalcCommand, FrequenciesBelowTheMenusGiveThePathWithoutLosses) {
  const std::string reason =
      "brelix calc: below 30 MHz the Menu's path-loss models do not hold: the losses are N/A\n";
  const CalcRun above = Calc({"--json", "JO62QM", "IO91WM", "--freq", "144"});
  for (const char* freq : {"1.8", "14.074", "29.99"}) {
    SCOPED_TRACE(freq);
    const CalcRun json = Calc({"--json", "JO62QM", "IO91WM", "--freq", freq});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.err, reason);
    for (const char* part :
         {"\"los_loss_db\":null,\"tropo_loss_db\":null,\"rx_dbm\":null", "\"frequency\":\"\"",
          "\"los_loss\":\"\",\"tropo_loss\":\"\",\"rx_signal\":\"\""}) {
      EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
    }
    // The path is the one a frequency of the Menu's gives.
    const auto path = [](const std::string& out) {
      return out.substr(0, out.find(",\"los_loss_db\""));
    };
    EXPECT_EQ(path(json.out), path(above.out));
    const CalcRun people = Calc({"JO62QM", "IO91WM", "--freq", freq});
    EXPECT_NE(people.out.find("Line of sight loss     N/A\n"), std::string::npos) << people.out;
    EXPECT_NE(people.out.find("RX signal for 1W TX    N/A\n"), std::string::npos) << people.out;
  }
  const CalcRun filter = Calc({"--tsv"}, "JO62QM IO91WM 14\nJO62QM IO91WM 144\nJO62QM IO91WM 7\n");
  EXPECT_EQ(filter.status, 0);
  EXPECT_EQ(filter.err, reason);
  const std::vector<std::string> rows = Lines(filter.out);
  ASSERT_EQ(rows.size(), 4U);
  // Columns 13 to 15: the three losses, empty below the Menu's frequencies.
  const auto losses = [](const std::string& row) {
    std::vector<std::string> columns(1);
    for (char c : row) {
      if (c == '\t') {
        columns.emplace_back();
      } else {
        columns.back().push_back(c);
      }
    }
    return columns[12] + "|" + columns[13] + "|" + columns[14];
  };
  EXPECT_EQ(losses(rows[1]), "||");
  EXPECT_NE(losses(rows[2]), "||");
  EXPECT_EQ(losses(rows[3]), "||");
  EXPECT_EQ(Calc({"JO62QM", "IO91WM", "--freq", "144"}).err, "");
}

TEST(CalcCommand, OnePairRefusedExitsWithOne) {
  const CalcRun run = Calc({"QF56OD", "ZZ00"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 1: field 2 (TO) \"ZZ00\""), std::string::npos) << run.err;
}

TEST(CalcCommand, Destination) {
  // 500 km due north of the Menu's default station A (its worked example), in nautical miles.
  const CalcRun north =
      Calc({"33:52:20S,151:12:30E", "--distance", "269.9804", "--azimuth", "0", "--unit", "nmi"});
  EXPECT_EQ(north.status, 0) << north.err;
  EXPECT_NE(north.out.find("Station B Latitude..  29:22:36 S\n"), std::string::npos) << north.out;
  EXPECT_NE(north.out.find("Distance StnA > StnB 269.98 nt.ml\n"), std::string::npos);
  const CalcRun dms =
      Calc({"--json", "0:00:00N,179:00:00E", "--distance=222.44478722", "--azimuth=90:00:00"});
  EXPECT_NE(dms.out.find("\"longitude_b\":\"179:00:00 W \""), std::string::npos) << dms.out;
  const CalcRun far = Calc({"QF56OD", "--distance", "20021", "--azimuth", "10"});
  EXPECT_EQ(far.status, 1);
  EXPECT_NE(far.err.find("--distance: out of the range"), std::string::npos) << far.err;
  EXPECT_EQ(Calc({"QF56OD", "--distance", "12440", "--azimuth", "10", "--unit", "mi"}).status, 1);
}

TEST(CalcCommand, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--tsv", "--json"},
      {"--freq", "1.79"},
      {"--freq", "100000.1"},
      {"--freq"},
      {"--gain-a", "60.001"},
      {"--gain-b", "x"},
      {"--unit", "ft"},
      {"--ellipsoid", "moon"},
      {"--json=1"},
      {"QF56OD"},
      {"QF56OD", "QF46CV", "QF"},
      {"QF56OD", "--distance", "10"},
      {"QF56OD", "--azimuth", "10"},
      {"QF56OD", "QF46CV", "--distance", "10", "--azimuth", "10"},
      {"QF56OD", "--distance", "ten", "--azimuth", "10"},
      {"QF56OD", "--distance", "10", "--azimuth", "360"},
      {"QF56OD", "--distance", "10", "--azimuth", "-1"},
      {"QF56OD", "--distance", "10", "--azimuth", "10:60"},
  };
  for (const auto& args : cases) {
    const CalcRun run = Calc(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_TRUE(run.err.starts_with("brelix calc: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with("Try 'brelix calc --help'.\n")) << run.err;
  }
}

TEST(CalcCommand, Help) {
  const CalcRun run = Calc({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: brelix calc FROM TO [options]")) << run.out;
  for (const char* option : {"--freq", "--gain-a", "--gain-b", "--unit", "--distance", "--azimuth",
                             "--tsv", "--json", "--ellipsoid"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

// An input that hands over one line at a time and, before each, checks that the answers to
// all the lines before it have been written: what a program at the other end of a pipe needs.
class OneLineAtATime final : public LineInput {
 public:
  OneLineAtATime(std::vector<std::string> lines, const test_support::StringOutput& out)
      : lines_(std::move(lines)), out_(out) {}
  bool ReadLine(std::string& line) override {
    if (Lines(out_.text).size() != next_) ++answers_missing;
    if (next_ == lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }
  bool LineWaiting() override { return false; }  // each line is still to come
  int answers_missing = 0;

 private:
  std::vector<std::string> lines_;
  const test_support::StringOutput& out_;
  std::size_t next_ = 0;
};

TEST(CalcCommand, FilterWritesEachAnswerBeforeReadingOn) {
  test_support::StringOutput out, err;
  OneLineAtATime input({"QF56OD QF46CV", "JO62QM IO91WM", "XX QF", "AA00AA RR99XX"}, out);
  const std::vector<std::string_view> args = {"--json"};
  EXPECT_EQ(RunCalc(args, input, out, err), 1);
  EXPECT_EQ(input.answers_missing, 0);
  EXPECT_EQ(Lines(out.text).size(), 4u);
}

// A long input is answered on several threads: the answers still come in the order of the
// lines, each the same as for its line alone. Fixed pseudo-random pairs, some refused.
TEST(CalcCommand, LongInputAnsweredInOrder) {
  std::uint32_t x = 14;
  auto next = [&x](int n) {
    x = x * 1103515245u + 12345u;
    return static_cast<int>((x >> 8) % static_cast<std::uint32_t>(n));
  };
  auto locator = [&] {
    return std::string{static_cast<char>('A' + next(18)), static_cast<char>('A' + next(18)),
                       static_cast<char>('0' + next(10)), static_cast<char>('0' + next(10))};
  };
  std::vector<std::string> lines;
  std::string input;
  for (int i = 0; i < 3000; ++i) {
    std::string line = locator() + " " + (i % 97 == 5 ? std::string("ZZ") : locator());
    if (i % 11 == 0) line += " 1296 30";
    input += line + "\n";
    lines.push_back(line);
  }
  const CalcRun all = Calc({"--json"}, input);
  EXPECT_EQ(all.status, 1);
  const auto answers = Lines(all.out);
  ASSERT_EQ(answers.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string prefix = "{\"line\":" + std::to_string(i + 1) + ",";
    ASSERT_TRUE(answers[i].starts_with(prefix)) << answers[i];
    const CalcRun alone = Calc({"--json"}, lines[i] + "\n");
    EXPECT_EQ(answers[i].substr(prefix.size()), Lines(alone.out).at(0).substr(10)) << lines[i];
  }
  EXPECT_EQ(Lines(all.err).size(), 31u);  // the refused lines, each named once
}

// WGS84 against figures of GeographicLib's GeodSolve for the same pair.
TEST(CalcCommand, Wgs84Geodesic) {
  if (!Wgs84Available()) GTEST_SKIP() << "this build has no GeographicLib (libgeographiclib-dev)";
  const CalcRun run = Calc({"--json", "--ellipsoid", "wgs84", "JO62QM", "IO91WM"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NEAR(JsonNumber(run.out, "distance_km"), 931.9846923969889, 1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "azimuth_deg"), 360 - 91.484840656268716, 1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "reverse_azimuth_deg"), 180 - 102.145108543928814, 1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "long_path_azimuth_deg"), 180 - 91.484840656268716, 1e-9);
  // The rest of a turn: about 40,000 km less the short path.
  EXPECT_NEAR(JsonNumber(run.out, "long_path_km"), 40000 - 931.98, 100);
  // The menu texts stay the Menu's sphere.
  EXPECT_NE(run.out.find("\"distance\":\"929.27 km   \""), std::string::npos) << run.out;
  // A destination placed on WGS84 (GeodSolve: 32.542189659774422 S 146.077364066297974 E).
  const CalcRun to = Calc({"--json", "--ellipsoid=wgs84", "-33.854166666666664,151.20833333333334",
                           "--distance", "500", "--azimuth", "285.5"});
  ASSERT_EQ(to.status, 0) << to.err;
  const std::size_t at = to.out.find("\"to\":");
  EXPECT_NEAR(JsonNumber(to.out.substr(at), "lat"), -32.542189659774422, 1e-9);
  EXPECT_NEAR(JsonNumber(to.out.substr(at), "lon"), 146.077364066297974, 1e-9);
  EXPECT_NEAR(JsonNumber(to.out, "distance_km"), 500, 1e-6);
}

// The numbers of every heading (JSON, TSV, on the sphere and on WGS84) lie in [0, 360), folded
// after they are rounded, where the Menu's arithmetic gives a whole turn (or a hair less) for a
// direction a hair west of north; so do the texts of the headings the Menu does not show (B to
// A, the long path, the geodesic's). The Menu's own azimuth text stays as the Menu shows it,
// 360:00:00 included, in the people's block and in the filter's line alike.
TEST(CalcCommand, HeadingNumbersStayBelowAWholeTurn) {
  struct Case {
    std::vector<std::string> options;
    std::string line;
    std::string text;  // the answer's azimuths as the filter writes them
    double azimuth_deg, reverse_deg, long_path_deg;
  };
  const std::vector<std::string> sphere, wgs84 = {"--ellipsoid", "wgs84"};
  const Case cases[] = {
      // B to A due north by a hair: the arithmetic gives 360.
      {sphere, "-88,-0.000001 -89,0", "az 180:00:00  back 0:00:00  long 39929 km 0:00:00", 180, 0,
       0},
      // 359.9998 and 359.9999: the numbers stay, the long path's text rounds to the next turn.
      {sphere, "-88,-0.0001 -89,0", "az 180:00:00  back 359:59:59  long 39929 km 0:00:00",
       179.99990003897562, 359.9998000532822, 359.9999000389756},
      // A to B a hair west of north: the Menu's own text is 360:00:00 and stays; the number the
      // arithmetic gives is 360 itself, written as 0.
      {sphere, "-89,0 -88,-0.000001", "az 360:00:00  back 180:00:00  long 39929 km 180:00:00", 0,
       180, 180},
      {sphere, "0,0 10,-0.0000000000000001",
       "az 360:00:00  back 180:00:00  long 38928 km 180:00:00", 0, 180, 180},
      {sphere, "10,20 90,0", "az 360:00:00", 0, 159.9994406575907, 180},
      // On WGS84 every heading is the geodesic's, none the Menu's: a hair under 360 stays in the
      // number and is 0:00:00 in the text.
      {wgs84, "0,0 1,-0.0000001", "az 0:00:00  back 180:00:00  long 39897 km 180:00:00",
       359.9999942323948, 179.99999423152207, 179.99999423239476},
      {wgs84, "0,0 10,-0.0000000000001", "az 0:00:00  back 180:00:00  long 38902 km 180:00:00",
       359.99999999999943, 179.99999999999943, 179.99999999999943},
  };
  for (const Case& c : cases) {
    if (c.options == wgs84 && !Wgs84Available()) continue;
    const CalcRun text = Calc(c.options, c.line + "\n");
    EXPECT_NE(text.out.find(c.text), std::string::npos) << c.line << ": " << text.out;
    std::vector<std::string> json_options = c.options, tsv_options = c.options;
    json_options.push_back("--json");
    tsv_options.push_back("--tsv");
    const CalcRun json = Calc(json_options, c.line + "\n");
    const std::vector<std::string> tsv = Lines(Calc(tsv_options, c.line + "\n").out);
    ASSERT_EQ(tsv.size(), 2u) << c.line;
    std::vector<std::string> columns;
    std::istringstream fields(tsv[1]);
    for (std::string field; std::getline(fields, field, '\t');) columns.push_back(field);
    ASSERT_GE(columns.size(), 12u) << tsv[1];
    const std::pair<const char*, double> headings[] = {{"azimuth_deg", c.azimuth_deg},
                                                       {"reverse_azimuth_deg", c.reverse_deg},
                                                       {"long_path_azimuth_deg", c.long_path_deg}};
    const std::size_t tsv_column[] = {8, 9, 11};
    for (std::size_t i = 0; i < 3; ++i) {
      const auto& [name, expected] = headings[i];
      const double written = JsonNumber(json.out, name);
      EXPECT_NEAR(written, expected, 1e-9) << name << " of " << c.line;
      EXPECT_GE(written, 0) << name << " of " << c.line;
      EXPECT_LT(written, 360) << name << " of " << c.line;
      EXPECT_EQ(std::stod(columns[tsv_column[i]]), written) << name << " of " << c.line;
    }
  }
  // The people's block: the Menu's rows keep 360:00:00, the geodesic's azimuth is 0:00:00.
  const CalcRun menu = Calc({"-89,0", "-88,-0.000001"});
  EXPECT_NE(menu.out.find("Azimuth  StnA > StnB 360:00:00\n"), std::string::npos) << menu.out;
  const CalcRun json = Calc({"--json", "-89,0", "-88,-0.000001"});
  EXPECT_NE(json.out.find("\"azimuth\":\"360:00:00   \""), std::string::npos) << json.out;
  if (Wgs84Available()) {
    const CalcRun geodesic = Calc({"--ellipsoid", "wgs84", "0,0", "1,-0.0000001"});
    EXPECT_NE(geodesic.out.find("Azimuth  StnA > StnB 360:00:00\nFrequency"), std::string::npos)
        << geodesic.out;
    EXPECT_NE(geodesic.out.find("On WGS84 (geodesic):\nDistance StnA > StnB 110.57 km\n"
                                "Azimuth  StnA > StnB   0:00:00\n"),
              std::string::npos)
        << geodesic.out;
  }
}

// An output that refuses every write with `error` (ENOSPC as a full disk, EPIPE as a pipe whose
// reader has gone), and counts what it was asked to take.
class RefusingOutput final : public TextOutput {
 public:
  explicit RefusingOutput(int error) : error_(error) {}
  void Write(std::string_view text) override { refused_ = refused_ || !text.empty(); }
  void Flush() override {}
  int Error() const override { return refused_ ? error_ : 0; }

 private:
  int error_;
  bool refused_ = false;
};

// An input without end that gives a line at a time (each read waits for the next, as from a
// program that writes slowly), or one whose first read fails with `error`; counts the lines
// taken.
class EndlessInput final : public LineInput {
 public:
  explicit EndlessInput(int error = 0) : error_(error) {}
  bool ReadLine(std::string& line) override {
    if (error_ != 0) return false;
    line = "JO62QM IO91WM";
    ++lines_read;
    return true;
  }
  bool LineWaiting() override { return false; }
  int Error() const override { return error_; }
  std::size_t lines_read = 0;

 private:
  int error_;
};

// A write that fails ends the command at once: a full disk (or any other refusal) with one line
// that says why and status 1, a closed pipe quietly with the status of a writer that SIGPIPE
// ended (141), whichever form; the filter reads no line after the one whose answer failed.
// An input that cannot be read is told with status 1.
TEST(CalcCommand, FailedWritesAndReadsEndTheCommandAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    int output_error;  // 0: the output takes everything
    int input_error;   // 0: the input never ends
    int status;
    std::string err;
  };
  const std::string full = "brelix calc: write error: No space left on device\n";
  const Case cases[] = {
      {{}, ENOSPC, 0, 1, full},
      {{"--tsv"}, ENOSPC, 0, 1, full},
      {{"JO62QM", "IO91WM"}, ENOSPC, 0, 1, full},
      {{"--json", "JO62QM", "--distance", "100", "--azimuth", "10"}, ENOSPC, 0, 1, full},
      {{"--help"}, ENOSPC, 0, 1, full},
      {{"--json"}, EBADF, 0, 1, "brelix calc: write error: Bad file descriptor\n"},
      {{}, EPIPE, 0, 141, ""},
      {{"--tsv"}, EPIPE, 0, 141, ""},
      {{"JO62QM", "IO91WM"}, EPIPE, 0, 141, ""},
      {{}, 0, EISDIR, 1, "brelix calc: cannot read standard input: Is a directory\n"},
      {{"--json"}, 0, EBADF, 1, "brelix calc: cannot read standard input: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string_view> views(c.args.begin(), c.args.end());
    EndlessInput in(c.input_error);
    test_support::StringOutput err;
    int status = 0;
    std::string said;
    if (c.output_error != 0) {
      RefusingOutput out(c.output_error);
      status = RunCalc(views, in, out, err);
    } else {
      test_support::StringOutput out;
      status = RunCalc(views, in, out, err);
      EXPECT_EQ(out.text, "") << c.err;
    }
    err.Flush();
    EXPECT_EQ(status, c.status) << c.err;
    EXPECT_EQ(err.text, c.err);
    EXPECT_LE(in.lines_read, 1u) << "the filter read on after its output had failed";
  }
}

// --help offers WGS84 where the build has it, and only there; the other options stay.
TEST(CalcCommand, TheHelpOffersWgs84OnlyWhereTheBuildHasIt) {
  const CalcRun run = Calc({"--help"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("wgs84") != std::string::npos, Wgs84Available()) << run.out;
  EXPECT_EQ(run.out.find("--ellipsoid") != std::string::npos, Wgs84Available()) << run.out;
  for (const char* option : {"--json", "--tsv", "--help", "--unit"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST(CalcCommand, Wgs84UnavailableIsAUsageError) {
  if (Wgs84Available()) GTEST_SKIP() << "this build has GeographicLib";
  const CalcRun run = Calc({"--ellipsoid", "wgs84", "JO62QM", "IO91WM"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("not available"), std::string::npos);
}

}  // namespace
}  // namespace brelix::commands
