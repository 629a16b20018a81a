// The monkey test: the whole program, start-up to exit, on seeded random keys with a city list
// and a saved Menu present, started again whenever it ends, with a file operation failing now
// and then. No key may crash it or trip a
// sanitizer, every end must give back the text screen, and every BRELIX.CFG or BRELIX.DOC that
// a key wrote must be complete. MONKEY_KEYS sets the number of keys (default 100000) and
// MONKEY_SEED the seed (default random, printed so that a failing run can be replayed).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "hosts/support/screen_dump.h"
#include "program/app/startup.h"
#include "tests/reliability/monkey_host.h"
#include "tests/reliability/scratch_dir.h"
#include "tests/support/headless_run.h"
#include "tests/support/sample_files.h"

namespace brelix {
namespace {

std::uint64_t SeedFromEnvironment() {
  if (const char* s = std::getenv("MONKEY_SEED"); s != nullptr && *s != '\0') {
    return std::strtoull(s, nullptr, 10);
  }
  return std::random_device{}();
}

long KeysFromEnvironment() {
  if (const char* s = std::getenv("MONKEY_KEYS"); s != nullptr && *s != '\0') {
    return std::strtol(s, nullptr, 10);
  }
  return 100000;
}

TEST(Monkey, RandomKeysNeverBreakTheProgramOrItsFiles) {
  const std::uint64_t seed = SeedFromEnvironment();
  const long keys = KeysFromEnvironment();
  const std::string replay =
      "MONKEY_SEED=" + std::to_string(seed) + " MONKEY_KEYS=" + std::to_string(keys);
  std::cout << "monkey: " << replay << std::endl;
  SCOPED_TRACE("replay with " + replay);

  testing::ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  testing::WriteBytes(dir / "CITYDATA.TXT", fuzz::SampleCityFile());
  testing::WriteBytes(dir / "BRELIX.CFG", fuzz::SampleConfigFile());
  testing::MonkeyHost host(seed, keys, dir);

  while (host.KeysLeft()) {
    platform::Pc pc(host);
    pc.dos.SetExecutablePath(dir / "BRELIX.EXE");
    pc.dos.SetCurrentDirectory(dir.path());
    const std::uint8_t mode_at_start = pc.video.GetMode();
    // The screen just before the exit handler gives back the text mode: the report, if any.
    std::vector<std::string> last_screen;
    pc.video.SetModeSetObserver([&](const platform::Video& before, std::uint8_t) {
      last_screen = platform::TextDump(before);
    });
    ++host.figures.runs;
    const int status = app::RunBrelix(pc);
    if (status == 0 && host.KeysLeft()) ++host.figures.alt_x;
    if (status != 0) ++host.figures.other_ends;
    ASSERT_EQ(status, 0) << "the program ended with code " << status << " after "
                         << host.figures.keys_sent << " keys; the last keys: " << host.RecentKeys()
                         << "\nthe screen:\n"
                         << test_support::Rows(last_screen);
    ASSERT_EQ(pc.video.GetMode(), mode_at_start) << "an end that kept the graphics screen";
    host.CheckFiles();
    ASSERT_EQ(host.fault, "") << "after " << host.figures.keys_sent << " keys";
  }
  const auto& f = host.figures;
  std::cout << "monkey: " << f.keys_sent << " keys, " << f.runs << " runs, " << f.alt_x
            << " Alt-X, " << f.f5_pressed << " F5, " << f.configs_checked << " BRELIX.CFG checked, "
            << f.documents_checked << " BRELIX.DOC checked, " << f.faults_armed
            << " file faults injected" << std::endl;
  RecordProperty("keys_sent", std::to_string(f.keys_sent));
  RecordProperty("configs_checked", std::to_string(f.configs_checked));
  EXPECT_GT(f.configs_checked, 0) << "no save was seen";
}

}  // namespace
}  // namespace brelix
