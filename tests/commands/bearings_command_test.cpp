// `brelix bearings`: the table of every entity, its orders and forms, its headings against
// `brelix calc`'s for the same positions, and its refusals.
#include "commands/bearings/bearings_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/calc/calc_command.h"
#include "commands/common/city_lookup.h"
#include "tests/commands/calc_io_support.h"
#include "tests/support/temp_dir.h"

namespace brelix::commands {
namespace {

// Calls RunBearings and RunCalc in process, with strings standing in for the input and outputs,
// and compares exit status, output and error text. Expected values come from three sources: entity
// counts read straight from cty.dat, calc's JSON for the same positions, and literal rows. Tests
// go through Bearings() with the country directory below, except the two that need another
// directory or a city finder and so call RunBearings themselves. The tests share only constants
// and helpers, so their order does not matter. Many literals repeat what the data files hold, so a
// data update can change them.
const std::string kCountryDir = std::string(BRELIX_SOURCE_DIR) + "/data/country";
const std::string kCty = kCountryDir + "/cty.dat";

// The status starts at -1, which no test expects, so a run that never set it cannot pass for a
// success.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

// The views point into the strings of args, so args must live until RunBearings returns. No city
// finder is passed, and the `--city Sydney` case of Refusals relies on that.
CommandRun Bearings(std::vector<std::string> args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringOutput out, err;
  CommandRun run;
  run.status = RunBearings(views, kCountryDir, out, err);
  run.out = out.text;
  run.err = err.text;
  return run;
}

// Standard input is empty here, so both positions have to come in the arguments.
CommandRun Calc(std::vector<std::string> args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringInput in("");
  test_support::StringOutput out, err;
  CommandRun run;
  run.status = RunCalc(views, in, out, err);
  run.out = out.text;
  run.err = err.text;
  return run;
}

using test_support::JsonNumber;
using test_support::Lines;

// A number of a JSON line as it is written.
std::string JsonRaw(const std::string& json, const std::string& name) {
  // The 3 counts the two quotes and the colon: for lat, `"lat":` is six characters, 3 + 3. The
  // name must occur in the line, as there is no npos test here.
  const std::size_t start = json.find("\"" + name + "\":") + name.size() + 3;
  // The value ends at the first comma or brace, which suits numbers and null but not names that
  // hold a comma.
  return json.substr(start, json.find_first_of(",}", start) - start);
}

// The pattern includes the opening quote of the value, so a missing field and a null both give an
// empty string. The 4 is three quotes and a colon. Escapes are not undone.
std::string JsonText(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("\"" + name + "\":\"");
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 4;
  return json.substr(start, json.find('"', start) - start);
}

// The entity headings in the file, WAE-only ones (prefix marked '*') counted apart.
struct FileCount {
  // `all` includes the WAE-only entities, so all - wae is the number that --dxcc-only should
  // leave.
  std::size_t all = 0, wae = 0;
};
// A file that cannot be opened gives two zeros, which the ASSERT_GT lines of the first test catch.
FileCount CountEntities() {
  std::ifstream in(kCty);
  FileCount c;
  for (std::string line; std::getline(in, line);) {
    // Headings start in the first column; the prefix lines under them are indented and must not be
    // counted.
    if (line.empty() || line[0] == ' ') continue;
    ++c.all;
    if (line.find("*") != std::string::npos) ++c.wae;
  }
  return c;
}

TEST(Bearings, EveryEntityOfTheFileInEachForm) {
  const FileCount count = CountEntities();
  // Without these two guards an unread file, or one with no starred entity, would make the
  // comparisons below prove little.
  ASSERT_GT(count.all, 300u);
  ASSERT_GT(count.wae, 0u);
  const CommandRun json = Bearings({"JO62QM", "--json", "--cty", kCty});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(Lines(json.out).size(), count.all);
  // The runs of this test also vary how options are given: the value after a blank or after '=',
  // and an option before the position.
  const CommandRun dxcc = Bearings({"JO62QM", "--json", "--dxcc-only", "--cty=" + kCty});
  EXPECT_EQ(Lines(dxcc.out).size(), count.all - count.wae);
  EXPECT_EQ(dxcc.out.find("\"wae_only\":true"), std::string::npos);
  const CommandRun tsv = Bearings({"--tsv", "JO62QM", "--cty", kCty});
  EXPECT_EQ(Lines(tsv.out).size(), count.all + 1);  // the header line
  EXPECT_EQ(Lines(tsv.out)[0].substr(0, 12), "prefix\tname\t");

  // For people: a heading line, the column names, a line an entity, the count, for a page.
  const CommandRun text = Bearings({"JO62QM", "--cty", kCty});
  const auto lines = Lines(text.out);
  ASSERT_EQ(lines.size(), count.all + 4);
  EXPECT_EQ(lines[0], "Beam headings from JO62QM at 52:31:15 N 13:22:30 E");
  for (const auto& line : lines) EXPECT_LE(line.size(), 80u) << line;
  bool wae_marked = false;
  // The star takes a column of its own before the prefix, inside the eight characters of the
  // prefix column.
  for (const auto& line : lines) wae_marked = wae_marked || line.starts_with("*4U1V   Vienna");
  EXPECT_TRUE(wae_marked);
  EXPECT_NE(lines[lines.size() - 2].find("marked '*' on the WAE list only"), std::string::npos);
}

// The same two positions give `brelix calc`'s numbers, to the last bit.
TEST(Bearings, HeadingsAndDistancesAreCalcs) {
  for (const std::string from : {"JO62QM", "-33.8722,151.2083", "FN31pr"}) {
    const CommandRun json = Bearings({from, "--json", "--cty", kCty});
    ASSERT_EQ(json.status, 0) << json.err;
    const CommandRun nmi = Bearings({from, "--json", "--unit", "nmi", "--cty", kCty});
    const auto rows = Lines(json.out), rows_nmi = Lines(nmi.out);
    ASSERT_EQ(rows.size(), rows_nmi.size());
    // A step of 37 samples the table, as each sampled row costs a run of calc; 300 rows give nine
    // samples, 0 to 296.
    for (std::size_t i = 0; i < rows.size(); i += 37) {
      const std::string& row = rows[i];
      // The position as the table writes it, typed to calc.
      const std::string to = JsonRaw(row, "lat") + "," + JsonRaw(row, "lon");
      // The table's own digits are passed on. Reading them into a double and printing them again
      // could change the last bit and break the exact comparisons.
      const CommandRun calc = Calc({"--json", from, to});
      ASSERT_EQ(calc.status, 0) << calc.err;
      // EXPECT_EQ also fails for two NaNs, so a sampled row must have a heading on both sides.
      EXPECT_EQ(JsonNumber(row, "short_path_deg"), JsonNumber(calc.out, "azimuth_deg")) << row;
      EXPECT_EQ(JsonNumber(row, "long_path_deg"), JsonNumber(calc.out, "long_path_azimuth_deg"))
          << row;
      EXPECT_EQ(JsonNumber(row, "distance_km"), JsonNumber(calc.out, "distance_km")) << row;
      // In km in every unit, and in the unit asked for beside it.
      EXPECT_EQ(JsonNumber(rows_nmi[i], "distance_km"), JsonNumber(row, "distance_km"));
      // The factor is the sphere's radius in nautical miles over the same radius in km, about
      // 0.539957, so 1000 km should give 539.957 nmi.
      EXPECT_NEAR(JsonNumber(rows_nmi[i], "distance_nmi"),
                  JsonNumber(row, "distance_km") * 3440.914547 / 6372.5737412, 1e-6);
    }
  }
}

TEST(Bearings, Orders) {
  struct Case {
    std::string order, field;
  };
  for (const Case& c : {Case{"heading", "short_path_deg"}, Case{"distance", "distance_km"}}) {
    const CommandRun run =
        Bearings({"JO62QM", "--json", "--dxcc-only", "--sort", c.order, "--cty", kCty});
    const auto rows = Lines(run.out);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const double before = JsonNumber(rows[i - 1], c.field), now = JsonNumber(rows[i], c.field);
      // Skipping only a NaN in the later row still proves that such rows come last: a number after
      // a NaN would make EXPECT_LE compare with NaN, which fails.
      if (std::isnan(now)) continue;  // no heading: last
      EXPECT_LE(before, now) << c.order << " " << rows[i];
    }
  }
  const auto by_name = Lines(Bearings({"JO62QM", "--json", "--sort=name", "--cty", kCty}).out);
  for (std::size_t i = 1; i < by_name.size(); ++i) {
    // Strings compare byte by byte here, so the table must sort the same way and not by locale.
    // Equal names may follow each other.
    EXPECT_LE(JsonText(by_name[i - 1], "name"), JsonText(by_name[i], "name"));
  }
  // No --sort is given, so this also fixes prefix as the default order.
  const auto by_prefix = Lines(Bearings({"JO62QM", "--json", "--cty", kCty}).out);
  for (std::size_t i = 1; i < by_prefix.size(); ++i) {
    EXPECT_LE(JsonText(by_prefix[i - 1], "prefix"), JsonText(by_prefix[i], "prefix"));
  }
}

// From a callsign: the station is its entity's position, and the entity itself has no heading.
TEST(Bearings, FromACallsign) {
  // The call is typed in lower case with a suffix, and the title must show it in upper case with
  // the suffix kept.
  const CommandRun run = Bearings({"dl1abc/p", "--cty", kCty, "--sort", "distance"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  EXPECT_EQ(lines[0],
            "Beam headings from DL1ABC/P (Fed. Rep. of Germany) at 51:00:00 N 10:00:00 E");
  EXPECT_TRUE(lines[2].starts_with("DL      Fed. Rep. of Germany")) << lines[2];
  EXPECT_NE(lines[2].find("none  none         0"), std::string::npos) << lines[2];
}

// An entity at the antipode has no heading and is half the circumference away, as calc gives
// it: the last by distance, in every form.
TEST(Bearings, AnAntipodalEntityIsTheFarthest) {
  const CommandRun calc = Calc({"--json", "90,0", "-90,0"});
  const double half_turn_km = JsonNumber(calc.out, "distance_km");
  // Half the circumference of the sphere: pi times 6372.5737412 km is about 20020.03 km.
  EXPECT_NEAR(half_turn_km, M_PI * 6372.5737412, 1e-9);
  const auto json = Lines(Bearings({"90,0", "--json", "--sort", "distance", "--cty", kCty}).out);
  ASSERT_FALSE(json.empty());
  // The antipode of 90,0 is the south pole, so this test needs a country file that places
  // Antarctica exactly there.
  EXPECT_TRUE(json.back().starts_with("{\"prefix\":\"CE9\",\"name\":\"Antarctica\""))
      << json.back();
  EXPECT_NE(json.back().find("\"short_path_deg\":null,\"long_path_deg\":null"), std::string::npos)
      << json.back();
  // Exact equality is meant: the table and calc must reach the same double.
  EXPECT_EQ(JsonNumber(json.back(), "distance_km"), half_turn_km);
  const auto tsv = Lines(Bearings({"90,0", "--tsv", "--sort=distance", "--cty", kCty}).out);
  EXPECT_TRUE(tsv.back().starts_with("CE9\tAntarctica\t")) << tsv.back();
  // Three tabs in a row are two empty heading columns before the distance. The same gap is null in
  // JSON and "none" in the text form.
  EXPECT_TRUE(tsv.back().ends_with("\t\t\t20020.030849813145")) << tsv.back();
  const auto text = Lines(Bearings({"90,0", "--sort", "distance", "--cty", kCty}).out);
  ASSERT_GE(text.size(), 3u);
  EXPECT_EQ(text[text.size() - 3],
            "CE9     Antarctica                       SA  13  74   none  none     20020");
  // A unique beginning of a value names it, as GNU tools take `ls --sort=t`.
  const auto miles = Lines(Bearings({"90,0", "--sort=dist", "--unit", "mi", "--cty", kCty}).out);
  // Here `d` is enough for distance, as the other orders begin with other letters, and `m` is
  // enough for mi.
  const auto miles_tsv =
      Lines(Bearings({"90,0", "--sort=d", "--unit=m", "--tsv", "--cty", kCty}).out);
  ASSERT_GE(miles_tsv.size(), 2u);
  EXPECT_TRUE(miles_tsv.front().ends_with("\tdistance_km\tdistance_mi")) << miles_tsv.front();
  // The miles column is added after the km one: 20020.0308 / 1.609344 = 12439.8704, which the text
  // form rounds to 12440.
  EXPECT_TRUE(miles_tsv.back().ends_with("\t\t\t20020.030849813145\t12439.870434038821"))
      << miles_tsv.back();
  // An empty value is the beginning of all the orders, so it is not unique and must be refused as
  // a usage error.
  EXPECT_EQ(Bearings({"90,0", "--sort=", "--cty", kCty}).status, 2);
  EXPECT_EQ(Bearings({"90,0", "--unit=k", "--sort=x", "--cty", kCty}).status, 2);
  EXPECT_TRUE(miles[miles.size() - 3].ends_with("none  none     12440")) << miles[miles.size() - 3];
}

// Germany a hair west of due north, where the Menu's arithmetic gives 360: the heading is
// written 0, and every heading of the table lies in [0, 360).
TEST(Bearings, HeadingsStayBelowAWholeTurn) {
  // The station lies 1e-16 degrees east of Germany's meridian, less than the spacing of doubles
  // near 10 (about 1.8e-15). The case therefore needs positions read with more precision than a
  // double; otherwise both would lie on one meridian.
  const auto rows = Lines(Bearings({"41,10.0000000000000001", "--json", "--cty", kCty}).out);
  ASSERT_FALSE(rows.empty());
  for (const std::string& row : rows) {
    for (const char* name : {"short_path_deg", "long_path_deg"}) {
      const double heading = JsonNumber(row, name);
      // A NaN fails both comparisons, so from this position each row must have both headings.
      EXPECT_TRUE(heading >= 0 && heading < 360) << name << " in " << row;
    }
    if (row.starts_with("{\"prefix\":\"DL\",")) {
      EXPECT_NE(row.find("\"short_path_deg\":0,\"long_path_deg\":180,"), std::string::npos) << row;
    }
  }
}

TEST(Bearings, Refusals) {
  test_support::TempDir dir;
  const std::string cut = dir.path() + "/cty.dat";
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the command reads it. The prefix list lacks its closing ';'.
  std::ofstream(cut) << "Cut:  14:  28:  EU:   51.00:   -10.00:    -1.0:  CT:\n    CT,CU";
  struct Case {
    std::vector<std::string> args;
    // 2 is for a command line that is wrong in itself, 1 for a position, city or file that cannot
    // be used.
    int status;
    // Only the beginning of the message, so the rest of its wording may change without breaking
    // the case.
    std::string err;
  };
  const Case cases[] = {
      {{}, 2, "brelix bearings: no position: give FROM\nTry 'brelix bearings --help'.\n"},
      {{"JO62QM", "--sort", "call"}, 2, "brelix bearings: --sort call: the order is prefix, name"},
      {{"JO62QM", "--frob"},
       2,
       "brelix bearings: unknown option '--frob'\nTry 'brelix bearings --help'.\n"},
      {{"JO62QM", "IO91WM"}, 2, "brelix bearings: more than one position"},
      {{"XX99"}, 1, "brelix bearings: FROM \"XX99\": not a locator"},
      {{"W1AW/MM", "--cty", kCty},
       1,
       "brelix bearings: FROM \"W1AW/MM\": W1AW/MM: maritime mobile"},
      {{"JO62QM", "--cty", dir.path() + "/none.dat"},
       1,
       "brelix bearings: " + dir.path() + "/none.dat: cannot read the country file: No such file"},
      {{"JO62QM", "--cty", dir.path()},
       1,
       "brelix bearings: " + dir.path() + ": cannot read the country file: Is a directory"},
      {{"JO62QM", "--cty", cut},
       1,
       "brelix bearings: " + cut + ": line 1: the prefixes of \"Cut\" end without ';'"},
      {{"JO62QM", "-o", "table.txt"},
       2,
       "brelix bearings: -o table.txt: the table's file is a PDF"},
      {{"JO62QM", "-o", "t.pdf", "--paper", "a5"}, 2, "brelix bearings: --paper a5: the paper is"},
      {{"JO62QM", "--paper", "a3"}, 2, "brelix bearings: --paper is for a PDF table"},
      {{"JO62QM", "-o", "t.pdf", "--tsv"}, 2, "brelix bearings: a PDF table (-o) is neither"},
      {{"--city", "Sydney"}, 1, "brelix bearings: no city list to look 'Sydney' up in"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Bearings(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // substr stops at the end of a shorter message, so a text cut short fails the comparison and
    // does not throw.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    // A refused command must leave no part of a table on its output.
    EXPECT_EQ(run.out, "");
  }
  const CommandRun help = Bearings({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: brelix bearings FROM"));
}

// --areas: the large entities in their call areas, W1 and W6 apart as a rotator needs them.
TEST(Bearings, CallAreas) {
  // Without --cty the command takes cty.dat, and for --areas the call areas, from the country
  // directory it is given.
  const CommandRun whole = Bearings({"JO62QM", "--dxcc-only", "--tsv"});
  const CommandRun split = Bearings({"JO62QM", "--dxcc-only", "--areas", "--tsv"});
  ASSERT_EQ(split.status, 0) << split.err;
  // Both outputs have one header line, so it cancels out: with the 340 entities named below, 341 -
  // 10 + 72 = 403 lines.
  const std::vector<std::string> whole_rows = Lines(whole.out), rows = Lines(split.out);
  // Ten entities leave a row each; their 72 areas come in.
  EXPECT_EQ(rows.size(), whole_rows.size() - 10 + 72);
  // The tab after the prefix makes the match whole, so "K" does not find a longer prefix that
  // begins with K. No match gives an empty string.
  const auto row = [&](const std::string& prefix) {
    for (const std::string& line : rows) {
      if (line.starts_with(prefix + "\t")) return line;
    }
    return std::string();
  };
  EXPECT_EQ(row("K"), "") << "the United States only in their areas";
  struct Area {
    const char* prefix;
    const char* name;
    int short_path, cq;
  };
  // Headings from Berlin in whole degrees (W1 296 and W6 326, where the one row "K" said 305);
  // the zones the country file gives the prefix.
  const Area areas[] = {{"W1", "United States of America, Boston", 296, 5},
                        {"W6", "United States of America, Sacramento", 326, 3},
                        {"VE7", "Canada, Vancouver", 332, 3},
                        {"UA0", "Asiatic Russia, Yakutsk", 31, 19},
                        {"JA8", "Japan, Sapporo", 37, 25},
                        {"ZL4", "New Zealand, Dunedin", 0, 32}};
  for (const Area& a : areas) {
    SCOPED_TRACE(a.prefix);
    const std::string line = row(a.prefix);
    ASSERT_FALSE(line.empty());
    std::vector<std::string> fields;
    std::stringstream in(line);
    // Empty fields in the middle are kept, so the indexes hold: 1 is the name, 4 the CQ zone and 9
    // the short path.
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    ASSERT_GE(fields.size(), 11u);
    EXPECT_EQ(fields[1], a.name);
    EXPECT_EQ(std::stoi(fields[4]), a.cq);
    // A 0 in the list means that the heading is not checked, as for ZL4, where only the name and
    // zone are.
    if (a.short_path != 0) {
      EXPECT_NEAR(std::stod(fields[9]), a.short_path, 0.5);
    }
  }
  const CommandRun text = Bearings({"JO62QM", "--dxcc-only", "--areas"});
  // The text form gives the place and state alone, without the entity's name that the TSV puts
  // before the place.
  EXPECT_NE(text.out.find("\nW6      Sacramento, CA "), std::string::npos);
  EXPECT_NE(text.out.find("340 entities; 10 in 72 call areas\n"), std::string::npos);
}

// A call-area file that does not read is named with its line; without one, --areas fails.
TEST(Bearings, CallAreaFileRefused) {
  test_support::TempDir dir;
  // A full copy of the real country file, so that the call-area file is the only thing wrong in
  // this directory.
  std::ofstream(dir.File("cty.dat")) << std::ifstream(kCty).rdbuf();
  // The latitude is in range and the longitude is below -180, so the message must name the
  // longitude.
  std::ofstream(dir.File("call_areas.txt")) << "K | W1 | 42.36 | -271.06 | Boston | MA\n";
  const std::vector<std::string_view> args = {"JO62QM", "--areas"};
  test_support::StringOutput out, err;
  EXPECT_EQ(RunBearings(args, dir.path(), out, err), 1);
  EXPECT_EQ(err.text, "brelix bearings: " + dir.File("call_areas.txt") +
                          ": line 1: the longitude is a number from -180 to 180\n");
  EXPECT_EQ(out.text, "");
}

// --city as calc takes it: FROM from the city list, labelled with its name.
TEST(Bearings, FromACity) {
  const std::vector<std::string_view> args = {"--city", "Sydney", "--tsv"};
  test_support::StringOutput out, err;
  const PlaceFinder cities = CityFinder(std::string(BRELIX_SOURCE_DIR) + "/data/CITYDATA.TXT");
  ASSERT_EQ(RunBearings(args, kCountryDir, out, err, cities), 0) << err.text;
  // These must be the very coordinates the city list has for Sydney. TSV rows carry no label for
  // FROM, so the two outputs can be compared whole.
  const CommandRun typed = Bearings({"33:52:00S,151:13:00E", "--tsv"});
  EXPECT_EQ(out.text, typed.out);
  test_support::StringOutput text, text_err;
  const std::vector<std::string_view> for_people = {"--city", "Sydney"};
  ASSERT_EQ(RunBearings(for_people, kCountryDir, text, text_err, cities), 0);
  EXPECT_TRUE(text.text.starts_with("Beam headings from Sydney, Australia at ")) << text.text;
  test_support::StringOutput none, none_err;
  const std::vector<std::string_view> nowhere = {"--city", "Atlantis"};
  // A name that is not in the list gives status 1, as other positions that cannot be found do, and
  // the message names the list's file without its directory.
  EXPECT_EQ(RunBearings(nowhere, kCountryDir, none, none_err, cities), 1);
  EXPECT_EQ(none_err.text, "brelix bearings: no place named 'Atlantis' in CITYDATA.TXT\n");
}

}  // namespace
}  // namespace brelix::commands
