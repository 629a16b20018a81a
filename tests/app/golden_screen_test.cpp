// Whole screens compared with golden dumps in tests/golden: the Menu as it starts, the city
// picker, a help page and an exit report. A screen that differs is written beside its golden
// dump as NAME.actual.txt, to be compared (and, when the change is meant, copied over it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/support/headless_run.h"

namespace brelix {
namespace {

using test_support::HeadlessRun;
using test_support::Rows;

struct GoldenCase {
  const char* name;    // tests/golden/NAME.txt
  const char* script;  // the key script
  const char* snap;    // the snapshot compared, or nullptr for the final screen
  int dos_major_version;
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
  *out << c.name;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GoldenScreenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScreenTest, MatchesItsGoldenDump) {
  const GoldenCase& c = GetParam();
  HeadlessRun run;
  run.settings().dos_major_version = c.dos_major_version;
  run.WriteFile("CITYDATA.TXT", ReadAll(BRELIX_CITY_DATA));
  const auto result = run.RunBrelix(c.script);
  ASSERT_TRUE(c.snap == nullptr || result.snaps.count(c.snap)) << c.name;
  const std::string actual = Rows(c.snap ? result.snaps.at(c.snap) : result.screen) + "\n";

  const std::filesystem::path golden = std::filesystem::path(BRELIX_GOLDEN_DIR) / c.name;
  const std::filesystem::path golden_file = golden.string() + ".txt";
  const std::filesystem::path actual_file = golden.string() + ".actual.txt";
  const bool have_golden = std::filesystem::exists(golden_file);
  if (have_golden && ReadAll(golden_file) == actual) {
    std::filesystem::remove(actual_file);
    return;
  }
  std::ofstream(actual_file, std::ios::binary) << actual;
  ADD_FAILURE() << (have_golden ? "the screen differs from " : "there is no ") << golden_file
                << "; the screen is in " << actual_file << ":\n"
                << actual;
}

const GoldenCase kGoldenScreens[] = {
    {"menu", "", nullptr, 7},
    {"picker", "<F11><snap picker>", "picker", 7},
    {"help_page", "<F1><PgDn><snap help>", "help", 7},
    {"exit_report_old_dos", "", nullptr, 3},
};

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreenTest, ::testing::ValuesIn(kGoldenScreens),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace brelix
