// The key script parser: tokens, key names and the scan codes of the PC keyboard.
#include "platform/host_headless/key_script.h"

#include <array>
#include <cctype>
#include <charconv>

#include "platform/cp437.h"

namespace brelix::platform::headless {

namespace {

// Turns the text of a key script into a list of steps, or into one error with its position. The
// parser skips blanks and comments, then picks a branch by the next character: a quote starts
// typed text, an angle bracket a named key, and everything else a command word. Each branch leaves
// its steps in a pending list, which the main loop stamps with the item's position and moves to
// the result. Quoted characters and key names become keystrokes through the two public lookup
// functions, which share one scan code table. The first error stops the loop and discards the
// steps gathered so far.
constexpr std::uint32_t kMaxWaitTicks = 10'000'000;  // about a week of ticks
constexpr std::uint8_t kExtended = 0x00;             // function keys and Alt combinations
constexpr std::uint8_t kCursorBlock = 0xE0;          // the enhanced keyboard's cursor block
constexpr std::uint8_t kRightShift = 0x01;           // shift flags bit 0

// The scan code of the key that types each printable ASCII character, with or without Shift.
std::uint8_t ScanOfPrintable(char c) {
  // Each unshifted row is followed by its shifted twin in the same key order, so both use the same
  // first scan code. For example, 'E' stands at position 2 of a row starting at 0x10 and gives
  // 0x12. Moving a character within a row changes its scan code.
  static constexpr std::string_view kRows[] = {
      "1234567890-=", "!@#$%^&*()_+",   // scan 02..0D
      "qwertyuiop[]", "QWERTYUIOP{}",   // scan 10..1B
      "asdfghjkl;'`", "ASDFGHJKL:\"~",  // scan 1E..29
      "zxcvbnm,./",   "ZXCVBNM<>?",     // scan 2C..35
  };
  static constexpr std::uint8_t kFirstScan[] = {0x02, 0x02, 0x10, 0x10, 0x1E, 0x1E, 0x2C, 0x2C};
  if (c == ' ') return 0x39;
  if (c == '\\' || c == '|') return 0x2B;
  for (int i = 0; i < 8; ++i) {
    const auto pos = kRows[i].find(c);
    if (pos != std::string_view::npos) return static_cast<std::uint8_t>(kFirstScan[i] + pos);
  }
  return 0;
}

struct NamedKey {
  std::string_view name;
  Keystroke key;
};

// Names are matched exactly, including case. Tab and S-Tab share scan code 0x0F and differ only in
// the character byte, so both bytes matter. The names lt and gt allow the bracket characters to be
// written inside brackets, where a literal > would end the name.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {0x0D, 0x1C}},
    {"Tab", {0x09, 0x0F}},
    {"S-Tab", {kExtended, 0x0F}},
    {"C-Tab", {kExtended, 0x94}},
    {"Esc", {0x1B, 0x01}},
    {"BS", {0x08, 0x0E}},
    {"Space", {0x20, 0x39}},
    {"lt", {'<', 0x33}},
    {"gt", {'>', 0x34}},
    {"F1", {kExtended, 0x3B}},
    {"F2", {kExtended, 0x3C}},
    {"F3", {kExtended, 0x3D}},
    {"F4", {kExtended, 0x3E}},
    {"F5", {kExtended, 0x3F}},
    {"F6", {kExtended, 0x40}},
    {"F7", {kExtended, 0x41}},
    {"F8", {kExtended, 0x42}},
    {"F9", {kExtended, 0x43}},
    {"F10", {kExtended, 0x44}},
    {"F11", {kExtended, 0x85}},
    {"F12", {kExtended, 0x86}},
    {"A-F11", {kExtended, 0x8B}},
    {"A-F12", {kExtended, 0x8C}},
    {"Home", {kCursorBlock, 0x47}},
    {"Up", {kCursorBlock, 0x48}},
    {"PgUp", {kCursorBlock, 0x49}},
    {"Left", {kCursorBlock, 0x4B}},
    {"Right", {kCursorBlock, 0x4D}},
    {"End", {kCursorBlock, 0x4F}},
    {"Down", {kCursorBlock, 0x50}},
    {"PgDn", {kCursorBlock, 0x51}},
    {"Ins", {kCursorBlock, 0x52}},
    {"Del", {kCursorBlock, 0x53}},
};

// Accepts digits only and the whole text: from_chars takes no leading blank or sign here, an
// overflow sets the error, and "12x" fails because parsing stops before the end.
std::optional<std::uint32_t> ParseDecimal(std::string_view text) {
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> ParseHexByte(std::string_view text) {
  // The prefix is removed only when something follows it, so "0x1C" gives 0x1C, while a bare "0x"
  // stays whole and is refused at its x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 0xFF) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

// Reads the script in one pass. Only Advance counts lines, so code that moves pos_ directly must
// not step over a newline, or later error positions would be wrong. The methods report failure
// through error_, which callers check before using a result.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  ParsedKeyScript Parse() {
    ParsedKeyScript result;
    while (!error_) {
      SkipSpaceAndComments();
      if (pos_ >= text_.size()) break;
      // The position is taken before the item is parsed, because parsing moves pos_. All
      // keystrokes of one quoted text therefore carry the position of its opening quote.
      const int line = line_, column = Column();
      const char c = text_[pos_];
      if (c == '"') {
        ParseText();
      } else if (c == '<') {
        ParseNamedKey();
      } else {
        // Blanks and # have been skipped, so the word read here has at least one character and the
        // loop always moves forward.
        ParseCommand();
      }
      for (auto& step : pending_) {
        step.line = line;
        step.column = column;
        steps_.push_back(std::move(step));
      }
      pending_.clear();
    }
    if (error_) {
      result.error = error_;
    } else {
      result.steps = std::move(steps_);
    }
    return result;
  }

 private:
  // Counts bytes from 1, not characters: a two-byte UTF-8 character moves the column by two.
  int Column() const { return static_cast<int>(pos_ - line_start_) + 1; }

  void Fail(std::string message) {
    // The first error is kept and later ones are ignored. The position is that of pos_ at the
    // call, so callers place pos_ before failing.
    if (!error_) error_ = ScriptError{line_, Column(), std::move(message)};
  }

  void Advance() {
    if (text_[pos_] == '\n') {
      ++line_;
      line_start_ = pos_ + 1;
    }
    ++pos_;
  }

  void SkipSpaceAndComments() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      // The comment is skipped up to its newline but not past it, leaving the newline for Advance
      // to count.
      if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        Advance();
      } else {
        break;
      }
    }
  }

  // Ends at a blank or #, but not at a quote or bracket, so a command written directly against a
  // quoted text is read as one unknown word.
  std::string_view Word() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
           text_[pos_] != '#') {
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  // The next word on the same line, for the arguments of a command.
  std::string_view Argument(std::string_view command) {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    // A missing argument is an error here rather than being taken from the next line, since only
    // spaces and tabs were skipped.
    if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '#') {
      Fail(std::string(command) + " needs an argument");
      return {};
    }
    return Word();
  }

  void AddKey(Keystroke key) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Key;
    step.key = key;
    pending_.push_back(step);
  }

  // Serves both the wait command and the bracketed form. Both 0 and kMaxWaitTicks itself are
  // accepted.
  void AddWait(std::string_view count) {
    const auto ticks = ParseDecimal(count);
    if (!ticks || *ticks > kMaxWaitTicks) {
      Fail("wait needs a tick count from 0 to " + std::to_string(kMaxWaitTicks) + ", not \"" +
           std::string(count) + "\"");
      return;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Wait;
    step.ticks = *ticks;
    pending_.push_back(step);
  }

  void ParseText() {
    Advance();  // the opening quote
    while (true) {
      if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') {
        Fail("the quoted text is not closed on its line");
        return;
      }
      const char c = text_[pos_];
      if (c == '"') {
        Advance();
        return;
      }
      if (c == '\\') {
        // This check must come before the escaped character is read, which would otherwise lie
        // past the end of the text.
        if (pos_ + 1 >= text_.size()) {
          Fail("a backslash ends the script");
          return;
        }
        const char escaped = text_[pos_ + 1];
        if (escaped == '"' || escaped == '\\') {
          AddKey(KeystrokeForCharacter(static_cast<std::uint8_t>(escaped)));
        } else if (escaped == 't') {
          AddKey(KeystrokeForCharacter('\t'));
        } else {
          Fail(std::string("unknown escape \\") + escaped + " (known: \\\" \\\\ \\t)");
          return;
        }
        // Steps over the backslash and its character together, so an escaped quote does not close
        // the text. Neither can be a newline, so the line count stays right.
        pos_ += 2;
        continue;
      }
      // Decoding works on a copy of the position; pos_ moves only once the character is accepted,
      // so an error points at the character itself.
      std::size_t next = pos_;
      const auto character = NextUtf8(text_, next);
      if (!character) {
        Fail("the script is not valid UTF-8 here");
        return;
      }
      // A character beyond the keyboard's is typed with Alt and the keypad digits.
      const auto code =
          *character == U'\t' ? std::optional<std::uint8_t>(0x09) : UnicodeToCp437(*character);
      if (!code || *code == 0) {
        Fail("no key types this character");
        return;
      }
      AddKey(KeystrokeForCharacter(*code));
      pos_ = next;
    }
  }

  void ParseNamedKey() {
    const std::size_t close = text_.find('>', pos_);
    const std::size_t line_end = text_.find('\n', pos_);
    // Without the line comparison, an unclosed name would run on to a > on some later line.
    if (close == std::string_view::npos ||
        (line_end != std::string_view::npos && close > line_end)) {
      Fail("a key name in < > is not closed on its line");
      return;
    }
    const std::string_view name = text_.substr(pos_ + 1, close - pos_ - 1);
    if (auto key = KeystrokeForName(name)) {
      AddKey(*key);
    } else if (name == "RShift") {
      ScriptStep step;
      step.kind = ScriptStep::Kind::HoldShiftOnce;
      step.shift.flags = kRightShift;
      pending_.push_back(step);
    } else if (name.starts_with("raw:")) {
      // The name splits at its first colon: raw:1B:01 gives character 0x1B and scan code 0x01. A
      // second colon falls into the scan part and makes its parsing fail.
      const std::string_view codes = name.substr(4);
      const auto colon = codes.find(':');
      const auto character =
          colon == std::string_view::npos ? std::nullopt : ParseHexByte(codes.substr(0, colon));
      const auto scan =
          colon == std::string_view::npos ? std::nullopt : ParseHexByte(codes.substr(colon + 1));
      if (!character || !scan) {
        Fail("<raw:CC:SS> needs two hex bytes, not <" + std::string(name) + ">");
        return;
      }
      AddKey(Keystroke{*character, *scan});
    } else if (name.starts_with("wait ")) {
      // Exactly one space belongs to the prefix; a second one stays in the count and makes it
      // invalid.
      AddWait(name.substr(5));
    } else {
      Fail("unknown key <" + std::string(name) + ">");
      return;
    }
    pos_ = close + 1;
  }

  void ParseCommand() {
    const std::string_view command = Word();
    if (command == "wait") {
      const std::string_view count = Argument(command);
      if (!error_) AddWait(count);
    } else if (command == "shift") {
      const std::string_view flags = Argument(command);
      // The second argument is read only if the first was found, and both are checked before
      // parsing, because a failed Argument returns an empty view.
      const std::string_view extended = error_ ? std::string_view{} : Argument(command);
      if (error_) return;
      const auto al = ParseHexByte(flags);
      const auto ah = ParseHexByte(extended);
      if (!al || !ah) {
        Fail("shift needs two hex bytes (AL AH)");
        return;
      }
      ScriptStep step;
      step.kind = ScriptStep::Kind::Shift;
      step.shift = ShiftStates{*al, *ah};
      pending_.push_back(step);
    } else if (command == "snap") {
      const std::string_view name = Argument(command);
      if (error_) return;
      ScriptStep step;
      step.kind = ScriptStep::Kind::Snap;
      // The word is a view into the script text; the copy lets the step outlive that text.
      step.name = std::string(name);
      pending_.push_back(step);
    } else {
      // Goes back to the start of the word so that the error names its first column.
      pos_ -= command.size();
      Fail("unknown word \"" + std::string(command) +
           "\": type text in quotes, keys as <Name>, or use wait, shift, snap");
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::size_t line_start_ = 0;
  std::vector<ScriptStep> steps_;
  std::vector<ScriptStep> pending_;
  std::optional<ScriptError> error_;
};

}  // namespace

