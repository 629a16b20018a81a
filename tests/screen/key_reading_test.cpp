// Key reading, the blinking cursor in virtual time, the hidden row's end key and the clock.
#include "program/screen/key_reading.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "program/screen/text_screen.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/keys.h"

namespace brelix::screen::test {
namespace {

namespace key = brelix::test::key;
using KeyAndClockTest = ScreenFixture;

constexpr platform::Keystroke kLetterX{'x', 0x2D};

TEST_F(KeyAndClockTest, ReadKeyWaitsAndTurnsACommaIntoAFullStop) {
  struct Case {
    platform::Keystroke key;
    std::uint8_t character;
  };
  const Case cases[] = {
      {key::Comma, '.'},  // the scan code stays the comma key's
      {key::FullStop, '.'}, {key::Typed('7'), '7'}, {key::Enter, 0x0D},
      {key::F1, 0x00},      {key::Up, 0xE0},  // on the separate cursor block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scan 0x" << std::hex << int{c.key.scan});
    host.idles = 0;
    host.keys_at = {{pc.timer.Ticks() + 3, c.key}};
    EXPECT_EQ(ReadKey(s), c.character);
    EXPECT_EQ(s.LastScanCode, c.key.scan);
    EXPECT_EQ(host.idles, 3);
    EXPECT_FALSE(pc.keyboard.KeyWaiting());
  }
}

TEST_F(KeyAndClockTest, CursorShapes) {
  std::array<std::uint8_t, 16> underline = Glyph('A');
  underline[13] = underline[14] = 0xFF;
  std::array<std::uint8_t, 16> block;
  block.fill(0xFF);
  for (const bool insert : {false, true}) {
    SCOPED_TRACE(insert ? "insert" : "overwrite");
    PutText(s, 44, 9, "A");
    s.InsertMode = insert;
    pc.timer.SetTicks(0);  // a shown phase
    bool checked = false;
    host.on_idle = [&](platform::Pc&, std::uint32_t) {
      if (checked) return;
      checked = true;
      EXPECT_TRUE(ShowsPlain(44, 9, insert ? block : underline));
    };
    host.keys_at = {{2, kLetterX}};
    WaitKey(s, 44, 9);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(ShowsPlain(44, 9, Glyph('A')));
    EXPECT_EQ(ReadKey(s), 'x');
  }
}

// Starting in a hidden phase: the cursor shows from the next shown phase for three ticks, hides
// for three, and the clock is drawn each time it hides and once more when the key arrives.
TEST_F(KeyAndClockTest, BlinkPhasesInVirtualTime) {
  PutText(s, 44, 9, "A");
  pc.timer.SetTicks(3);
  host.keys_at = {{14, kLetterX}};
  std::string cursor, clock;
  host.on_idle = [&](platform::Pc&, std::uint32_t) {
    cursor += ShowsPlain(44, 9, Glyph('A')) ? '_' : '#';
    clock += Shown(70, 29, 9) == std::string(9, ' ') ? '_' : 'c';
    ClearWindow(s, 0, 70, 29, 78, 29);
  };
  WaitKey(s, 44, 9);
  //         ticks 3..13
  EXPECT_EQ(cursor, "___###___##");
  EXPECT_EQ(clock, "______c____");
  EXPECT_EQ(Shown(70, 29, 9), "  0:00:00");
  EXPECT_TRUE(ShowsPlain(44, 9, Glyph('A')));
}

// However the wait ends, the cell is restored, the clock just drawn and LastTick is the tick at
// which the key was seen; the key itself is left for ReadKey.
TEST_F(KeyAndClockTest, WaitKeyEndsAsSoonAsAKeyIsWaiting) {
  struct Case {
    const char* when;
    std::uint32_t key_tick;  // the wait starts at tick 6, a shown phase
    int idles;
  };
  const Case cases[] = {
      {"already waiting", 6, 0},
      {"while the cursor is shown", 7, 1},
      {"while the cursor is hidden", 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    ClearWindow(s, 1, 0, 29, 79, 29);
    PutText(s, 44, 9, "7");
    pc.timer.SetTicks(6);
    host.idles = 0;
    host.keys_at = {{c.key_tick, kLetterX}};
    if (c.key_tick == 6) pc.keyboard.Push(kLetterX);
    s.TextAttribute = attr::Text;
    WaitKey(s, 44, 9);
    EXPECT_EQ(host.idles, c.idles);
    EXPECT_EQ(s.LastTick, c.key_tick);
    EXPECT_EQ(s.BlinkPhase, c.key_tick / 3);
    EXPECT_FALSE(s.CursorShown);
    EXPECT_EQ(s.SavedCell, '7');
    EXPECT_TRUE(ShowsPlain(44, 9, Glyph('7')));
    EXPECT_EQ(Shown(70, 29, 9), "  0:00:00");
    EXPECT_EQ(Cell(72, 29).background, 1);
    EXPECT_EQ(Cell(72, 29).foreground, 15);
    EXPECT_EQ(s.TextAttribute, attr::Clock);
    EXPECT_EQ(pc.keyboard.Pending(), 1u);
    EXPECT_EQ(ReadKey(s), 'x');
  }
}

TEST_F(KeyAndClockTest, HiddenRowEndsTheWaitOnRightHandShiftKeys) {
  struct Case {
    const char* held;
    int row;
    platform::ShiftStates states;
    std::uint8_t key;
  };
  const Case cases[] = {
      {"right Shift", 30, {0x01, 0x00}, 0x1F},
      {"left Shift", 30, {0x02, 0x00}, 'x'},
      {"left Ctrl", 30, {0x04, 0x01}, 'x'},
      {"left Alt", 30, {0x08, 0x02}, 'x'},
      {"left Ctrl and left Alt", 30, {0x0C, 0x03}, 'x'},
      {"right Ctrl", 30, {0x04, 0x04}, 0x1F},
      {"right Alt", 30, {0x08, 0x08}, 0x1F},
      {"Caps Lock", 30, {0x00, 0x40}, 0x1F},
      {"right Shift on a visible row", 9, {0x01, 0x00}, 'x'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    ClearWindow(s, 0, 0, 0, 79, 29);
    pc.timer.SetTicks(0);
    while (pc.keyboard.KeyWaiting()) pc.keyboard.ReadKeystroke();
    pc.keyboard.SetShiftStates(c.states);
    host.keys_at = {{20, kLetterX}};
    bool visible_cursor = false;
    host.on_idle = [&](platform::Pc&, std::uint32_t tick) {
      if (tick != 0 || c.row != kHiddenRow) return;
      for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) visible_cursor |= pc.video.PixelAt(x, y) != 0;
      }
    };
    WaitKey(s, 0, c.row);
    EXPECT_FALSE(visible_cursor);
    EXPECT_EQ(ReadKey(s), c.key);
    if (c.key == 0x1F) {
      EXPECT_EQ(s.LastScanCode, 0);
    }
  }
}

// What a wait for a key showed: the planes after each pass, by the ticks since it began.
struct WaitRecord {
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> shown;
  std::uint16_t last_tick = 0;
  int idles = 0;
};

std::vector<std::uint8_t> Planes(const platform::Video& video) {
  constexpr std::size_t kBytes =
      static_cast<std::size_t>(platform::Video::kScreenHeight) * platform::Video::kBytesPerLine;
  std::vector<std::uint8_t> bytes;
  for (int p = 0; p < 4; ++p)
    bytes.insert(bytes.end(), video.PlaneData(p), video.PlaneData(p) + kBytes);
  return bytes;
}

WaitRecord WaitFrom(std::uint32_t start, std::uint32_t key_after, bool insert, bool sleeping) {
  constexpr std::uint32_t kDay = platform::Timer::kTicksPerDay;
  brelix::test::ScriptedHost host = TickingHost();
  host.sleep_to_wake_tick = sleeping;
  platform::Pc pc{host};
  pc.video.SetMode(static_cast<std::uint8_t>(platform::VideoMode::Graphics640x480));
  Screen s{pc};
  s.CapturedFont = pc.video.RomFont8x16();
  s.InsertMode = insert;
  PutText(s, 44, 9, "A");
  pc.timer.SetTicks(start);
  host.keys_at = {{(start + key_after) % kDay, kLetterX}};
  WaitRecord record;
  host.on_idle = [&](platform::Pc& p, std::uint32_t tick) {
    record.shown.emplace_back((tick + kDay - start) % kDay, Planes(p.video));
  };
  WaitKey(s, 44, 9);
  record.shown.emplace_back(key_after, Planes(pc.video));
  record.last_tick = s.LastTick;
  record.idles = host.idles;
  return record;
}

// A host that sleeps until the tick the wait asks for (or the key) shows at every tick what a
// host that wakes at every tick shows, and the wait ends at the same tick; it wakes about once a
// blink phase. Also across the counter word's wrap and the turn of the day.
TEST(WaitKeyWakeTick, SleepingToTheWakeTickShowsWhatEveryTickShows) {
  struct Case {
    const char* when;
    std::uint32_t start;
  };
  const Case cases[] = {
      {"the morning", 3},
      {"a shown phase", 601},
      {"the counter word's wrap", 0x10000 - 7},
      {"the turn of the day", platform::Timer::kTicksPerDay - 8},
  };
  constexpr std::uint32_t kKeyAfter = 40;
  for (const Case& c : cases) {
    for (const bool insert : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.when << (insert ? ", insert" : ", overwrite"));
      const WaitRecord every = WaitFrom(c.start, kKeyAfter, insert, false);
      const WaitRecord sleeping = WaitFrom(c.start, kKeyAfter, insert, true);
      EXPECT_EQ(every.idles, static_cast<int>(kKeyAfter));
      EXPECT_LE(sleeping.idles, static_cast<int>(kKeyAfter / 3 + 3));
      EXPECT_EQ(sleeping.last_tick, every.last_tick);
      std::size_t at = 0;  // the sleeping host's last pass at or before the tick
      for (const auto& [tick, planes] : every.shown) {
        while (at + 1 < sleeping.shown.size() && sleeping.shown[at + 1].first <= tick) ++at;
        ASSERT_LE(sleeping.shown[at].first, tick);
        EXPECT_TRUE(sleeping.shown[at].second == planes) << "at tick " << tick;
      }
    }
  }
}

TEST(WaitKeyWakeTick, TicksToTheNextBlinkPhase) {
  struct Case {
    std::uint16_t tick;
    std::uint32_t ticks;
  };
  const Case cases[] = {{0, 3}, {1, 2}, {2, 1}, {65532, 3}, {65533, 2}, {65534, 1}, {65535, 1}};
  for (const Case& c : cases) EXPECT_EQ(TicksToNextBlinkPhase(c.tick), c.ticks) << c.tick;
  // At every value of the word: the same phase until then, another one then.
  for (std::uint32_t tick = 0; tick < 0x10000; ++tick) {
    const std::uint32_t n = TicksToNextBlinkPhase(static_cast<std::uint16_t>(tick));
    const auto phase = [&](std::uint32_t ahead) { return ((tick + ahead) & 0xFFFF) / 3; };
    ASSERT_GE(n, 1u);
    for (std::uint32_t ahead = 1; ahead < n; ++ahead) ASSERT_EQ(phase(ahead), phase(0)) << tick;
    ASSERT_NE(phase(n), phase(0)) << tick;
  }
}

TEST_F(KeyAndClockTest, ClockShowsTheTimeOfDayWhiteOnBlue) {
  struct Case {
    int hours, minutes, seconds;
    const char* text;
  };
  const Case cases[] = {
      {9, 5, 3, "  9:05:03"},
      {14, 30, 0, " 14:30:00"},
      {0, 0, 59, "  0:00:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearWindow(s, 1, 0, 29, 79, 29);
    const double seconds = c.hours * 3600.0 + c.minutes * 60.0 + c.seconds + 0.5;
    pc.timer.SetTicks(static_cast<std::uint32_t>(seconds * platform::Timer::kTicksPerSecond));
    s.TextAttribute = attr::Text;
    ShowClock(s);
    EXPECT_EQ(s.TextAttribute, attr::Clock);
    EXPECT_EQ(Shown(70, 29, 9), c.text);
    const platform::DecodedScreen screen = Decoded();
    for (int column = 70; column < 79; ++column) {
      const platform::DecodedCell& cell = screen.at(column, 29);
      EXPECT_EQ(cell.background, 1) << column;
      if (cell.character != ' ') {
        EXPECT_EQ(cell.foreground, 15) << column;
      }
    }
    EXPECT_EQ(screen.at(79, 29).character, ' ');
  }
}

TEST(TwoDigits, ThreeCharactersRightAlignedOrWithALeadingColon) {
  struct Case {
    std::uint16_t value;
    bool with_colon;
    const char* text;
  };
  const Case cases[] = {
      {0, false, "  0"},   {7, false, "  7"},       {42, false, " 42"},
      {123, false, "123"}, {65535, false, "65535"}, {0, true, ":00"},
      {7, true, ":07"},    {42, true, ":42"},       {123, true, ":23"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TwoDigits(c.value, c.with_colon), c.text) << c.value << " " << c.with_colon;
  }
}

}  // namespace
}  // namespace brelix::screen::test
