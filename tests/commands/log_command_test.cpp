// `brelix log`: where each QSO's stations come from, its figures against `brelix calc`'s for the
// same stations, the log written again (read back, every other byte kept), and its refusals.
#include "commands/log/log_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "commands/calc/calc_command.h"
#include "model/adif/adif_log.h"
#include "tests/commands/calc_io_support.h"
#include "tests/support/temp_dir.h"

namespace brelix::commands {
namespace {

// BRELIX_SOURCE_DIR ties the data to the source tree, so the tests do not depend on the folder
// they are started in.
const std::string kCountryDir = std::string(BRELIX_SOURCE_DIR) + "/data/country";
const std::string kCty = kCountryDir + "/cty.dat";

// The status starts at -1, a value no test here expects, and RunLog's result replaces it.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

// The logs by name, as the command reads them.
CommandRun Log(std::vector<std::string> args, const std::map<std::string, std::string>& files) {
  // The arguments are taken by value so that the project's own country file can be added to them.
  // Callsigns are then placed from the same cty.dat that CalcJson names.
  args.push_back("--cty");
  args.push_back(kCty);
  // The views point into the strings of args, so they are made after the last push_back: a vector
  // that grows moves its strings and would leave earlier views dangling.
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringOutput out, err;
  // Stands in for the disk. A name that is not in the map comes back with an error text and
  // without read being set, which is how the refusal of missing.adi is reached.
  const LogReader read = [&files](const std::string& path) {
    LogBytes bytes;
    const auto it = files.find(path);
    if (it == files.end()) {
      bytes.error = "No such file or directory";
    } else {
      bytes.bytes = it->second;
      bytes.read = true;
    }
    return bytes;
  };
  CommandRun run;
  run.status = RunLog(views, read, kCountryDir, out, err);
  run.out = out.text;
  run.err = err.text;
  return run;
}

// The reference figures: one path computed by RunCalc on the same country file, with nothing on
// its input. Its status is not passed on, so a failed run shows up as missing numbers in the
// caller's comparison.
std::string CalcJson(const std::string& from, const std::string& to,
                     const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--json", "--cty", kCty, from, to};
  args.insert(args.end(), more.begin(), more.end());
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringInput in("");
  test_support::StringOutput out, err;
  RunCalc(views, in, out, err, {}, kCountryDir);
  return out.text;
}

// Binary mode keeps each CR LF as it was written, which the byte-for-byte comparison needs. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Five records, each for one case: locators at both ends; lower-case names with typed fields,
// coordinates and FREQ in place of BAND; a station known by its call alone with a DXCC of 999; a
// length that is no number; and a maritime mobile call. The COMMENT value "5<9 >x!" is seven bytes
// with brackets inside, so a reader must go by the length and not look for the next "<".
const std::string kLog =
    "Written by hand\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n"
    "<CALL:6>VK2ABC <BAND:3>20m <MY_GRIDSQUARE:6>JO62QM <GRIDSQUARE:6>QF56OD <EOR>\r\n"
    "<call:5:s>JA1XY <freq:6>14.074 <my_lat:11>N052 31.250 <my_lon:11>E013 22.500 "
    "<lat:11>S033 52.332 <lon:11>E151 12.500 <eor>\r\n"
    "<CALL:4>W1AW <BAND:3>40m <DXCC:3>999 <COMMENT:7>5<9 >x! <EOR>\r\n"
    "<CALL:x>K1AB<EOR>\r\n"
    "<CALL:7>W1AW/MM <MY_GRIDSQUARE:6>JO62QM <EOR>\r\n";

TEST(LogCommand, SaysWhereEachStationCameFromAndAgreesWithCalc) {
  const CommandRun run = Log({"log.adi", "--json", "--from", "JO62QM"}, {{"log.adi", kLog}});
  EXPECT_EQ(run.status, 1);  // record 4 is broken
  EXPECT_EQ(
      run.err,
      "brelix log: log.adi: record 4: field CALL: the length \"x\" is not a number of bytes\n");
  // A broken record still gets its line, so line i belongs to record i + 1. The count is asserted
  // because lines up to lines[4] are indexed below.
  const std::vector<std::string> lines = test_support::Lines(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  struct Expected {
    const char* from_source;
    const char* to_source;
    const char* calc_from;
    const char* calc_to;
  };
  // The second row is record 2's coordinates in decimal degrees: N052 31.250 is 52 + 31.25/60 =
  // 52.5208333, and S033 52.332 is -(33 + 52.332/60) = -33.8722.
  const Expected expected[] = {
      {"MY_GRIDSQUARE", "GRIDSQUARE", "JO62QM", "QF56OD"},
      {"MY_LAT/MY_LON", "LAT/LON", "52.520833333333336,13.375", "-33.8722,151.20833333333334"},
      {"--from", "CALL", "JO62QM", "W1AW"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i]);
    // The quotes on both sides make the match exact: a source of MY_GRIDSQUARE does not pass for
    // GRIDSQUARE.
    EXPECT_NE(lines[i].find(std::string("\"source\":\"") + expected[i].from_source + "\"}"),
              std::string::npos);
    EXPECT_NE(lines[i].find(std::string("\"source\":\"") + expected[i].to_source + "\"}"),
              std::string::npos);
    const std::string calc = CalcJson(expected[i].calc_from, expected[i].calc_to);
    EXPECT_NEAR(test_support::JsonNumber(lines[i], "distance_km"),
                test_support::JsonNumber(calc, "distance_km"), 1e-9);
    EXPECT_NEAR(test_support::JsonNumber(lines[i], "azimuth_deg"),
                test_support::JsonNumber(calc, "azimuth_deg"), 1e-9);
  }
  EXPECT_NE(lines[0].find("\"band\":\"20m\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"band\":\"20m\""), std::string::npos) << "from FREQ";
  // The log gives DXCC 999 for this record, yet the output has 291, the entity found from the
  // call.
  EXPECT_NE(lines[2].find("\"country\":\"United States of America\",\"dxcc\":291,\"cqz\":5"),
            std::string::npos);
  // A record that cannot be read keeps all its keys, with null for the values, so each line has
  // the same shape.
  EXPECT_EQ(lines[3],
            "{\"record\":4,\"call\":null,\"band\":null,\"from\":null,\"to\":null,"
            "\"distance_km\":null,\"azimuth_deg\":null,\"country\":null,\"dxcc\":null,"
            "\"cqz\":null,\"ituz\":null,\"cont\":null,\"error\":\"field CALL: the length "
            "\\\"x\\\" is not a number of bytes\"}");
  EXPECT_NE(lines[4].find("\"error\":\"no position of the other station: no GRIDSQUARE or "
                          "LAT/LON, and CALL W1AW/MM: maritime mobile, in no entity\""),
            std::string::npos)
      << lines[4];

  // The same log without --from: record 3 loses its own station and joins records 4 and 5, leaving
  // two placed instead of three.
  const CommandRun summary = Log({"log.adi"}, {{"log.adi", kLog}});
  EXPECT_NE(summary.out.find("log.adi: 5 QSOs read, 2 placed, 3 not placed\n"), std::string::npos)
      << summary.out;
  EXPECT_NE(summary.out.find("  record 3 (W1AW): no own station: no MY_GRIDSQUARE or "
                             "MY_LAT/MY_LON, and no --from\n"),
            std::string::npos)
      << summary.out;
  EXPECT_NE(summary.out.find("  20m     JA1XY          16100.6 km  az  75.0  record 2\n"),
            std::string::npos)
      << summary.out;
  const std::vector<std::string> tsv =
      test_support::Lines(Log({"log.adi", "--tsv"}, {{"log.adi", kLog}}).out);
  // One line more than there are records. Each has 18 tabs, hence 19 columns, also for the records
  // that were not placed.
  ASSERT_EQ(tsv.size(), 6u);
  for (const std::string& row : tsv) EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 18) << row;
}

// On WGS84 as `brelix calc --ellipsoid wgs84` gives the same path.
TEST(LogCommand, GeodesicsOnWgs84AsCalcGivesThem) {
  // The search is case-sensitive, so "<call" first matches record 2, and the cut leaves the header
  // and record 1.
  const CommandRun run = Log({"log.adi", "--json", "--ellipsoid", "wgs84"},
                             {{"log.adi", kLog.substr(0, kLog.find("<call"))}});
  if (run.status == 2) GTEST_SKIP() << "this build has no GeographicLib: " << run.err;
  const std::vector<std::string> lines = test_support::Lines(run.out);
  ASSERT_EQ(lines.size(), 1u) << run.out;
  const std::string calc = CalcJson("JO62QM", "QF56OD", {"--ellipsoid", "wgs84"});
  EXPECT_NEAR(test_support::JsonNumber(lines[0], "distance_km"),
              test_support::JsonNumber(calc, "distance_km"), 1e-9);
  EXPECT_NEAR(test_support::JsonNumber(lines[0], "azimuth_deg"),
              test_support::JsonNumber(calc, "azimuth_deg"), 1e-9);
  // Guards against both commands ignoring the option: they would still agree with each other, but
  // would then give the sphere's distance.
  EXPECT_GT(std::fabs(test_support::JsonNumber(lines[0], "distance_km") -
                      test_support::JsonNumber(CalcJson("JO62QM", "QF56OD"), "distance_km")),
            1.0)
      << "the sphere's distance";
}

// The fields a written record has that the read one had not, taken out again: the old log.
std::string WithoutAdded(const std::string& written, const adif::LogReading& before) {
  const adif::LogReading after = adif::ReadLog(written);
  std::string out;
  std::size_t done = 0;
  for (std::size_t r = 0; r < after.records.size(); ++r) {
    for (const adif::Field& field : after.records[r].fields) {
      // Records are paired by index, so both logs must have the same number of them; the caller
      // asserts this first. A field is recognised by name only, so a changed value would stay in
      // the result.
      if (before.records[r].Find(field.name) != nullptr) continue;
      std::size_t begin = field.begin;
      // The blank or line break written before an added field goes with it: "W1AW <DXCC:3>291
      // <EOR>" becomes "W1AW <EOR>". Stopping at done keeps the walk out of text already handled
      // when two added fields follow each other.
      while (begin > done && (written[begin - 1] == ' ' || written[begin - 1] == '\r' ||
                              written[begin - 1] == '\n')) {
        --begin;
      }
      out += written.substr(done, begin - done);
      done = field.end;
    }
  }
  return out + written.substr(done);
}

TEST(LogCommand, WritesTheLogAgainWithTheFieldsFilled) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  // The ADX case has indented fields and an APP element with attributes and escaped brackets, all
  // of which must survive the rewriting.
  const std::string adx =
      "<?xml version=\"1.0\"?>\n<ADX>\n<HEADER><PROGRAMID>x</PROGRAMID></HEADER>\n<RECORDS>\n"
      "<RECORD>\n  <CALL>E73A</CALL>\n  <MY_GRIDSQUARE>JN95</MY_GRIDSQUARE>\n"
      "  <APP PROGRAMID=\"LOG\" FIELDNAME=\"X\" TYPE=\"S\">&lt;1&gt;</APP>\n</RECORD>\n"
      "</RECORDS>\n</ADX>\n";
  for (const auto& [name, text] :
       {std::pair<std::string, std::string>{"log.adi", kLog}, {"log.adx", adx}}) {
    SCOPED_TRACE(name);
    const adif::LogReading before = adif::ReadLog(text);
    for (const bool overwrite : {false, true}) {
      std::vector<std::string> args = {name, "--from", "JO62QM", "-o", dir.File("out")};
      if (overwrite) args.push_back("--overwrite");
      const CommandRun run = Log(args, {{name, text}});
      const std::string written = ReadFile(dir.File("out"));
      const adif::LogReading after = adif::ReadLog(written);
      ASSERT_EQ(after.records.size(), before.records.size());
      for (std::size_t r = 0; r < after.records.size(); ++r) {
        const adif::Record& record = after.records[r];
        EXPECT_EQ(record.problem.empty(), before.records[r].problem.empty());
        if (!record.problem.empty()) continue;
        for (const adif::Field& field : before.records[r].fields) {
          // DXCC is the one field whose old value may change, and only with --overwrite: record
          // 3's 999 becomes 291. The ADX log has no DXCC to replace.
          const bool filled = field.name == "DXCC";
          EXPECT_EQ(record.Value(field.name),
                    filled && overwrite ? std::string("291") : field.value)
              << field.name;
        }
      }
      EXPECT_EQ(after.records[0].Find("DISTANCE") != nullptr, true);
      EXPECT_EQ(after.records[0].Find("ANT_AZ") != nullptr, true);
      EXPECT_EQ(after.records[0].Find("CQZ") != nullptr, true);
      if (!overwrite) {
        // Checked only without --overwrite, since a replaced value cannot be undone by taking
        // added fields out.
        EXPECT_EQ(WithoutAdded(written, before), text);
      }
    }
  }
  // Each pass writes to the same name, so the file now holds the last one: the ADX log with
  // --overwrite. Its new elements stand on their own lines with the two-blank indent of the old
  // ones.
  const std::string written = ReadFile(dir.File("out"));
  EXPECT_NE(written.find("<CQZ>15</CQZ>\n  <ITUZ>28</ITUZ>"), std::string::npos) << written;
}

