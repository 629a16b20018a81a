// The idle step's floating-point environment and the tick it asks the host to wake at, and the
// host options of the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstdint>

#include "hosts/support/options.h"
#include "platform/leave.h"
#include "platform/pc.h"

namespace brelix::platform {
namespace {

// Records what the host code sees of the floating-point environment.
class ProbeHost : public Host {
 public:
  // Reads the traps and flags before it divides, since the division raises the divide-by-zero flag
  // itself. The throw comes last, so that the environment is already changed when the exception
  // leaves.
  void Idle(Pc&) override {
    traps_seen = fegetexcept();
    flags_seen = std::fetestexcept(FE_ALL_EXCEPT);
    // Volatile keeps the compiler from working out the quotient in advance; the division has to
    // happen at run time.
    volatile double zero = 0.0;
    volatile double quotient = 1.0 / zero;  // must not trap here
    (void)quotient;
    if (throw_after) throw LeaveProgram{LeaveProgram::Reason::HostClosed};
  }
  // -1 shows that Idle was never called, as 0 is the value the test expects.
  int traps_seen = -1;
  int flags_seen = -1;
  bool throw_after = false;
};

TEST(PcIdle, HostCodeRunsWithoutTrapsAndTheProgramsEnvironmentReturns) {
  // The program's environment must come back on both ways out of the host, the plain return and
  // the exception.
  for (const bool throwing : {false, true}) {
    ProbeHost host;
    host.throw_after = throwing;
    Pc pc(host);
    std::feclearexcept(FE_ALL_EXCEPT);
    // Inexact is the program's own flag, to be found again afterwards. It is not among the traps
    // enabled next, so ordinary rounding does not trap.
    std::feraiseexcept(FE_INEXACT);
    feenableexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    try {
      pc.Idle();
    } catch (const LeaveProgram&) {
    }
    // Both values are read first and the traps then switched off, before the checks run any code
    // of the test library.
    const int traps_after = fegetexcept();
    const int flags_after = std::fetestexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(host.traps_seen, 0);
    EXPECT_EQ(host.flags_seen, 0);
    EXPECT_EQ(traps_after, FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    EXPECT_EQ(flags_after, FE_INEXACT);  // the host's divide by zero is not the program's
  }
}

// Records the tick the waiting loop asked for.
class WakeTickHost : public Host {
 public:
  void Idle(Pc& pc) override { wake_tick = pc.WakeTick(); }
  std::uint32_t wake_tick = 0;
};

// The wake tick is now plus the ticks asked for, at least now + 1 and at most kTicksPerDay. Two
// ticks before midnight, 3 ticks would give kDay + 1 and are cut to kDay; 0 ticks at 100 still
// give 101.
TEST(PcIdle, AsksToWakeAtTheTicksGivenButNotPastMidnight) {
  struct Case {
    std::uint32_t now, ticks, wake_tick;
  };
  constexpr std::uint32_t kDay = Timer::kTicksPerDay;
  const Case cases[] = {
      {100, 1, 101},           {100, 3, 103},       {100, 0, 101},  // at least the next tick
      {kDay - 2, 1, kDay - 1}, {kDay - 2, 3, kDay},  // the turn of the day comes first
      {kDay - 1, kDay, kDay},  {0, kDay, kDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.now << " + " << c.ticks);
    WakeTickHost host;
    Pc pc(host);
    pc.timer.SetTicks(c.now);
    pc.IdleFor(c.ticks);
    EXPECT_EQ(host.wake_tick, c.wake_tick);
    // The request of IdleFor must not outlast its call: after IdleFor(3) at tick 100 asked for
    // 103, a plain step asks for 101 again.
    pc.Idle();
    EXPECT_EQ(host.wake_tick, std::min(c.now + 1, kDay)) << "a plain idle step: the next tick";
  }
}

// Takes a vector so that a test can write its arguments as a braced list.
ParsedCommandLine Parse(std::vector<std::string_view> arguments) {
  return ParseCommandLine(arguments);
}

// Options with a value are accepted both as two words and joined by an equals sign, as
// --screen=s.txt shows.
TEST(CommandLine, TakesTheHeadlessOptions) {
  const auto parsed = Parse({"--headless", "--keys", "k.txt", "--screen=s.txt", "--png", "p.png",
                             "--time", "09:05:03", "--dos-version", "3", "--display", "mono",
                             "--free-clusters", "10", "--fail-file-op", "4", "--text-rows", "50"});
  ASSERT_FALSE(parsed.error) << *parsed.error;
  const CommandLine& line = parsed.command_line;
  EXPECT_EQ(line.keys_file, "k.txt");
  EXPECT_EQ(line.screen_file, "s.txt");
  EXPECT_EQ(line.screenshot_file, "p.png");
  EXPECT_EQ(line.pc.start_time.hours, 9);
  EXPECT_EQ(line.pc.start_time.seconds, 3);
  EXPECT_EQ(line.pc.dos_major_version, 3);
  // The mono display is 7, against the 8 that holds without the option.
  EXPECT_EQ(line.pc.display_combination_code, 7);
  EXPECT_EQ(line.pc.free_clusters, 10u);
  EXPECT_EQ(line.pc.fail_file_operation, 4);
  EXPECT_EQ(line.pc.start_text_rows, 50);
  const auto flags = Parse({"--user-data", "--fail-allocation"});
  ASSERT_FALSE(flags.error) << *flags.error;
  EXPECT_TRUE(flags.command_line.pc.user_data_directory);
  EXPECT_TRUE(flags.command_line.pc.fail_allocation);
  // An option that is a plain switch refuses a value.
  EXPECT_TRUE(Parse({"--user-data=yes"}).error);
  const auto defaults = Parse({"--headless"});
  EXPECT_FALSE(defaults.command_line.pc.user_data_directory);
  EXPECT_FALSE(defaults.command_line.pc.fail_allocation);
  EXPECT_EQ(defaults.command_line.pc.start_time.hours, 12);
  EXPECT_EQ(defaults.command_line.pc.dos_major_version, 7);
  EXPECT_EQ(defaults.command_line.pc.display_combination_code, 8);
  // Without the option the field stays empty, which differs from a given count of 0.
  EXPECT_FALSE(defaults.command_line.pc.free_clusters);
}

// Covers unknown names, a missing value, values out of range or of the wrong form, and a value
// given to a switch. A number alone is not enough for --text-rows: 50 is taken above, 30 is
// refused.
TEST(CommandLine, RefusesWhatItDoesNotKnow) {
  const std::vector<std::vector<std::string_view>> bad = {
      {"--bogus"},
      {"--keys"},
      {"--time", "25:00:00"},
      {"--time", "12"},
      {"--display", "cga"},
      {"--dos-version", "x"},
      {"--free-clusters", "-1"},
      {"--text-rows", "30"},
      {"--headless=yes"},
  };
  for (const auto& arguments : bad) {
    EXPECT_TRUE(Parse(arguments).error) << arguments[0];
  }
}

}  // namespace
}  // namespace brelix::platform
