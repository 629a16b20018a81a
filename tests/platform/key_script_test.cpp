// Key scripts: what each token types, and the messages that refuse a malformed script.
#include "platform/host_headless/key_script.h"

#include <gtest/gtest.h>

namespace brelix::platform::headless {
namespace {

using Kind = ScriptStep::Kind;

// Keeps the typed keys in script order and drops wait, shift, hold and snap steps, so a test can
// compare keystrokes alone.
std::vector<Keystroke> Keys(const ParsedKeyScript& script) {
  std::vector<Keystroke> keys;
  for (const auto& step : script.steps) {
    if (step.kind == Kind::Key) keys.push_back(step.key);
  }
  return keys;
}

// Each name goes in angle brackets and must give exactly one step. Keys without a character are
// told by their scan code, with 0x00 or 0xE0 as the character: S-Tab shares scan 0x0F with Tab and
// differs only in its character 0x00. The letter case after A- makes no difference, so A-X and A-x
// both give 0x2D. The name lt stands for the character that opens a key name, and raw takes the
// character byte first, then the scan byte.
TEST(KeyScript, NamedKeysCarryTheBiosCodes) {
  struct Case {
    const char* name;
    std::uint8_t character, scan;
  } cases[] = {
      {"Enter", 0x0D, 0x1C}, {"Tab", 0x09, 0x0F},  {"S-Tab", 0x00, 0x0F}, {"C-Tab", 0x00, 0x94},
      {"Esc", 0x1B, 0x01},   {"BS", 0x08, 0x0E},   {"Space", 0x20, 0x39}, {"F1", 0x00, 0x3B},
      {"F10", 0x00, 0x44},   {"F11", 0x00, 0x85},  {"F12", 0x00, 0x86},   {"A-F11", 0x00, 0x8B},
      {"A-F12", 0x00, 0x8C}, {"A-X", 0x00, 0x2D},  {"A-x", 0x00, 0x2D},   {"A-a", 0x00, 0x1E},
      {"Up", 0xE0, 0x48},    {"Down", 0xE0, 0x50}, {"Left", 0xE0, 0x4B},  {"Right", 0xE0, 0x4D},
      {"Home", 0xE0, 0x47},  {"End", 0xE0, 0x4F},  {"PgUp", 0xE0, 0x49},  {"PgDn", 0xE0, 0x51},
      {"Ins", 0xE0, 0x52},   {"Del", 0xE0, 0x53},  {"lt", '<', 0x33},     {"raw:1F:00", 0x1F, 0},
  };
  for (const auto& c : cases) {
    const ParsedKeyScript script = ParseKeyScript(std::string("<") + c.name + ">");
    ASSERT_TRUE(script.ok()) << c.name << ": " << script.error->ToString();
    // The assertion stops the test before steps[0] is read from an empty list.
    ASSERT_EQ(script.steps.size(), 1u) << c.name;
    EXPECT_EQ(script.steps[0].key.character, c.character) << c.name;
    EXPECT_EQ(script.steps[0].key.scan, c.scan) << c.name;
  }
}

TEST(KeyScript, QuotedTextTypesEachCharacterWithItsKey) {
  const ParsedKeyScript script = ParseKeyScript("\"aZ1,.\\\"\\\\\\t \xC2\xB0\"");
  ASSERT_TRUE(script.ok()) << script.error->ToString();
  const std::vector<Keystroke> expected = {
      {'a', 0x1E},  {'Z', 0x2C},  {'1', 0x02}, {',', 0x33},  {'.', 0x34}, {'"', 0x28},
      {'\\', 0x2B}, {0x09, 0x0F}, {' ', 0x39}, {0xF8, 0x00},  // the degree sign by Alt+keypad
  };
  const auto keys = Keys(script);
  ASSERT_EQ(keys.size(), expected.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].character, expected[i].character) << i;
    EXPECT_EQ(keys[i].scan, expected[i].scan) << i;
  }
}

TEST(KeyScript, CommandsCommentsAndPositions) {
  const ParsedKeyScript script = ParseKeyScript(
      "# a comment \"not typed\"\n"
      "  \"ab\" <F1>   # after keys\n"
      "wait 18 <wait 3>\n"
      "shift 01 0x20\n"
      "<RShift> snap help-page\n");
  ASSERT_TRUE(script.ok()) << script.error->ToString();
  // The eight steps are a, b, F1, two waits, shift, RShift and snap: quoted text gives one step
  // for each character, and comments give none.
  ASSERT_EQ(script.steps.size(), 8u);
  EXPECT_EQ(script.steps[0].line, 2);
  // Columns count from 1, and the first character's step carries the column of the opening quote,
  // not its own column 4.
  EXPECT_EQ(script.steps[0].column, 3);
  EXPECT_EQ(script.steps[2].column, 8);
  EXPECT_EQ(script.steps[3].kind, Kind::Wait);
  EXPECT_EQ(script.steps[3].ticks, 18u);
  EXPECT_EQ(script.steps[4].ticks, 3u);
  EXPECT_EQ(script.steps[5].kind, Kind::Shift);
  // Both arguments are read as hex, with or without the 0x prefix.
  EXPECT_EQ(script.steps[5].shift.flags, 0x01);
  EXPECT_EQ(script.steps[5].shift.extended, 0x20);
  EXPECT_EQ(script.steps[6].kind, Kind::HoldShiftOnce);
  EXPECT_EQ(script.steps[6].shift.flags, 0x01);
  EXPECT_EQ(script.steps[7].kind, Kind::Snap);
  EXPECT_EQ(script.steps[7].name, "help-page");
}

