// The keyboard buffer and shift states, the tick counter with the time of day, and the tone.
#include <gtest/gtest.h>

#include "platform/bios_keyboard.h"
#include "platform/timer.h"

namespace brelix::platform {
namespace {

TEST(Keyboard, DeliversKeystrokesInOrderAndHoldsFifteen) {
  Keyboard keyboard;
  EXPECT_FALSE(keyboard.KeyWaiting());
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(keyboard.StoreKeystroke({static_cast<std::uint8_t>('a' + i), 0x1E}));
  }
  EXPECT_FALSE(keyboard.StoreKeystroke({'z', 0x2C}));  // the buffer is full
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_TRUE(keyboard.KeyWaiting());  // testing does not take the key
  for (int i = 0; i < 15; ++i) EXPECT_EQ(keyboard.ReadKeystroke().character, 'a' + i);
  EXPECT_FALSE(keyboard.KeyWaiting());
}

TEST(Keyboard, ShiftStatesHeldForOneReadFallBackAfterwards) {
  Keyboard keyboard;
  keyboard.SetShiftStates({0x02, 0x01});
  keyboard.HoldShiftStatesForOneRead({0x01, 0x00});
  EXPECT_EQ(keyboard.GetShiftStates().flags, 0x01);
  const ShiftStates later = keyboard.GetShiftStates();
  EXPECT_EQ(later.flags, 0x02);
  EXPECT_EQ(later.extended, 0x01);
  EXPECT_EQ(keyboard.ShiftStateReads(), 2);
}

TEST(Timer, TimeOfDayFollowsTheTicksSinceMidnight) {
  struct Case {
    int h, m, s;
  } cases[] = {{0, 0, 0}, {9, 5, 3}, {12, 0, 0}, {14, 30, 0}, {23, 59, 59}};
  for (const auto& c : cases) {
    Timer timer;
    timer.SetTicks(Timer::TicksAt(c.h, c.m, c.s));
    const TimeOfDay time = timer.GetTimeOfDay();
    EXPECT_EQ(time.hours, c.h);
    EXPECT_EQ(time.minutes, c.m);
    EXPECT_EQ(time.seconds, c.s);
  }
  // 18.2 ticks a second: 19 ticks are a little over a second.
  Timer timer;
  timer.SetTicks(Timer::TicksAt(12, 0, 0));
  timer.AdvanceTicks(19);
  EXPECT_EQ(timer.GetTimeOfDay().seconds, 1);
}

TEST(Timer, CounterWrapsAtMidnightAndItsLowWordWrapsAt65536) {
  Timer timer;
  timer.SetTicks(Timer::kTicksPerDay - 1);
  timer.AdvanceTicks(2);
  EXPECT_EQ(timer.Ticks(), 1u);
  EXPECT_EQ(timer.GetTimeOfDay().hours, 0);
  timer.SetTicks(0x1FFFF);
  EXPECT_EQ(timer.TickCountLow(), 0xFFFF);
  timer.AdvanceTicks(1);
  EXPECT_EQ(timer.TickCountLow(), 0);
}

TEST(Timer, ToneSoundsWhileBothGateBitsAreSetAfterTheDivisorIsLoaded) {
  Timer timer;
  timer.OutPort(0x43, 0xB6);
  timer.OutPort(0x42, 0xA0);
  timer.OutPort(0x61, timer.InPort(0x61) | 0x03);
  EXPECT_FALSE(timer.ToneOn());  // only the low byte of the count so far
  timer.OutPort(0x42, 0x05);
  EXPECT_TRUE(timer.ToneOn());
  EXPECT_EQ(timer.Divisor(), 1440);
  EXPECT_NEAR(timer.ToneHz(), 828.6, 0.05);
  timer.OutPort(0x61, timer.InPort(0x61) & 0xFD);  // the speaker bit alone off
  EXPECT_FALSE(timer.ToneOn());
  timer.OutPort(0x61, timer.InPort(0x61) | 0x03);
  EXPECT_TRUE(timer.ToneOn());
  timer.OutPort(0x61, timer.InPort(0x61) & 0xFC);
  EXPECT_FALSE(timer.ToneOn());
  EXPECT_EQ(timer.InPort(0x61) & 0x03, 0);
}

}  // namespace
}  // namespace brelix::platform
