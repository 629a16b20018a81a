// Key scripts: what each character and each <...> types or does, and the messages that refuse a
// malformed script.
#include "hosts/headless/key_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace brelix::platform::headless {
namespace {

using Kind = ScriptStep::Kind;

// Keeps the keystrokes in script order and drops waits, shifts, snaps and pointer events along
// with the positions. A text taken for an instruction therefore shows up as missing keys.
std::vector<Keystroke> Keys(const ParsedKeyScript& script) {
  std::vector<Keystroke> keys;
  for (const auto& step : script.steps) {
    if (step.kind == Kind::Key) keys.push_back(step.key);
  }
  return keys;
}

TEST(KeyScript, NamedKeysCarryTheBiosCodes) {
  // The prefixes S-, C- and A- stand for Shift, Ctrl and Alt, and an Alt letter gives the same
  // code in either case. raw: takes the character and then the scan code in hex, with or without
  // 0x, and one digit is enough.
  struct Case {
    const char* name;
    std::uint8_t character, scan;
  } cases[] = {
      {"Enter", 0x0D, 0x1C}, {"Tab", 0x09, 0x0F},   {"S-Tab", 0x00, 0x0F},  {"C-Tab", 0x00, 0x94},
      {"Esc", 0x1B, 0x01},   {"BS", 0x08, 0x0E},    {"Space", 0x20, 0x39},  {"F1", 0x00, 0x3B},
      {"F10", 0x00, 0x44},   {"F11", 0x00, 0x85},   {"F12", 0x00, 0x86},    {"A-F11", 0x00, 0x8B},
      {"A-F12", 0x00, 0x8C}, {"A-x", 0x00, 0x2D},   {"A-X", 0x00, 0x2D},    {"A-a", 0x00, 0x1E},
      {"A-z", 0x00, 0x2C},   {"A-q", 0x00, 0x10},   {"Up", 0xE0, 0x48},     {"Down", 0xE0, 0x50},
      {"Left", 0xE0, 0x4B},  {"Right", 0xE0, 0x4D}, {"Home", 0xE0, 0x47},   {"End", 0xE0, 0x4F},
      {"PgUp", 0xE0, 0x49},  {"PgDn", 0xE0, 0x51},  {"Ins", 0xE0, 0x52},    {"Del", 0xE0, 0x53},
      {"lt", '<', 0x33},     {"gt", '>', 0x34},     {"raw:1F:00", 0x1F, 0}, {"raw:0xBA:0", 0xBA, 0},
  };
  for (const auto& c : cases) {
    const ParsedKeyScript script = ParseKeyScript(std::string("<") + c.name + ">");
    ASSERT_TRUE(script.ok()) << c.name << ": " << script.error->ToString();
    // One item must give exactly one step, which also makes steps[0] below valid.
    ASSERT_EQ(script.steps.size(), 1u) << c.name;
    EXPECT_EQ(script.steps[0].key.character, c.character) << c.name;
    EXPECT_EQ(script.steps[0].key.scan, c.scan) << c.name;
  }
}

TEST(KeyScript, EachCharacterTypesItsKeyAndLineEndsAreSkipped) {
  const ParsedKeyScript script = ParseKeyScript("aZ1,. \"#\\|~`>\r\n:\t\n?");
  ASSERT_TRUE(script.ok()) << script.error->ToString();
  const std::vector<Keystroke> expected = {
      {'a', 0x1E}, {'Z', 0x2C}, {'1', 0x02},  {',', 0x33}, {'.', 0x34}, {' ', 0x39},
      {'"', 0x28}, {'#', 0x04}, {'\\', 0x2B}, {'|', 0x2B}, {'~', 0x29}, {'`', 0x29},
      {'>', 0x34}, {':', 0x27}, {0x09, 0x0F},  // a tab character is the Tab key
      {'?', 0x35},
  };
  const auto keys = Keys(script);
  // The loop indexes both lists by one counter, so unequal lengths have to end the test here.
  ASSERT_EQ(keys.size(), expected.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].character, expected[i].character) << i;
    EXPECT_EQ(keys[i].scan, expected[i].scan) << i;
  }
}