TEST(LogCommand, RefusesWhatItCannotDo) {
  // Status 2 is for a command line that is refused as such, for example --overwrite without -o.
  // Status 1 is for one that is well formed but cannot be carried out: a log that is not there, a
  // --from that is no place (the first letters of a locator end at R), or an output folder that
  // does not exist.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{}, 2},
      {{"a.adi", "b.adi"}, 2},
      {{"a.adi", "--json", "--tsv"}, 2},
      {{"a.adi", "--overwrite"}, 2},
      {{"a.adi", "--ellipsoid", "moon"}, 2},
      {{"missing.adi"}, 1},
      {{"a.adi", "--from", "XX99"}, 1},
      {{"a.adi", "-o", "/nonexistent-folder/out.adi"}, 1},
  };
  for (const auto& [args, status] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const CommandRun run = Log(args, {{"a.adi", "<CALL:4>W1AW<EOR>"}});
    EXPECT_EQ(run.status, status);
    EXPECT_TRUE(run.err.starts_with("brelix log: ")) << run.err;
  }
  // The reader's error text reaches the user unchanged, after the name of the log.
  EXPECT_EQ(Log({"missing.adi"}, {}).err, "brelix log: missing.adi: No such file or directory\n");
}

}  // namespace
}  // namespace brelix::commands
