// The tests' one scripted host: a key a wait, keys due at ticks, time stepped and counted, and
// each choice of what happens when the program waits with its keys used up.
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace brelix::test {
namespace {

using platform::LeaveProgram;

// A key as one number: its character, then its scan code.
int Code(platform::Keystroke k) {
  return k.character * 256 + k.scan;
}
std::vector<int> Codes(std::initializer_list<platform::Keystroke> keys) {
  std::vector<int> codes;
  for (const platform::Keystroke k : keys) codes.push_back(Code(k));
  return codes;
}

// Waits as a program's polling loop does, taking each key; stops after `waits` idle steps.
std::vector<int> Waits(platform::Pc& pc, int waits) {
  std::vector<int> taken;
  for (int i = 0; i < waits; ++i) {
    pc.Idle();
    while (pc.keyboard.KeyWaiting()) taken.push_back(Code(pc.keyboard.ReadKeystroke()));
  }
  return taken;
}

bool EndsTheProgram(platform::Pc& pc) {
  try {
    pc.Idle();
  } catch (const LeaveProgram& leave) {
    return leave.reason == LeaveProgram::Reason::ScriptEnded;
  }
  return false;
}

TEST(ScriptedHostTest, HandsOverAKeyAWaitAndStepsTime) {
  ScriptedHost host({key::Letter('a'), key::Letter('b')}, AfterLastKey::kLetTimePass);
  host.ticks_per_idle = 3;
  int before_key = 0;
  host.before_key = [&](platform::Pc&) { ++before_key; };
  platform::Pc pc(host);
  EXPECT_EQ(Waits(pc, 4), Codes({key::Letter('a'), key::Letter('b')}));
  EXPECT_EQ(before_key, 2);
  EXPECT_EQ(host.KeysDelivered(), 2u);
  EXPECT_EQ(host.idles, 4);
  EXPECT_EQ(pc.timer.Ticks(), 12u);
  EXPECT_FALSE(host.Ended());
}

TEST(ScriptedHostTest, KeysDueAtATickArriveAsItBegins) {
  ScriptedHost host({}, AfterLastKey::kLetTimePass);
  host.keys_at = {{3, key::Letter('x')}};
  std::vector<std::uint32_t> seen;
  host.on_idle = [&](platform::Pc&, std::uint32_t tick) { seen.push_back(tick); };
  platform::Pc pc(host);
  for (int i = 0; i < 2; ++i) pc.Idle();
  EXPECT_FALSE(pc.keyboard.KeyWaiting());
  pc.Idle();
  EXPECT_TRUE(pc.keyboard.KeyWaiting());
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(ScriptedHostTest, WhatHappensAfterTheLastKey) {
  {  // ends at every wait, after its grace, with the screen kept
    ScriptedHost host({key::Enter});
    host.grace_idles = 2;
    platform::Pc pc(host);
    Waits(pc, 3);
    EXPECT_FALSE(host.last_screen.has_value());
    EXPECT_TRUE(EndsTheProgram(pc));
    EXPECT_TRUE(host.last_screen.has_value());
    EXPECT_TRUE(EndsTheProgram(pc));
  }
  {  // ends once, then answers Esc
    ScriptedHost host({key::Enter}, AfterLastKey::kEndOnceThenAnswerEsc);
    platform::Pc pc(host);
    Waits(pc, 1);
    EXPECT_TRUE(EndsTheProgram(pc));
    EXPECT_TRUE(host.Ended());
    EXPECT_EQ(Waits(pc, 2), Codes({key::Esc, key::Esc}));
    host.SetKeys({key::Tab});
    EXPECT_FALSE(host.Ended());
    EXPECT_EQ(Waits(pc, 1), Codes({key::Tab}));
  }
  {  // only lets time pass
    ScriptedHost host({}, AfterLastKey::kLetTimePass);
    platform::Pc pc(host);
    EXPECT_TRUE(Waits(pc, 5).empty());
    EXPECT_EQ(pc.timer.Ticks(), 5u);
  }
}

TEST(ScriptedHostTest, AWaitWithoutEndFailsOrEndsTheProgram) {
  {
    ScriptedHost host({}, AfterLastKey::kLetTimePass);
    host.fail_after_idles = 3;
    platform::Pc pc(host);
    Waits(pc, 3);
    EXPECT_THROW(pc.Idle(), std::runtime_error);
  }
  {
    ScriptedHost host({}, AfterLastKey::kLetTimePass);
    host.end_after_idles = 3;
    platform::Pc pc(host);
    Waits(pc, 3);
    EXPECT_TRUE(EndsTheProgram(pc));
  }
}

TEST(ScriptedHostTest, SamplesTheToneAndReadsTheScreenAtAnyPoint) {
  ScriptedHost host({}, AfterLastKey::kLetTimePass);
  host.sample_tone = true;
  platform::Pc pc(host);
  pc.video.SetMode(static_cast<std::uint8_t>(platform::VideoMode::Graphics640x480));
  Waits(pc, 2);
  ASSERT_EQ(host.samples.size(), 2u);
  EXPECT_EQ(host.samples[1].tick, 2u);
  EXPECT_FALSE(host.tone_heard);
  EXPECT_EQ(ScriptedHost::Screen(pc).columns, 80);
}

}  // namespace
}  // namespace brelix::test