TEST(KeyScript, InstructionsAndTheirPositions) {
  const ParsedKeyScript script = ParseKeyScript(
      "ab<F1>\n"
      "<wait 18><wait 0>\r\n"
      "<shift 01 0x20>\r"
      "<RShift><snap help-page>x");
  ASSERT_TRUE(script.ok()) << script.error->ToString();
  ASSERT_EQ(script.steps.size(), 9u);
  const struct {
    Kind kind;
    int line, column;
  } expected[] = {
      {Kind::Key, 1, 1},           {Kind::Key, 1, 2},   {Kind::Key, 1, 3},
      {Kind::Wait, 2, 1},          {Kind::Wait, 2, 10}, {Kind::Shift, 3, 1},
      {Kind::HoldShiftOnce, 4, 1}, {Kind::Snap, 4, 9},  {Kind::Key, 4, 25},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(script.steps[i].kind, expected[i].kind) << i;
    EXPECT_EQ(script.steps[i].line, expected[i].line) << i;
    EXPECT_EQ(script.steps[i].column, expected[i].column) << i;
  }
  EXPECT_EQ(script.steps[3].ticks, 18u);
  // A wait of zero ticks remains a step of its own and is not dropped.
  EXPECT_EQ(script.steps[4].ticks, 0u);
  EXPECT_EQ(script.steps[5].shift.flags, 0x01);
  EXPECT_EQ(script.steps[5].shift.extended, 0x20);
  // <RShift> sets the same flag as the explicit <shift 01 0x20>, but under its own kind,
  // HoldShiftOnce.
  EXPECT_EQ(script.steps[6].shift.flags, 0x01);
  EXPECT_EQ(script.steps[7].name, "help-page");
}

TEST(KeyScript, MalformedScriptsAreRefusedWithThePosition) {
  // An error in an item is placed at its <, not at the faulty word inside. Names are matched by
  // case, so <enter> is unknown. An item may not run over a line end, and numbers take neither a
  // sign nor a trailing blank. The snap name in the last row has three characters in five bytes,
  // so <Bad> is at column 11, not 13.
  struct Case {
    const char* script;
    int line, column;
    const char* message_part;
  } cases[] = {
      {"<Enter><Enterr>", 1, 8, "unknown key <Enterr>"},
      {"ab\n  <enter>", 2, 3, "unknown key <enter>"},
      {"<A-1>", 1, 1, "unknown key <A-1>"},
      {"<F13>", 1, 1, "unknown key <F13>"},
      {"a < b", 1, 3, "type < as <lt>"},
      {"<F1\n>", 1, 1, "not closed"},
      {"x<", 1, 2, "not closed"},
      {"<wait>", 1, 1, "<wait N>"},
      {"<wait -3>", 1, 1, "tick count"},
      {"<wait 99999999999>", 1, 1, "tick count"},
      {"<wait 5 >", 1, 1, "tick count"},
      {"<shift 01>", 1, 1, "two hex bytes"},
      {"<shift 01 XYZ>", 1, 1, "two hex bytes"},
      {"<snap>", 1, 1, "<snap NAME>"},
      {"<snap a b>", 1, 1, "without spaces"},
      {"<click>", 1, 1, "<click COLUMN ROW>"},
      {"<click 80 3>", 1, 1, "a column from 0 to 79"},
      {"<wheel-up 3 50>", 1, 1, "a row from 0 to 49"},
      {"<wheel-down 3>", 1, 1, "<wheel-down COLUMN ROW>"},
      {"<click 3 -4>", 1, 1, "not \"3 -4\""},
      {"<raw:1F>", 1, 1, "two hex bytes"},
      {"<raw:100:00>", 1, 1, "two hex bytes"},
      {"ab\xFF", 1, 3, "UTF-8"},
      {"12\xC3\xA9", 1, 3, "<raw:82:00>"},               // é is in code page 437, not on a key
      {"\n\xE2\x82\xAC", 2, 1, "not in code page 437"},  // the euro sign
      {"\xE2\x99\xAB", 1, 1, "<raw:0E:00>"},             // the note ♫
      {"a\x01", 1, 2, "control character"},
      {"\x1B", 1, 1, "control character"},
      {"\x7F", 1, 1, "control character"},
      {"<snap \xC3\xA9t\xC3\xA9><Bad>", 1, 11, "unknown key <Bad>"},  // columns count characters
  };
  for (const auto& c : cases) {
    const ParsedKeyScript script = ParseKeyScript(c.script);
    ASSERT_FALSE(script.ok()) << c.script;
    // A refused script gives no steps at all, even where good items came first, as in
    // <Enter><Enterr>.
    EXPECT_TRUE(script.steps.empty());
    EXPECT_EQ(script.error->line, c.line) << c.script;
    EXPECT_EQ(script.error->column, c.column) << c.script;
    EXPECT_NE(script.error->message.find(c.message_part), std::string::npos)
        << c.script << ": " << script.error->message;
    EXPECT_EQ(script.error->ToString().find("line " + std::to_string(c.line) + ", column " +
                                            std::to_string(c.column) + ": "),
              0u);
  }
}