ParsedKeyScript ParseKeyScript(std::string_view text) {
  return Parser(text).Parse();
}

std::string ScriptError::ToString() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

Keystroke KeystrokeForCharacter(std::uint8_t character) {
  switch (character) {
    case 0x09:
      return {0x09, 0x0F};
    case 0x0D:
      return {0x0D, 0x1C};
    case 0x1B:
      return {0x1B, 0x01};
    case 0x08:
      return {0x08, 0x0E};
    default:
      break;
  }
  // Tab, Enter, Esc and Backspace were answered above because the scan rows do not hold them. Here
  // 'A' gives character 0x41 with scan code 0x1E, the same key as 'a'.
  if (character >= 0x20 && character < 0x7F) {
    return {character, ScanOfPrintable(static_cast<char>(character))};
  }
  return {character, 0};
}

std::optional<Keystroke> KeystrokeForName(std::string_view name) {
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // Alt with a letter: character 0 and the letter key's scan code.
  if (name.size() == 3 && name.starts_with("A-") &&
      std::isalpha(static_cast<unsigned char>(name[2]))) {
    // Either case names the same key: A-x and A-X both give character 0 and scan code 0x2D. The
    // table is searched first, so A-F11 never depends on this branch.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[2])));
    return Keystroke{kExtended, ScanOfPrintable(letter)};
  }
  return std::nullopt;
}

}  // namespace brelix::platform::headless
