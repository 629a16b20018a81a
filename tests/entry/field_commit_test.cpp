// The decimal-number reader of the number rows and the error signal on the emulated timer.
#include <gtest/gtest.h>

#include <cfenv>
#include <optional>
#include <string>

#include "model/entry/decimal_number.h"
#include "program/screen/error_signal.h"
#include "tests/support/menu_fixture.h"

namespace brelix {
namespace {

TEST(ReadDecimalNumber, ReadsTheWholeTextOrNothing) {
  struct Case {
    const char* text;
    std::optional<Real80> value;
  };
  const Case cases[] = {
      {"432", 432.0_r80},
      {"432.5", 432.5_r80},
      {".5", 0.5_r80},
      {"5.", 5.0_r80},
      {"4.32E2", 432.0_r80},
      {"1E3", 1000.0_r80},
      {"1e-1", 0.1_r80},
      {"2E+2", 200.0_r80},
      {"   30", 30.0_r80},
      {"0", 0.0_r80},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"12.3.4", std::nullopt},
      {"20 ", std::nullopt},
      {"1E", std::nullopt},
      {"E3", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"4 32", std::nullopt},
      {"432MHz", std::nullopt},
      {"1E99999", std::nullopt},
      {"1E300", 1E300_r80},
      // Every number up to the largest 64-bit value is one; a fuzz input (1E302) found that
      // orders above 1E300 were refused.
      {"1E302", 1E302_r80},
      {"1.7976931348623157E308", 1.7976931348623157E308_r80},
      {"1.7976931348623159E308", std::nullopt},
      {"1E309", std::nullopt},
      {"0E99999", 0.0_r80},
      {"0.000", 0.0_r80},
      {"1E-99999", 0.0_r80},
      {"0.00123E3", 1.23_r80},
      {"000123", 123.0_r80},
      {"\xff\x01", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto value = entry::ReadDecimalNumber(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (value) {
      EXPECT_EQ(*value, *c.value) << '"' << c.text << '"';
    }
  }
}

// Numbers too large for the program's 64-bit slots are refused before any arithmetic that would
// overflow: with the program's floating-point traps on, reading them does not fault.
TEST(ReadDecimalNumber, HugeNumbersRaiseNoOverflow) {
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
  const bool refused = !entry::ReadDecimalNumber("1E400") && !entry::ReadDecimalNumber("9E99999") &&
                       !entry::ReadDecimalNumber("99999999999E300") &&
                       !entry::ReadDecimalNumber("1.7976931348623159E308");
  fedisableexcept(FE_ALL_EXCEPT);
  feclearexcept(FE_ALL_EXCEPT);
  EXPECT_TRUE(refused);
}

// What the speaker did during one error signal, tick by tick.
struct BeepRecord {
  int tone_ticks = 0;
  int text_ticks = 0;
  double tone_hz = 0;
};

BeepRecord RunErrorBeep(bool beep_on, std::uint32_t start_tick, std::uint32_t ticks_per_idle = 1) {
  testing_menu::MenuOnPc m;
  m.host.ticks_per_idle = ticks_per_idle;
  m.pc.timer.SetTicks(start_tick);
  m.s.LastTick = m.pc.timer.TickCountLow();  // as the key wait leaves it
  m.menu.BeepOn = beep_on;
  screen::ErrorSignal(m.s, m.menu.BeepOn);
  BeepRecord r;
  r.text_ticks = static_cast<int>(m.pc.timer.Ticks() - start_tick);
  // The tone sounds from the start to the last tick at which the speaker was still on.
  std::uint32_t last_on = start_tick;
  for (const auto& sample : m.host.samples) {
    if (!sample.tone_on) continue;
    last_on = sample.tick;
    r.tone_hz = sample.tone_hz;
  }
  r.tone_ticks = static_cast<int>(last_on - start_tick);
  EXPECT_FALSE(m.pc.timer.ToneOn()) << "the tone is off when the signal ends";
  if (!beep_on) {
    for (const auto& sample : m.host.samples) EXPECT_FALSE(sample.tone_on);
  }
  return r;
}

TEST(ErrorBeep, ToneOfEightTicksWithinFifteenTicksOfText) {
  const BeepRecord r = RunErrorBeep(true, 1000);
  EXPECT_EQ(r.text_ticks, 15);
  EXPECT_EQ(r.tone_ticks, 8);
  EXPECT_NEAR(r.tone_hz, 828.6, 0.05);
}

TEST(ErrorBeep, SilentWithTheBeepOffForTheSameTime) {
  const BeepRecord r = RunErrorBeep(false, 1000);
  EXPECT_EQ(r.text_ticks, 15);
}

TEST(ErrorBeep, SameTimingAcrossTheCounterWordsWrap) {
  const BeepRecord r = RunErrorBeep(true, 0x1FFFA);
  EXPECT_EQ(r.text_ticks, 15);
  EXPECT_EQ(r.tone_ticks, 8);
}

// A host whose clock jumps far ahead between two readings still ends the wait at once.
TEST(ErrorBeep, WaitStaysBoundedWhenTheClockJumps) {
  const BeepRecord r = RunErrorBeep(true, 1000, 40);
  EXPECT_EQ(r.text_ticks, 40);
}

}  // namespace
}  // namespace brelix