// The position depends on the error. An unclosed string is reported where its line or the script
// ends, an unclosed key at its opening bracket. A missing argument is reported where the search
// for it stopped, which for snap is the # in column 6. A bad argument is reported just past its
// end: "wait -3" has seven characters and gives column 8.
TEST(KeyScript, MalformedScriptsAreRefusedWithThePosition) {
  struct Case {
    const char* script;
    int line, column;
    const char* message_part;
  } cases[] = {
      {"<Enter> <Enterr>", 1, 9, "unknown key <Enterr>"},
      {"\"abc", 1, 5, "not closed"},
      {"\"ab\ncd\"", 1, 4, "not closed"},
      {"\"a\\n\"", 1, 3, "unknown escape"},
      {"<F1", 1, 1, "not closed"},
      {"\n  hello", 2, 3, "unknown word \"hello\""},
      {"wait", 1, 5, "wait needs an argument"},
      {"wait -3", 1, 8, "tick count"},
      {"wait 99999999999", 1, 17, "tick count"},
      {"shift 01", 1, 9, "needs an argument"},
      {"shift 01 XYZ", 1, 13, "hex"},
      {"snap # none", 1, 6, "snap needs an argument"},
      {"<raw:1F>", 1, 1, "two hex bytes"},
      {"<raw:100:00>", 1, 1, "two hex bytes"},
      {"\"\xFF\"", 1, 2, "UTF-8"},
      {"\"\xE2\x82\xAC\"", 1, 2, "no key types"},  // the euro sign is not in code page 437
  };
  for (const auto& c : cases) {
    const ParsedKeyScript script = ParseKeyScript(c.script);
    ASSERT_FALSE(script.ok()) << c.script;
    // One error discards the whole script, even the valid <Enter> ahead of <Enterr>.
    EXPECT_TRUE(script.steps.empty());
    EXPECT_EQ(script.error->line, c.line) << c.script;
    EXPECT_EQ(script.error->column, c.column) << c.script;
    EXPECT_NE(script.error->message.find(c.message_part), std::string::npos)
        << c.script << ": " << script.error->message;
  }
}

// A script that types nothing is valid, not an error, even when its comment has no line end.
TEST(KeyScript, EmptyScriptsHaveNoSteps) {
  for (const char* text : {"", "   \n\t", "# only a comment"}) {
    const ParsedKeyScript script = ParseKeyScript(text);
    EXPECT_TRUE(script.ok());
    EXPECT_TRUE(script.steps.empty());
  }
}

}  // namespace
}  // namespace brelix::platform::headless

namespace brelix::platform::headless {
namespace {

// Scripts made of random pieces of the syntax either parse or are refused with a position
// inside the script; none crashes (the sanitizer build checks the memory accesses).
TEST(KeyScript, RandomScriptsNeverCrash) {
  // Some pieces are deliberately broken UTF-8: C3 followed by A9 is a whole character, but either
  // byte alone is not, and E2 95 lacks its third byte.
  static constexpr std::string_view kPieces[] = {
      "\"", "<", ">", "\\", "#", "\n", "\r", " ", "\t", "wait", "shift", "snap", "raw:", ":",
      "A-", "F1", "Enter", "0x", "FF", "12", "-", "\xC3", "\xA9", "\xFF", "\xE2\x95", "lt",
  };
  // The fixed seed makes each run try the same scripts, so a failure can be repeated. The unsigned
  // arithmetic wraps at 32 bits, which is well defined.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 3000; ++round) {
    std::string script;
    const int pieces = static_cast<int>(next() % 12);
    for (int i = 0; i < pieces; ++i) script += kPieces[next() % std::size(kPieces)];
    const ParsedKeyScript parsed = ParseKeyScript(script);
    if (!parsed.ok()) {
      EXPECT_GE(parsed.error->line, 1) << script;
      EXPECT_GE(parsed.error->column, 1) << script;
      EXPECT_FALSE(parsed.error->message.empty()) << script;
    }
  }
}

}  // namespace
}  // namespace brelix::platform::headless
