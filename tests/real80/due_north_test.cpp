// A distance typed from the default stations with no azimuth typed places station B due north of
// A, and the azimuth shown is 0:00:00 on every platform: the sign of sin(lonA - lonB), which
// decides between 0 and 360, comes from the last bits of 80-bit results (with binary128 long
// double it gave 360:00:00 for some of these distances).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/menu_script_support.h"

namespace brelix {
namespace {

struct DueNorthCase {
  const char* units;     // the keys that choose the unit first
  const char* distance;  // typed over the whole distance field
};

TEST(DueNorth, ShowsTheAzimuthZero) {
  const DueNorthCase cases[] = {{"", "250"},       {"", "333"},     {"", "500"},
                                {"<F3>", "250"},   {"<F3>", "333"}, {"<F3>", "501"},
                                {"<F3><F3>", "7"}, {"", "9999"}};
  for (const DueNorthCase& c : cases) {
    std::string distance = c.distance;
    distance.resize(11, ' ');
    const std::string script =
        std::string(c.units) + "<Down><Down><Down><Down><Down><Down><Home>" + distance + "<Enter>";
    test_support::HeadlessRun run;
    const test_support::HeadlessResult result = run.RunBrelix(script);
    ASSERT_TRUE(result.script_ended) << script;
    EXPECT_TRUE(menu_e2e::ShowsCells(result.screen, {16, 44, "  0:00:00   "}))
        << c.units << c.distance << "\n"
        << test_support::Rows(result.screen);
    EXPECT_TRUE(menu_e2e::ShowsCells(result.screen, {13, 44, "151:12:30 E "}))
        << c.units << c.distance;
  }
}

}  // namespace
}  // namespace brelix