TEST(KeyScript, PointerEventsNameTheirCell) {
  // The cells are the corners of the accepted range, columns 0 to 79 and rows 0 to 49, and one
  // inside it. The malformed scripts above hold the first values beyond it, 80 and 50.
  const ParsedKeyScript script = ParseKeyScript("<click 0 0>\n<wheel-up 79 49><wheel-down 45 12>");
  ASSERT_TRUE(script.ok()) << script.error->ToString();
  const struct {
    PointerKind kind;
    int column, row, line;
  } expected[] = {{PointerKind::Press, 0, 0, 1},
                  {PointerKind::WheelUp, 79, 49, 2},
                  {PointerKind::WheelDown, 45, 12, 2}};
  ASSERT_EQ(script.steps.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(script.steps[i].kind, Kind::Pointer) << i;
    EXPECT_EQ(script.steps[i].pointer.kind, expected[i].kind) << i;
    EXPECT_EQ(script.steps[i].pointer.column, expected[i].column) << i;
    EXPECT_EQ(script.steps[i].pointer.row, expected[i].row) << i;
    EXPECT_EQ(script.steps[i].line, expected[i].line) << i;
  }
}

TEST(KeyScript, TheOldWordsAreTypedAsText) {
  // "wait 2" is six characters to type now, not an instruction.
  const ParsedKeyScript script = ParseKeyScript("wait 2");
  ASSERT_TRUE(script.ok());
  EXPECT_EQ(Keys(script).size(), 6u);
}

TEST(KeyScript, EmptyScriptsHaveNoSteps) {
  // The bytes EF BB BF are the UTF-8 byte order mark. At the start of a script it is skipped and
  // types nothing.
  for (const char* text : {"", "\n\r\n", "\xEF\xBB\xBF", "\xEF\xBB\xBF\r\n"}) {
    const ParsedKeyScript script = ParseKeyScript(text);
    EXPECT_TRUE(script.ok()) << script.error->ToString();
    EXPECT_TRUE(script.steps.empty());
  }
}

