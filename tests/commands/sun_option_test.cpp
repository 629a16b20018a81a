// --sun and --date of `brelix calc` and `brelix bearings`: sunrise and sunset in every form, the
// same Sun as sun/'s at the stations' positions, none (null, an empty field) in the polar day
// and night, the table still within 80 columns, and nothing of the Sun without the options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/bearings/bearings_command.h"
#include "commands/calc/calc_command.h"
#include "model/sun/sun_times.h"
#include "tests/commands/calc_io_support.h"

namespace brelix::commands {
namespace {

// Bearings hands this directory to RunBearings on each run, while the tests name kCty themselves
// through --cty.
const std::string kCountryDir = std::string(BRELIX_SOURCE_DIR) + "/data/country";
const std::string kCty = kCountryDir + "/cty.dat";

// The status starts at -1, which none of the tests expects, so a run that never set it fails its
// status check.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

// Runs the calc command in memory. The views point into args, which is taken by value and so
// outlives the call to RunCalc. The input stands for the lines the command would read when no
// stations are among its arguments.
CommandRun Calc(std::vector<std::string> args, const std::string& input = "") {
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringInput in(input);
  test_support::StringOutput out, err;
  CommandRun run;
  run.status = RunCalc(views, in, out, err);
  // Flushed before the copy, so that output still held back gets into run.out.
  out.Flush();
  run.out = out.text;
  run.err = err.text;
  return run;
}

CommandRun Bearings(std::vector<std::string> args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringOutput out, err;
  CommandRun run;
  run.status = RunBearings(views, kCountryDir, out, err);
  run.out = out.text;
  run.err = err.text;
  return run;
}

using test_support::Lines;

// The result begins with one empty field and each tab opens another, so there is one field more
// than there are tabs. Empty fields count, at the end of a line too: "a\t\t" gives "a", "" and "".
// The checks of missing sunsets and of equal row widths rest on this.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// JO62QM's centre and KP59MM's (Berlin, and north of Norway in the polar day on 21 June).
constexpr sun::GroundPoint kBerlin{52.520833333333336, 13.375},
    kNorth{69.52083333333333, 31.041666666666668};

// The expected times come from the sun functions for the same day and positions, not from
// written-out clock times. The test therefore shows that the command uses the right day and places
// and lays the times out properly, not that the times themselves are right.
TEST(SunOption, CalcGivesSunriseAndSunsetAtBothStationsInEachForm) {
  const std::int64_t day = *sun::ReadUtcDate("2024-06-21");
  const sun::SunTimes berlin = sun::SunTimesOn(day, kBerlin);
  const std::string rise = sun::UtcClockText(berlin.rise_s), set = sun::UtcClockText(berlin.set_s);
  // One station must have a sunrise and the other none, so that each run below covers both a clock
  // time and a missing one.
  ASSERT_NE(rise, "none");
  ASSERT_FALSE(sun::SunTimesOn(day, kNorth).rise_s);

  // --date alone brings in the Sun, without --sun. The text searched for is one unbroken piece up
  // to the "menu" key, so it also fixes the order of the members. Times are quoted and a missing
  // one is a bare null.
  const CommandRun json = Calc({"JO62QM", "KP59MM", "--date", "2024-06-21", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find(",\"date\":\"2024-06-21\",\"from_sunrise_utc\":\"" + rise +
                          "\",\"from_sunset_utc\":\"" + set +
                          "\",\"to_sunrise_utc\":null,\"to_sunset_utc\":null,\"menu\":"),
            std::string::npos)
      << json.out;

  // The form with '=' must be read like the option and its value as two arguments.
  const CommandRun people = Calc({"JO62QM", "KP59MM", "--date=2024-06-21"});
  ASSERT_EQ(people.status, 0) << people.err;
  EXPECT_NE(people.out.find("Sun on (UTC)........ 2024-06-21\n"
                            "Sun at StnA (UTC)... rise " +
                            rise + "  set " + set +
                            "\n"
                            "Sun at StnB (UTC)... rise none  set none\n"),
            std::string::npos)
      << people.out;

  // The filter: a header with the Sun's columns, a refused line as wide as an answered one.
  const CommandRun tsv =
      Calc({"--tsv", "--sun", "--date", "2024-06-21"}, "JO62QM KP59MM\nJO62QM nowhere\n");
  // One refused line makes the status 1, although the other line is answered and the output still
  // has all three lines.
  EXPECT_EQ(tsv.status, 1);
  const auto lines = Lines(tsv.out);
  ASSERT_EQ(lines.size(), 3u);
  const auto header = Fields(lines[0]), answer = Fields(lines[1]), refused = Fields(lines[2]);
  EXPECT_EQ(answer.size(), header.size());
  EXPECT_EQ(refused.size(), header.size());
  // Stops here if the header is too short, as end() - 5 below needs at least five fields.
  ASSERT_GE(header.size(), 5u);
  const std::vector<std::string> last(header.end() - 5, header.end());
  EXPECT_EQ(last, (std::vector<std::string>{"date", "from_sunrise_utc", "from_sunset_utc",
                                            "to_sunrise_utc", "to_sunset_utc"}));
  // A missing time is an empty field here, where JSON has null and the text for people has "none".
  EXPECT_EQ(std::vector<std::string>(answer.end() - 5, answer.end()),
            (std::vector<std::string>{"2024-06-21", rise, set, "", ""}));

  // Without --tsv a pair read from the input gets a single line, with the times of both stations
  // on it.
  const CommandRun line = Calc({"--date", "2024-06-21"}, "JO62QM KP59MM\n");
  EXPECT_NE(line.out.find("  2024-06-21 UTC A rise " + rise + "  set " + set +
                          " B rise none  set none\n"),
            std::string::npos)
      << line.out;
}

TEST(SunOption, WithoutItNothingOfTheSunAndABadDateIsAUsageError) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"JO62QM", "KP59MM"}, {"JO62QM", "KP59MM", "--json"}, {"JO62QM", "KP59MM", "--tsv"}}) {
    const CommandRun run = Calc(args);
    // Both spellings are searched for: the JSON and TSV names have "sunrise" in lower case, while
    // the text for people begins its lines with "Sun".
    EXPECT_EQ(run.out.find("sun"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Sun"), std::string::npos) << run.out;
  }
  EXPECT_EQ(Bearings({"JO62QM", "--cty", kCty}).out.find("Rise"), std::string::npos);
  // A day that its month lacks, another order of the parts, a real day that lies too early, and no
  // text at all.
  for (const std::string date : {"2024-02-30", "21.06.2024", "1899-12-31", ""}) {
    const CommandRun calc = Calc({"JO62QM", "KP59MM", "--date", date});
    // Status 2 is for a wrong command line, unlike the 1 that a refused input line gives.
    EXPECT_EQ(calc.status, 2) << date;
    // The message repeats the refused text even when it is empty: the last case expects "--date :
    // a day as YYYY-MM-DD".
    EXPECT_NE(calc.err.find("--date " + date + ": a day as YYYY-MM-DD"), std::string::npos)
        << calc.err;
    EXPECT_EQ(Bearings({"JO62QM", "--date", date}).status, 2) << date;
  }
  // Today's, when no day is given: the table has the day in its last lines.
  const CommandRun today = Bearings({"JO62QM", "--sun", "--cty", kCty});
  ASSERT_EQ(today.status, 0) << today.err;
  // The day changes with each run, so only the first digit of its year is compared.
  EXPECT_NE(today.out.find("Rise and Set (UTC) at the entity's position on 2"), std::string::npos);
}

TEST(SunOption, BearingsGainsTheOffsetAndTheSunWithinEightyColumns) {
  const CommandRun text = Bearings({"JO62QM", "--date", "2024-12-21", "--cty", kCty});
  ASSERT_EQ(text.status, 0) << text.err;
  const auto lines = Lines(text.out);
  // size() counts bytes, which equals the columns as long as the line is plain ASCII.
  for (const auto& line : lines) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(lines[1],
            "Prefix  Entity              Cont  CQ ITU Short Long      km    UTC  Rise   Set");
  // India at +5:30 and Norway's polar night at Svalbard (cty.dat's JW at 78 N).
  const CommandRun json = Bearings({"JO62QM", "--date", "2024-12-21", "--json", "--cty", kCty});
  // The checks sit inside conditions, so a table without these rows would pass unnoticed. The
  // flags make sure both rows were met.
  bool india = false, svalbard = false;
  for (const std::string& row : Lines(json.out)) {
    if (row.starts_with("{\"prefix\":\"VU\"")) {
      india = true;
      EXPECT_NE(row.find("\"utc_offset_h\":5.5,\"date\":\"2024-12-21\",\"sunrise_utc\":\""),
                std::string::npos)
          << row;
    }
    if (row.starts_with("{\"prefix\":\"JW\"")) {
      svalbard = true;
      // The closing brace in the pattern shows that the sunset is the last member of the row.
      EXPECT_NE(row.find("\"sunrise_utc\":null,\"sunset_utc\":null}"), std::string::npos) << row;
    }
  }
  EXPECT_TRUE(india && svalbard);
  bool india_line = false;
  for (const std::string& line : lines) {
    if (!line.starts_with("VU      India")) continue;
    india_line = true;
    // The table writes as hours and minutes the offset that JSON gives as 5.5.
    EXPECT_NE(line.find(" +5:30 "), std::string::npos) << line;
  }
  EXPECT_TRUE(india_line);
  const CommandRun tsv =
      Bearings({"JO62QM", "--sun", "--date", "2024-12-21", "--tsv", "--cty", kCty});
  const auto rows = Lines(tsv.out);
  // Guards rows[0] below, and shows that the table has its entities and not just a heading.
  ASSERT_GT(rows.size(), 300u);
  for (const auto& row : rows) EXPECT_EQ(Fields(row).size(), Fields(rows[0]).size()) << row;
  EXPECT_TRUE(rows[0].ends_with("\tutc_offset_h\tdate\tsunrise_utc\tsunset_utc"));
}

}  // namespace
}  // namespace brelix::commands
