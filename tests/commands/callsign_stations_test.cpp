// Callsigns wherever a position is read: their form, the stations they give on a command line
// and on a filter's line, the labels and fields of the answers, and the texts that stay refused.
#include "commands/common/callsign_stations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/bearings/bearings_command.h"
#include "commands/calc/calc_command.h"
#include "commands/map/map_command.h"
#include "tests/commands/calc_io_support.h"
#include "tests/support/temp_dir.h"

namespace brelix::commands {
namespace {

// Checks that a callsign gives the same kind of station as a typed position, first at the level of
// its form and its resolving against the country file, then through the whole calc, bearings and
// map commands. Stations are appended from text first and resolved against the country data
// second, and the answers are compared as text. The tests share the country directory and file
// named here, and the calc runs go through one helper that feeds input and collects both output
// streams.
const std::string kCountryDir = std::string(BRELIX_SOURCE_DIR) + "/data/country";
// Built from kCountryDir, so it must stay below it: globals of one source file are initialised in
// the order they are written.
const std::string kCty = kCountryDir + "/cty.dat";

struct CommandRun {
  int status = -1;
  std::string out, err;
};

// Puts --cty in front of the caller's arguments, so each run uses the same country file. The
// insertion comes before the views are made, because it may move the strings they point to. The
// input matters when no stations are given, as in FilterLines.
CommandRun Calc(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), {"--cty", kCty});
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringInput in(input);
  test_support::StringOutput out, err;
  CommandRun run;
  run.status = RunCalc(views, in, out, err, {}, kCountryDir);
  run.out = out.text;
  run.err = err.text;
  return run;
}