// Scripts made of random pieces of the syntax either parse or are refused with a position
// inside the script; none crashes (the sanitizer build checks the memory accesses).
TEST(KeyScript, RandomScriptsNeverCrash) {
  // Some pieces are fragments: \xC3 followed by \xA9 makes one valid character, while either alone
  // is malformed UTF-8, and a lone < or > leaves an item open or closes one by chance.
  static constexpr std::string_view kPieces[] = {
      "\"", "<",  ">",  "\\",    "#",  "\n", "\r", " ", "\t",   "wait", "shift", "snap",     "raw:",
      ":",  "A-", "F1", "Enter", "0x", "FF", "12", "-", "\xC3", "\xA9", "\xFF",  "\xE2\x95", "lt",
  };
  // A fixed seed gives the same scripts on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 3000; ++round) {
    std::string script;
    // From 0 to 11 pieces, so empty scripts come up too.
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

// A script's bytes handed to the reader in pieces of the sizes `piece` gives, as a pipe may; a
// failed read after `fail_after` bytes.
class PieceBytes final : public ScriptBytes {
 public:
  // Only a view of the text is kept, so the text must outlive this object. Without fail_after the
  // limit is npos, which at_ does not reach, and reads do not fail.
  PieceBytes(std::string_view text, std::function<std::size_t()> piece,
             std::size_t fail_after = std::string_view::npos)
      : text_(text), piece_(std::move(piece)), fail_after_(fail_after) {}
  // Gives -1 for a failed read, 0 once the text is used up, and otherwise the number of bytes
  // copied. A piece size must be at least 1, because 0 would look like the end of the script.
  std::ptrdiff_t Read(char* to, std::size_t most) override {
    // Tested before a read and not within it, so a piece may carry at_ past the limit; the failure
    // then comes with the next call.
    if (at_ >= fail_after_) return -1;
    // The smallest of the reader's room, the chosen piece and the rest of the text, so at_ cannot
    // pass the end.
    const std::size_t n = std::min({most, piece_(), text_.size() - at_});
    std::memcpy(to, text_.data() + at_, n);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  // The count of bytes handed out so far, which shows how far the reader has read ahead.
  std::size_t Given() const { return at_; }

 private:
  std::string_view text_;
  std::function<std::size_t()> piece_;
  std::size_t fail_after_;
  std::size_t at_ = 0;
};

// Gathers the reader's steps into the form ParseKeyScript returns, so that Shown can compare the
// two. The reader is built on bytes, which is declared first and so outlives it.
ParsedKeyScript ReadInPieces(std::string_view text, std::function<std::size_t()> piece) {
  PieceBytes bytes(text, std::move(piece));
  KeyScriptReader reader(bytes);
  ParsedKeyScript read;
  while (auto step = reader.Next()) read.steps.push_back(*step);
  EXPECT_FALSE(reader.Next());  // and nothing after the end
  EXPECT_FALSE(reader.ReadFailed());
  // Taken after the last Next, because an error becomes known only when the reader comes to it.
  read.error = reader.Error();
  // The reader has already given the steps before an error, while a script parsed whole gives
  // none. Without this the two forms would differ for every refused script with a good beginning.
  if (read.error) read.steps.clear();
  return read;
}

// Writes each step as one line of text, so that two scripts compare as strings and a mismatch can
// be read. A field added to ScriptStep has to be added here too, or a difference in it goes
// unnoticed.
std::string Shown(const ParsedKeyScript& script) {
  if (script.error) return "error " + script.error->ToString();
  std::string text;
  for (const ScriptStep& s : script.steps) {
    text += std::to_string(static_cast<int>(s.kind)) + " " + std::to_string(s.key.character) + "/" +
            std::to_string(s.key.scan) + " " + std::to_string(s.ticks) + " " +
            std::to_string(s.shift.flags) + "/" + std::to_string(s.shift.extended) + " " + s.name +
            " " + std::to_string(s.pointer.column) + "," + std::to_string(s.pointer.row) + " @" +
            std::to_string(s.line) + ":" + std::to_string(s.column) + "\n";
  }
  return text;
}

// A script read as it arrives, in pieces of any size down to single bytes, gives the steps,
// the positions and the messages of the same script read whole.
TEST(KeyScriptReader, InPiecesAsReadWhole) {
  static constexpr std::string_view kPieces[] = {
      "\"",          "<",    ">",     "\\",       "#",        "\n",          "\r",           " ",
      "\t",          "wait", "shift", "snap",     "raw:",     ":",           "A-",           "F1",
      "Enter",       "0x",   "FF",    "12",       "-",        "\xC3",        "\xA9",         "\xFF",
      "\xE2\x95",    "lt",   "<F3>",  "<wait 2>", "<snap a>", "<click 3 4>", "\xEF\xBB\xBF", "\r\n",
      "<shift 1 0>",
  };
  std::uint32_t seed = 4242;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 3000; ++round) {
    std::string script;
    const int pieces = static_cast<int>(next() % 16);
    for (int i = 0; i < pieces; ++i) script += kPieces[next() % std::size(kPieces)];
    const std::string whole = Shown(ParseKeyScript(script));
    // Single bytes split every multi-byte character, every \r\n and every item, so the reader has
    // to carry its state across reads.
    EXPECT_EQ(Shown(ReadInPieces(script, [] { return std::size_t{1}; })), whole) << script;
    // Pieces of 1 to 5 bytes, drawn from the generator that also builds the scripts. The number of
    // reads therefore affects which scripts follow, though each run of the same code repeats them.
    EXPECT_EQ(Shown(ReadInPieces(script, [&next] { return std::size_t{1} + next() % 5; })), whole)
        << script;
  }
}

// Each step is read only as far as it needs, never ahead: a script from a pipe drives the
// program while the rest is still to be written.
TEST(KeyScriptReader, ReadsNoFurtherThanTheStepItGives) {
  const std::string script =
      "\xEF\xBB\xBF"
      "a<F1>\r\nb\r<wait 3>\n<snap x>\xC3\xA9";
  PieceBytes bytes(script, [] { return std::size_t{1}; });
  KeyScriptReader reader(bytes);
  for (const std::string_view item : {"a", "<F1>", "b", "<wait 3>", "<snap x>"}) {
    ASSERT_TRUE(reader.Next()) << item;
    // After an item the bytes given must end exactly at its last byte. For "a" that is 3 + 1 = 4,
    // since the byte order mark comes first. The line end before "b" is read with "b", not with
    // the item ahead of it.
    EXPECT_EQ(bytes.Given(), script.find(item) + item.size()) << item;
  }
  EXPECT_FALSE(reader.Next());
  ASSERT_TRUE(reader.Error());
  EXPECT_EQ(reader.Error()->ToString(),
            "line 4, column 9: no key types \"\u00e9\" (code page 437 0x82); write <raw:82:00> for "
            "Alt and the keypad");
  EXPECT_EQ(bytes.Given(), script.size());
}

// A failed read ends the script where it failed, as no error in it.
TEST(KeyScriptReader, AFailedReadEndsTheSteps) {
  // Two reads of two bytes give "ab<F", and the third fails. Both letters still come out as steps;
  // the item cut off at <F is reported as a failed read and not as an unclosed <.
  PieceBytes bytes(
      "ab<F3>cd", [] { return std::size_t{2}; }, 4);
  KeyScriptReader reader(bytes);
  EXPECT_TRUE(reader.Next());
  EXPECT_TRUE(reader.Next());
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(reader.ReadFailed());
  EXPECT_FALSE(reader.Error());
}

// An item in < > holds at most 64 KiB: a longer one is refused at its <, so that a line of
// zeros or of anything without a > never has to be held whole.
TEST(KeyScriptReader, AnItemBeyondItsBoundIsRefusedAtItsStart) {
  constexpr std::size_t kBound = KeyScriptReader::kLongestItemBytes;
  // The bound counts the bytes between < and >: "snap " takes 5 and the name kBound - 5, which
  // fills it exactly. The next string has one byte more.
  const std::string longest = "<snap " + std::string(kBound - 5, 'n') + ">";
  const std::string beyond = "<snap " + std::string(kBound - 4, 'n') + ">";
  const std::string refusal = "a < opens a key name that is not closed with > within " +
                              std::to_string(kBound) + " bytes (type < as <lt>)";
  // The last script holds exactly kBound bytes after its < and then a line end, so it is refused
  // for the line end and not for its length.
  struct Case {
    std::string script;
    std::string shown;  // the error, or the name of the one snap
  } cases[] = {
      {"x\n" + longest, std::string(kBound - 5, 'n')},
      {"x\n" + beyond, "line 2, column 1: " + refusal},
      {"xy<" + std::string(3 * kBound, 'a'), "line 1, column 3: " + refusal},
      {std::string("<").append(kBound, 'a').append("\n"),
       "line 1, column 1: a < opens a key name that is "
       "not closed with > on its line (type < as <lt>)"},
  };
  for (const Case& c : cases) {
    const ParsedKeyScript whole = ParseKeyScript(c.script);
    // The snap is the last step, after the key x. Only the first 20 bytes of the script go into a
    // failure message, as the whole would run to many kilobytes.
    EXPECT_EQ(whole.ok() ? whole.steps.back().name : whole.error->ToString(), c.shown)
        << c.script.substr(0, 20);
    // With at most 4096 bytes a read, an item at the bound arrives over many reads, and the limit
    // must hold across them just as for the whole script.
    EXPECT_EQ(Shown(ReadInPieces(c.script, [] { return std::size_t{4096}; })), Shown(whole));
  }
}

}  // namespace
}  // namespace brelix::platform::headless
