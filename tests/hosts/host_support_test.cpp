// The tables the interactive hosts share: typed characters in code page 437, EGA colours and their
// nearest terminal colours, the BIOS codes of the keys, and the host clock as ticks.
#include <gtest/gtest.h>

#include <string>

#include "hosts/support/bios_keys.h"
#include "hosts/support/colours.h"
#include "hosts/support/host_clock.h"
#include "platform/timer.h"

namespace brelix::platform {
namespace {

TEST(TypedCharacters, CodePage437CharactersAndNoControlCodes) {
  const struct {
    char32_t typed;
    // Both are empty in a row that expects no keystroke; a row must fill both or neither.
    std::optional<std::uint8_t> character, scan;
  } cases[] = {
      {U'a', 'a', 0x1E},    {U'\u00E9', 0x82, 0},
      {U'\u00DF', 0xE1, 0}, {U'\u266B', {}, {}},  // the glyph of the control code 0x0E
      {U'\t', {}, {}},      {U'\u20AC', {}, {}},  // the euro sign is not in the code page
      {U'\u2302', {}, {}},                        // the glyph of 0x7F
  };
  for (const auto& c : cases) {
    const auto key = BiosKeystrokeForTypedCharacter(c.typed);
    // Compares presence first. Once it holds, a missing keystroke means an empty row, and the
    // continue below keeps both optionals from being read.
    ASSERT_EQ(key.has_value(), c.character.has_value()) << static_cast<unsigned>(c.typed);
    if (!key) continue;
    EXPECT_EQ(key->character, *c.character);
    EXPECT_EQ(key->scan, *c.scan);
  }
}

// Each channel has two bits: the low three bits of the value add 0xAA to blue, green and red, the
// next three add 0x55 in the same order. So 0x26, binary 100110, is red 0xAA + 0x55 = 0xFF, green
// 0xAA and blue 0.
TEST(Colours, EgaValuesOfThePalette) {
  const struct {
    std::uint8_t ega;
    textmode::Rgb rgb;
  } cases[] = {
      {0x00, {0, 0, 0}},          {0x3F, {255, 255, 255}},    {0x11, {0x00, 0x55, 0xAA}},
      {0x26, {0xFF, 0xAA, 0x00}}, {0x02, {0x00, 0xAA, 0x00}}, {0x14, {0xAA, 0x55, 0x00}},
      {0x38, {0x55, 0x55, 0x55}}, {0x3A, {0x55, 0xFF, 0x55}},
  };
  for (const auto& c : cases) EXPECT_EQ(textmode::EgaToRgb(c.ega), c.rgb) << int(c.ega);
}

TEST(Colours, NearestTerminalColours) {
  EXPECT_EQ(NearestOf256({255, 255, 255}), 231);
  // Black and white are expected at 16 and 231, the two ends of the 6x6x6 colour cube, not among
  // the first 16 entries, whose colours a terminal's user can change.
  EXPECT_EQ(NearestOf256({0, 0, 0}), 16);
  // The cube's levels are 0, 95, 135, 175, 215 and 255. Green 0xAA is 170, so 175 is nearest, at
  // index 16 + 6 * 3 = 34.
  EXPECT_EQ(Xterm256Colour(NearestOf256({0x00, 0xAA, 0x00})), (textmode::Rgb{0, 175, 0}));
  EXPECT_EQ(NearestOf16({0x00, 0xAA, 0x00}), 2);
  EXPECT_EQ(NearestOf16({0xFF, 0xFF, 0xFF}), 15);
  EXPECT_EQ(NearestOf16({0xFF, 0xFF, 0xFF}, true), 7);  // eight colours: light grey is brightest
  EXPECT_EQ(NearestOf16({0x55, 0xFF, 0x55}), 10);
}

// Every colour of the VGA palette after a mode set, and the Menu's own orange and blue, in the
// terminal's colours: 16 (the PC's text colours), 8 (bright ones as bold foregrounds), 256.
TEST(Colours, EveryPaletteColourInEachTerminalDepth) {
  // Terminals number red 1 and blue 4, the reverse of the EGA bits, which is why the row for EGA
  // 0x01 expects 4 and the row for 0x04 expects 1.
  constexpr int kBlack = 0, kRed = 1, kGreen = 2, kBrown = 3, kBlue = 4, kMagenta = 5, kCyan = 6,
                kGrey = 7;
  const struct {
    std::uint8_t ega;
    int of16;
    // With eight colours a bright foreground becomes its dark colour plus bold: 10 in sixteen
    // colours is 2 with bold here. Backgrounds have no such help, so the next field is a bare
    // number.
    TerminalColour eight_foreground;
    int eight_background;
    // Greys may come from the grey ramp instead of the cube: 0xAA is 170, and the ramp's 168 is
    // nearer than the cube's 175.
    textmode::Rgb of256;
  } cases[] = {
      {0x00, 0, {kBlack, false}, kBlack, {0x00, 0x00, 0x00}},
      {0x01, 4, {kBlue, false}, kBlue, {0x00, 0x00, 0xAF}},
      {0x02, 2, {kGreen, false}, kGreen, {0x00, 0xAF, 0x00}},
      {0x03, 6, {kCyan, false}, kCyan, {0x00, 0xAF, 0xAF}},
      {0x04, 1, {kRed, false}, kRed, {0xAF, 0x00, 0x00}},
      {0x05, 5, {kMagenta, false}, kMagenta, {0xAF, 0x00, 0xAF}},
      {0x14, 3, {kBrown, false}, kBrown, {0xAF, 0x5F, 0x00}},
      {0x07, 7, {kGrey, false}, kGrey, {0xA8, 0xA8, 0xA8}},
      {0x38, 8, {kBlack, true}, kBlack, {0x58, 0x58, 0x58}},
      {0x39, 12, {kBlue, true}, kBlue, {0x5F, 0x5F, 0xFF}},
      {0x3A, 10, {kGreen, true}, kGreen, {0x5F, 0xFF, 0x5F}},
      {0x3B, 14, {kCyan, true}, kCyan, {0x5F, 0xFF, 0xFF}},
      {0x3C, 9, {kRed, true}, kRed, {0xFF, 0x5F, 0x5F}},
      {0x3D, 13, {kMagenta, true}, kMagenta, {0xFF, 0x5F, 0xFF}},
      {0x3E, 11, {kBrown, true}, kBrown, {0xFF, 0xFF, 0x5F}},
      {0x3F, 15, {kGrey, true}, kGrey, {0xFF, 0xFF, 0xFF}},
      // The Menu's labels, orange: brown or yellow, never red.
      {0x26, 3, {kBrown, false}, kBrown, {0xFF, 0xAF, 0x00}},
      {0x11, 12, {kBlue, true}, kBlue, {0x00, 0x5F, 0xAF}},  // the Menu's blue
  };
  for (const auto& c : cases) {
    const textmode::Rgb rgb = textmode::EgaToRgb(c.ega);
    // Plain RGB distance between the colours of this table would not satisfy the last row: 0x11 is
    // 00 55 AA, one channel away from the colour of 0x01 (expected 4) but two away from that of
    // 0x39 (expected 12).
    EXPECT_EQ(NearestTerminalColour(rgb, ColourDepth::Sixteen, true).colour, c.of16) << int(c.ega);
    EXPECT_EQ(NearestTerminalColour(rgb, ColourDepth::Eight, true), c.eight_foreground)
        << int(c.ega);
    EXPECT_EQ(NearestTerminalColour(rgb, ColourDepth::Eight, false),
              (TerminalColour{c.eight_background, false}))
        << int(c.ega);
    // The index is turned back into its colour, so the table can state the colour a viewer sees
    // and need not fix which entry supplies it.
    EXPECT_EQ(Xterm256Colour(NearestTerminalColour(rgb, ColourDepth::Palette256, false).colour),
              c.of256)
        << int(c.ega);
    // Direct colour keeps every bit, packed with red highest: 0x26 gives 0xFFAA00.
    EXPECT_EQ(NearestTerminalColour(rgb, ColourDepth::Direct, true).colour,
              rgb.red << 16 | rgb.green << 8 | rgb.blue);
  }
}

// The modifiers stand in the order Shift, Ctrl, Alt. Grey cursor keys carry character 0xE0 and the
// keypad's carry 0, with the same scan codes, while the keypad's Enter has 0xE0 as its scan code.
// F1 to F10 run from 0x3B to 0x44, but F11 and F12 jump to 0x85 and 0x86, so no single offset
// serves all twelve.
TEST(BiosKeys, TheKeysTheProgramActsOn) {
  const struct {
    HostKey key;
    Modifiers mods;
    std::uint8_t character, scan;
  } cases[] = {
      {HostKey::F1, {}, 0, 0x3B},
      {HostKey::F10, {}, 0, 0x44},
      {HostKey::F11, {}, 0, 0x85},
      {HostKey::F12, {}, 0, 0x86},
      {HostKey::F11, {false, false, true}, 0, 0x8B},
      {HostKey::F12, {false, false, true}, 0, 0x8C},
      {HostKey::F1, {true, false, false}, 0, 0x54},
      {HostKey::Tab, {}, 0x09, 0x0F},
      {HostKey::Tab, {true, false, false}, 0, 0x0F},
      {HostKey::Tab, {false, true, false}, 0, 0x94},
      {HostKey::Enter, {}, 0x0D, 0x1C},
      {HostKey::Esc, {}, 0x1B, 0x01},
      {HostKey::Backspace, {}, 0x08, 0x0E},
      {HostKey::Up, {}, 0xE0, 0x48},
      {HostKey::Up, {true, false, false}, 0xE0, 0x48},
      {HostKey::Down, {}, 0xE0, 0x50},
      {HostKey::Home, {}, 0xE0, 0x47},
      {HostKey::End, {}, 0xE0, 0x4F},
      {HostKey::PgUp, {}, 0xE0, 0x49},
      {HostKey::PgDn, {}, 0xE0, 0x51},
      {HostKey::Ins, {}, 0xE0, 0x52},
      {HostKey::Del, {}, 0xE0, 0x53},
      {HostKey::Left, {false, true, false}, 0xE0, 0x73},
      {HostKey::PadLeft, {}, 0, 0x4B},
      {HostKey::PadDel, {}, 0, 0x53},
      {HostKey::PadEnter, {}, 0x0D, 0xE0},
  };
  for (const auto& c : cases) {
    const auto stroke = BiosKeystroke(c.key, c.mods);
    ASSERT_TRUE(stroke.has_value()) << static_cast<int>(c.key);
    EXPECT_EQ(stroke->character, c.character) << static_cast<int>(c.key);
    EXPECT_EQ(stroke->scan, c.scan) << static_cast<int>(c.key);
  }
}

TEST(BiosKeys, CharactersAltAndCtrl) {
  const struct {
    // Alt gives character 0 with the key's scan code, except that the digits have their own codes:
    // Alt-1 is 0x78, not the 0x02 of the plain key. Ctrl-C gives 3, the letter's place in the
    // alphabet. The case of the letter makes no difference to either.
    Keystroke got, want;
  } cases[] = {
      {BiosKeystrokeForCharacter('a'), {'a', 0x1E}}, {BiosKeystrokeForCharacter('Q'), {'Q', 0x10}},
      {BiosKeystrokeForCharacter(','), {',', 0x33}}, {BiosKeystrokeForCharacter(':'), {':', 0x27}},
      {BiosKeystrokeForCharacter(' '), {' ', 0x39}}, {BiosKeystrokeForCharacter('0'), {'0', 0x0B}},
      {BiosKeystrokeForCharacter(0x82), {0x82, 0}},  {*BiosAltKeystroke('x'), {0, 0x2D}},
      {*BiosAltKeystroke('1'), {0, 0x78}},           {*BiosCtrlKeystroke('c'), {0x03, 0x2E}},
      {*BiosAltKeystroke('X'), {0, 0x2D}},           {*BiosCtrlKeystroke('C'), {0x03, 0x2E}},
      {BiosKeystrokeForCharacter('{'), {'{', 0x1A}}, {BiosKeystrokeForCharacter('|'), {'|', 0x2B}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.character, c.want.character);
    EXPECT_EQ(c.got.scan, c.want.scan) << int(c.want.character);
  }
  // Combinations without a keystroke come back empty, not as a zero keystroke.
  EXPECT_FALSE(BiosAltKeystroke(' ').has_value());
  EXPECT_FALSE(BiosCtrlKeystroke('1').has_value());
}

TEST(HostClock, TicksSinceMidnight) {
  EXPECT_EQ(ClockAt(0.0).ticks_since_midnight, 0u);
  EXPECT_EQ(ClockAt(3600.0).ticks_since_midnight, 65543u);  // 18.2065 ticks a second
  // Seconds times the rate would give about 1573042 here. The expected count is one below the BIOS
  // day of 1573040 ticks, so the last tick of the day must not run past that limit.
  EXPECT_EQ(ClockAt(86399.99).ticks_since_midnight, 1573039u);
  const HostClockReading mid = ClockAt(10.0);
  EXPECT_GE(mid.ms_to_next_tick, 1);
  // A tick lasts about 54.93 ms, so a whole number of milliseconds that reaches the next one is at
  // most 55. At 10 s the clock stands at about 182.07 ticks and tick 183 is some 51.4 ms away,
  // which has to be rounded up to 52.
  EXPECT_LE(mid.ms_to_next_tick, 55);
  // Sleeping the time given reaches the next tick.
  EXPECT_EQ(ClockAt(10.0 + mid.ms_to_next_tick / 1000.0).ticks_since_midnight,
            mid.ticks_since_midnight + 1);
}

// The idle step sleeps until the tick the loop asked for, never less than a plain one.
TEST(HostClock, SleepsUntilTheWakeTick) {
  // As a wake tick this value means midnight; the clock itself then reads 0.
  constexpr std::uint32_t kDay = Timer::kTicksPerDay;
  struct Case {
    const char* what;
    double now_s;
    std::uint32_t seen_ticks;  // what the loop read; the clock's own count at now_s, or given
    std::uint32_t wake_tick;
    std::uint32_t woken_ticks;  // the count when the sleep ends
  };
  const std::uint32_t at10 = ClockAt(10.0).ticks_since_midnight;
  // A wake tick already passed still costs one plain tick, so the loop cannot spin. In the fourth
  // row the clock reads 0 while the loop saw the last tick of the day: a count below the one seen
  // means that midnight has passed, so the wake tick is behind as well.
  const Case cases[] = {
      {"the next tick", 10.0, at10, at10 + 1, at10 + 1},
      {"three ticks on", 10.0, at10, at10 + 3, at10 + 3},
      {"a wake tick passed already", 10.0, at10 - 5, at10 - 2, at10 + 1},
      {"the day turned since the loop's pass", 0.01, kDay - 1, kDay, 1},
      {"the turn of the day", 86399.0, kDay - 20, kDay, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HostClockReading clock = ClockAt(c.now_s);
    const int ms = MsToSleep(clock, c.seen_ticks, c.wake_tick);
    EXPECT_GE(ms, clock.ms_to_next_tick);
    const double woken_s = c.now_s + ms / 1000.0;
    // ClockAt is given seconds within one day, so a sleep that crosses midnight is brought back by
    // 86400 before the count is read.
    EXPECT_EQ(ClockAt(woken_s >= 86400.0 ? woken_s - 86400.0 : woken_s).ticks_since_midnight,
              c.woken_ticks);
    // A millisecond less is still before that tick.
    if (ms > clock.ms_to_next_tick && c.woken_ticks != 0) {
      // Checked only for sleeps longer than one plain tick, where the exact length matters. Rows
      // that wake at 0 are left out because no unsigned count is below 0.
      EXPECT_LT(ClockAt(woken_s - 0.001).ticks_since_midnight, c.woken_ticks);
    }
  }
}

}  // namespace
}  // namespace brelix::platform