TEST(CallsignStations, Forms) {
  struct Case {
    std::string_view text;
    CallsignForm form;
  };
  // The form looks at the text alone: JO62Q and GB100ZET are both loose here, though only the
  // second resolves to a station in the next test.
  const Case cases[] = {
      {"DL1ABC", CallsignForm::kItu},     {"w1aw", CallsignForm::kItu},
      {"3D2AG", CallsignForm::kItu},      {"KH6/W1AW", CallsignForm::kItu},
      {"W1AW/P", CallsignForm::kItu},     {"VK2ABC/MM", CallsignForm::kItu},
      {"A61AB", CallsignForm::kItu},      {"2E0ABC", CallsignForm::kItu},
      {"GB100ZET", CallsignForm::kLoose}, {"JO62Q", CallsignForm::kLoose},
      {"XX99", CallsignForm::kNone},      {"DL", CallsignForm::kNone},
      {"52.5,13.4", CallsignForm::kNone}, {"DL//W1AW", CallsignForm::kNone},
      {"", CallsignForm::kNone},          {"DL1-ABC", CallsignForm::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FormOfCallsign(c.text), c.form) << c.text;
}

// A text that reads as a position stays one; the rest is a callsign where it has the form.
TEST(CallsignStations, CommandLineStations) {
  struct Case {
    std::string text;
    std::string label;  // empty: a position, no call
    std::string error;  // the start of the refusal, when refused
  };
  const Case cases[] = {
      {"JO62QM", "", ""},
      {"W1AW", "W1AW (United States of America)", ""},
      {"call:JO62", "JO62 (Japan)", ""},
      {"GB100ZET", "GB100ZET (Scotland)", ""},  // a loose form, but an exact call of the file
      // exact calls of the file of no callsign's form, which read as no position either
      {"EF6", "EF6 (Spain)", ""},
      {"CE9/R7C", "CE9/R7C (Antarctica)", ""},
      {"ax2000/imd", "AX2000/IMD (Australia)", ""},
      {"9M9/CCL", "9M9/CCL (East Malaysia)", ""},
      {"TX9", "TX9 (Chesterfield Islands)", ""},
      {"GB22GD", "", ""},  // an exact call too, but a locator first
      {"EA9CI/6/P", "EA9CI/6/P (Balearic Islands)", ""},
      {"UA9ABC/1", "UA9ABC/1 (European Russia)", ""},
      {"4U1A", "4U1A (Austria)", ""},
      {"dl/w1aw/p", "DL/W1AW/P (Fed. Rep. of Germany)", ""},
      {"JO62Q", "", "not a locator"},  // a mistyped locator stays refused as a locator
      {"XX99", "", "not a locator"},
      {"W1AW/MM", "", "W1AW/MM: maritime mobile, in no entity"},
      {"W1AW/MM/P", "", "W1AW/MM/P: maritime mobile, in no entity"},
      {"EF7", "", "not a locator"},  // no exact call: refused as the locator it looks like
      {"Q1ABC", "",
       "not a locator (2, 4, 6, 8 or 10 characters: A-R, 0-9, A-X, 0-9, A-X in "
       "pairs); nor a callsign: Q1ABC: no entity of the country file"},
      {"call:XX", "", "XX: no entity of the country file has this prefix"},
  };
  for (const Case& c : cases) {
    std::vector<StationArgument> stations;
    AppendTypedStations({c.text}, stations);
    ASSERT_EQ(stations.size(), 1u) << c.text;
    CountryData countries(CountryFileChoice{kCty, kCountryDir});
    ResolveCallsigns(stations, countries);
    const StationArgument& s = stations[0];
    if (!c.error.empty()) {
      EXPECT_FALSE(s.reading.position) << c.text;
      EXPECT_EQ(s.reading.error.substr(0, c.error.size()), c.error) << s.reading.error;
      continue;
    }
    ASSERT_TRUE(s.reading.position) << c.text << ": " << s.reading.error;
    EXPECT_EQ(s.label, c.label) << c.text;
    EXPECT_EQ(s.call.has_value(), !c.label.empty()) << c.text;
  }
}

TEST(CallsignStations, CalcAnswersLabelTheCall) {
  const CommandRun people = Calc({"JO62QM", "W1AW/P"});
  ASSERT_EQ(people.status, 0) << people.err;
  // The three literals join into one text, so the lines must follow each other directly. The label
  // keeps the /P.
  EXPECT_NE(people.out.find("Station B Maidenhead    EM47BO\n"
                            "Station B callsign.. W1AW/P (United States of America)\n"
                            "Distance StnA > StnB 7680.7 km\n"),
            std::string::npos)
      << people.out;

  const CommandRun json = Calc({"--json", "DL1ABC", "JO62QM"});
  ASSERT_EQ(json.status, 0) << json.err;
  // Latitude 51 and longitude 10 give JO51AA: 190 is 9 fields of 20 and 5 squares of 2, 141 is 14
  // fields of 10 and 1 square. The second object closes right after its locator, since a position
  // carries no callsign fields.
  EXPECT_NE(
      json.out.find("\"from\":{\"lat\":51,\"lon\":10,\"locator\":\"JO51AA\",\"callsign\":"
                    "\"DL1ABC\",\"entity\":\"Fed. Rep. of Germany\",\"prefix\":\"DL\","
                    "\"adif\":230,\"cq_zone\":14,\"itu_zone\":28,\"continent\":\"EU\"},"
                    "\"to\":{\"lat\":52.520833333333336,\"lon\":13.375,\"locator\":\"JO62QM\"},"),
      std::string::npos)
      << json.out;

  const CommandRun tsv = Calc({"--tsv", "KH6/W1AW", "IO91WM"});
  ASSERT_EQ(tsv.status, 0) << tsv.err;
  // The prefix before the slash decides the entity, hence Hawaii. The two last fields stay empty
  // because IO91WM is a position.
  EXPECT_TRUE(tsv.out.ends_with("\t\tKH6/W1AW\tHawaii\t\t\n")) << tsv.out;
}

TEST(CallsignStations, FilterLines) {
  const CommandRun run = Calc({},
                              "JO62QM DL1ABC\nVK2ABC/P 51.5 N 0.12 W 1296\n"
                              "JO62QM W1AW/MM\nJO62QM JO62Q\ncall:jo62 JO62QM\n"
                              "CE9/R7C EF6\n");
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> starts = {
      "1: JO62QM JO51AA (DL1ABC, Fed. Rep. of Germany) 287.34 km  az 235:16:43",
      "2: PG66DH (VK2ABC/P, Australia) IO91WM ",
      "3: refused: field 2 (TO) \"W1AW/MM\": W1AW/MM: maritime mobile, in no entity",
      "4: refused: field 2 (TO) \"JO62Q\": not a locator",
      "5: PM96EJ (JO62, Japan) JO62QM ",
      "6: JA00AA (CE9/R7C, Antarctica) IN80GH (EF6, Spain) "};
  std::size_t at = 0;
  for (const std::string& start : starts) {
    EXPECT_EQ(run.out.compare(at, start.size(), start), 0) << run.out.substr(at);
    at = run.out.find('\n', at) + 1;
  }
  EXPECT_NE(run.err.find("brelix calc: line 3: field 2 (TO) \"W1AW/MM\""), std::string::npos);
}

// A callsign's station gives the same numbers in `brelix bearings` as in `brelix calc`.
TEST(CallsignStations, BearingsFromACallAreCalcs) {
  test_support::StringOutput out, err;
  const std::vector<std::string_view> args = {"DL1ABC", "--json", "--cty", kCty};
  ASSERT_EQ(RunBearings(args, kCountryDir, out, err), 0) << err.text;
  const std::size_t row = out.text.find("{\"prefix\":\"K\",");
  ASSERT_NE(row, std::string::npos);
  // Cut to the one line of K, the entity W1AW belongs to, so that no value is taken from another
  // row.
  const std::string k = out.text.substr(row, out.text.find('\n', row) - row);
  const CommandRun calc = Calc({"--json", "DL1ABC", "W1AW"});
  const auto number = [](const std::string& json, const std::string& name) {
    // Skips the name, its two quotes and the colon. The leading quote keeps azimuth_deg from
    // matching inside long_path_azimuth_deg.
    const std::size_t at = json.find("\"" + name + "\":") + name.size() + 3;
    return json.substr(at, json.find_first_of(",}", at) - at);
  };
  // The values are compared as text, so even a difference in the last printed digit fails.
  EXPECT_EQ(number(k, "short_path_deg"), number(calc.out, "azimuth_deg"));
  EXPECT_EQ(number(k, "long_path_deg"), number(calc.out, "long_path_azimuth_deg"));
  EXPECT_EQ(number(k, "distance_km"), number(calc.out, "distance_km"));
}

TEST(CallsignStations, MapTakesCallsigns) {
  test_support::TempDir dir;
  const std::string source = BRELIX_SOURCE_DIR;
  const map::MapDataFiles files{source + "/data/coastlines/coastlines.bin",
                                source + "/data/CITYDATA.TXT", kCountryDir};
  const auto run = [&](std::vector<std::string_view> args) {
    return map::RunMapCommand(args, files);
  };
  const std::string out = dir.File("calls.svg");
  const map::MapCommandResult good =
      run({"JO62QM", "W1AW", "call:JO62", "-o", out, "--size", "200", "--cty", kCty});
  EXPECT_EQ(good.status, 0) << good.err;
  // One station without an entity refuses the whole map, even though JO62QM is good.
  const map::MapCommandResult bad = run({"JO62QM", "W1AW/AM", "-o", out, "--cty", kCty});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("W1AW/AM: aeronautical mobile, in no entity"), std::string::npos)
      << bad.err;
}

}  // namespace
}  // namespace brelix::commands
