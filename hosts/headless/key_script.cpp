// The key script parser: typed characters, key names in < >, and the scan codes of the PC keyboard.
#include "hosts/headless/key_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "base/textmode/cp437.h"
#include "hosts/support/bios_keys.h"

namespace brelix::platform::headless {

namespace {

constexpr std::uint32_t kMaxWaitTicks = 10'000'000;  // about a week of ticks
constexpr std::uint8_t kRightShift = 0x01;           // shift flags bit 0

// The keys a script names, with the modifiers the name holds; their codes come from the BIOS key
// table that the interactive hosts use too.
struct NamedKey {
  std::string_view name;
  HostKey key;
  Modifiers mods;
};

constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kCtrl{false, true, false};
constexpr Modifiers kAlt{false, false, true};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", HostKey::Enter, {}},  {"Tab", HostKey::Tab, {}},     {"S-Tab", HostKey::Tab, kShift},
    {"C-Tab", HostKey::Tab, kCtrl}, {"Esc", HostKey::Esc, {}},     {"BS", HostKey::Backspace, {}},
    {"F1", HostKey::F1, {}},        {"F2", HostKey::F2, {}},       {"F3", HostKey::F3, {}},
    {"F4", HostKey::F4, {}},        {"F5", HostKey::F5, {}},       {"F6", HostKey::F6, {}},
    {"F7", HostKey::F7, {}},        {"F8", HostKey::F8, {}},       {"F9", HostKey::F9, {}},
    {"F10", HostKey::F10, {}},      {"F11", HostKey::F11, {}},     {"F12", HostKey::F12, {}},
    {"A-F11", HostKey::F11, kAlt},  {"A-F12", HostKey::F12, kAlt}, {"Home", HostKey::Home, {}},
    {"Up", HostKey::Up, {}},        {"PgUp", HostKey::PgUp, {}},   {"Left", HostKey::Left, {}},
    {"Right", HostKey::Right, {}},  {"End", HostKey::End, {}},     {"Down", HostKey::Down, {}},
    {"PgDn", HostKey::PgDn, {}},    {"Ins", HostKey::Ins, {}},     {"Del", HostKey::Del, {}},
};

// Keys named for the character they type: a space seen as such, and < and >, as < opens a name.
constexpr std::pair<std::string_view, char> kNamedCharacters[] = {
    {"Space", ' '}, {"lt", '<'}, {"gt", '>'}};

std::optional<std::uint32_t> ParseDecimal(std::string_view text) {
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> ParseHexByte(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 0xFF) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

// At least `digits` upper-case hex digits, for messages.
std::string Hex(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (; digits > 0 || value != 0; --digits, value >>= 4) text.push_back(kDigits[value & 0xF]);
  return {text.rbegin(), text.rend()};
}

}  // namespace

// A script is read character by character: a character types itself, `<...>` is one key or one
// instruction, line ends are skipped. Positions count lines and characters from 1. The text is
// either all there (ParseKeyScript) or a window on the bytes read so far, which holds the item
// being read and is refilled when the item needs more.
class KeyScriptReader::Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}
  explicit Parser(ScriptBytes& bytes) : bytes_(&bytes) {}

  std::optional<ScriptStep> Next() {
    step_.reset();
    while (!error_ && !read_failed_ && !step_ && Have(1)) {
      if (!past_start_) {
        past_start_ = true;
        // The first byte of a byte order mark is the first byte of a three-byte character.
        if (text_[pos_] == kByteOrderMark[0] && Have(kByteOrderMark.size()) &&
            text_.substr(pos_).starts_with(kByteOrderMark)) {
          pos_ += kByteOrderMark.size();
          continue;
        }
      }
      line_at_ = line_;
      column_at_ = column_;
      const char c = text_[pos_];
      const bool after_cr = after_cr_;
      after_cr_ = false;
      if (c == '\n') {
        ++pos_;
        if (!after_cr) NewLine();  // else the LF of a CR LF, whose CR began the line
      } else if (c == '\r') {
        ++pos_;
        NewLine();
        after_cr_ = true;
      } else if (c == '<') {
        ParseAngleBrackets();
      } else {
        ParseCharacter();
      }
    }
    return std::move(step_);
  }

  const std::optional<ScriptError>& Error() const { return error_; }
  bool ReadFailed() const { return read_failed_; }

 private:
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  static constexpr std::size_t kReadBytes = 16 * 1024;

  void NewLine() {
    ++line_;
    column_ = 1;
  }

  // Whether `count` bytes from pos_ are there, reading more as needed; false at the end.
  bool Have(std::size_t count) {
    while (text_.size() - pos_ < count) {
      if (!ReadMore()) return false;
    }
    return true;
  }

  // Reads more of the script behind what the window holds; the bytes before pos_ are dropped.
  bool ReadMore() {
    if (bytes_ == nullptr || at_end_) return false;
    held_.erase(0, pos_);
    pos_ = 0;
    const std::size_t old_size = held_.size();
    held_.resize(old_size + kReadBytes);
    const std::ptrdiff_t got = bytes_->Read(held_.data() + old_size, kReadBytes);
    held_.resize(old_size + static_cast<std::size_t>(got > 0 ? got : 0));
    text_ = held_;
    if (got < 0) read_failed_ = true;
    if (got <= 0) at_end_ = true;
    return got > 0;
  }

  // Errors name the position of the character or of the `<` that opens the bad item. An item
  // cut by a failed read is no error of the script.
  void Fail(std::string message) {
    if (!error_ && !read_failed_) error_ = ScriptError{line_at_, column_at_, std::move(message)};
  }

  void Add(ScriptStep step) {
    step.line = line_at_;
    step.column = column_at_;
    step_ = std::move(step);
  }

  void AddKey(Keystroke key) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Key;
    step.key = key;
    Add(std::move(step));
  }

  // The bytes of the UTF-8 character that `lead` begins (1 for a byte that begins none).
  static std::size_t Utf8Length(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
  }

  void ParseCharacter() {
    Have(Utf8Length(static_cast<unsigned char>(text_[pos_])));  // a cut one is no character
    std::size_t next = pos_;
    const auto character = textmode::NextUtf8(text_, next);
    if (!character) {
      Fail("the script is not valid UTF-8 here");
      return;
    }
    pos_ = next;
    ++column_;
    // The keyboard types printable ASCII and the Tab character; the rest of code page 437 only
    // arrives with Alt and the keypad digits, which a script writes as <raw:CC:00>.
    if (*character == U'\t' || (*character >= 0x20 && *character < 0x7F)) {
      AddKey(KeystrokeForCharacter(static_cast<std::uint8_t>(*character)));
      return;
    }
    std::string shown;
    textmode::AppendUtf8(shown, *character);
    const auto code = textmode::UnicodeToCp437(*character);
    if (*character < 0x20 || *character == 0x7F) {
      Fail("a control character (U+" + Hex(*character, 4) +
           ") is not typed; write a key as <Name>");
    } else if (code) {
      Fail("no key types \"" + shown + "\" (code page 437 0x" + Hex(*code, 2) +
           "); write <raw:" + Hex(*code, 2) + ":00> for Alt and the keypad");
    } else {
      Fail("no key types \"" + shown + "\" (U+" + Hex(*character, 4) +
           "), it is not in code page 437");
    }
  }

  // Where the item at pos_ ends: the first >, CR or LF after its <; npos at the end of the
  // script, or when kLongestItemBytes follow the < without one (`too_long` then set).
  std::size_t ItemEnd(bool& too_long) {
    std::size_t searched = 1;  // bytes after pos_ that hold none of them
    for (;;) {
      const std::size_t close = text_.find_first_of(">\r\n", pos_ + searched);
      if (close != std::string_view::npos) return close;
      searched = text_.size() - pos_;
      if (searched - 1 > kLongestItemBytes) {
        too_long = true;
        return std::string_view::npos;
      }
      if (!ReadMore()) return std::string_view::npos;
    }
  }

  void ParseAngleBrackets() {
    bool too_long = false;
    std::size_t close = ItemEnd(too_long);
    if (close != std::string_view::npos && close - pos_ - 1 > kLongestItemBytes) too_long = true;
    if (too_long) {
      Fail("a < opens a key name that is not closed with > within " +
           std::to_string(kLongestItemBytes) + " bytes (type < as <lt>)");
      return;
    }
    if (close == std::string_view::npos || text_[close] != '>') {
      Fail("a < opens a key name that is not closed with > on its line (type < as <lt>)");
      return;
    }
    const std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
    Instruction(inside);
    // The column moves on by the characters inside, counted as UTF-8 lead bytes.
    for (std::size_t i = pos_; i <= close; ++i) {
      if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column_;
    }
    pos_ = close + 1;
  }

  void Instruction(std::string_view inside) {
    const std::size_t space = inside.find(' ');
    const std::string_view word = inside.substr(0, space);
    const std::string_view argument =
        space == std::string_view::npos ? std::string_view{} : inside.substr(space + 1);
    if (space == std::string_view::npos) {
      if (auto key = KeystrokeForName(inside)) {
        AddKey(*key);
      } else if (inside == "RShift") {
        ScriptStep step;
        step.kind = ScriptStep::Kind::HoldShiftOnce;
        step.shift.flags = kRightShift;
        Add(std::move(step));
      } else if (inside.starts_with("raw:")) {
        Raw(inside.substr(4));
      } else if (inside == "wait" || inside == "snap" || inside == "shift" || inside == "click" ||
                 inside == "wheel-up" || inside == "wheel-down") {
        Fail(UsageOf(inside));
      } else {
        Fail("unknown key <" + std::string(inside) + ">");
      }
    } else if (word == "wait") {
      Wait(argument);
    } else if (word == "snap") {
      Snap(argument);
    } else if (word == "shift") {
      Shift(argument);
    } else if (word == "click") {
      Pointer(PointerKind::Press, inside, argument);
    } else if (word == "wheel-up") {
      Pointer(PointerKind::WheelUp, inside, argument);
    } else if (word == "wheel-down") {
      Pointer(PointerKind::WheelDown, inside, argument);
    } else {
      Fail("unknown key <" + std::string(inside) + ">");
    }
  }

  static std::string UsageOf(std::string_view word) {
    if (word == "wait") return "<wait> needs a tick count: <wait N>";
    if (word == "snap") return "<snap> needs a name: <snap NAME>";
    if (word == "click" || word == "wheel-up" || word == "wheel-down") {
      std::string usage = "<";
      usage.append(word).append("> needs a column and a row: <").append(word);
      return usage.append(" COLUMN ROW>");
    }
    return "<shift> needs two hex bytes: <shift AL AH>";
  }

  void Wait(std::string_view count) {
    const auto ticks = ParseDecimal(count);
    if (!ticks || *ticks > kMaxWaitTicks) {
      Fail("<wait N> needs a tick count from 0 to " + std::to_string(kMaxWaitTicks) + ", not \"" +
           std::string(count) + "\"");
      return;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Wait;
    step.ticks = *ticks;
    Add(std::move(step));
  }

  void Snap(std::string_view name) {
    if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) {
      Fail("<snap NAME> needs one name without spaces, not \"" + std::string(name) + "\"");
      return;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Snap;
    step.name = std::string(name);
    Add(std::move(step));
  }

  // A pointer event at a text cell, columns 0 to 79 and rows 0 to 49 (the most a screen has).
  void Pointer(PointerKind kind, std::string_view inside, std::string_view place) {
    const std::size_t space = place.find(' ');
    const auto column =
        space == std::string_view::npos ? std::nullopt : ParseDecimal(place.substr(0, space));
    const auto row =
        space == std::string_view::npos ? std::nullopt : ParseDecimal(place.substr(space + 1));
    if (!column || !row || *column >= Video::kTextColumns || *row >= Video::kMaxTextRows) {
      const std::string word(inside.substr(0, inside.find(' ')));
      Fail("<" + word + " COLUMN ROW> needs a column from 0 to 79 and a row from 0 to 49, not \"" +
           std::string(place) + "\"");
      return;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Pointer;
    step.pointer = PointerEvent{kind, static_cast<int>(*column), static_cast<int>(*row)};
    Add(std::move(step));
  }

  void Shift(std::string_view bytes) {
    const std::size_t space = bytes.find(' ');
    const auto al =
        space == std::string_view::npos ? std::nullopt : ParseHexByte(bytes.substr(0, space));
    const auto ah =
        space == std::string_view::npos ? std::nullopt : ParseHexByte(bytes.substr(space + 1));
    if (!al || !ah) {
      Fail("<shift AL AH> needs two hex bytes, not \"" + std::string(bytes) + "\"");
      return;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Shift;
    step.shift = ShiftStates{*al, *ah};
    Add(std::move(step));
  }

  void Raw(std::string_view codes) {
    const auto colon = codes.find(':');
    const auto character =
        colon == std::string_view::npos ? std::nullopt : ParseHexByte(codes.substr(0, colon));
    const auto scan =
        colon == std::string_view::npos ? std::nullopt : ParseHexByte(codes.substr(colon + 1));
    if (!character || !scan) {
      Fail("<raw:CC:SS> needs two hex bytes, not <raw:" + std::string(codes) + ">");
      return;
    }
    AddKey(Keystroke{*character, *scan});
  }

  ScriptBytes* bytes_ = nullptr;  // none when the text is all there
  std::string held_;              // the bytes read and not yet parsed, for a reader
  std::string_view text_;         // all of the text, or held_
  std::size_t pos_ = 0;
  bool at_end_ = false, read_failed_ = false;
  bool past_start_ = false;          // the byte order mark is looked for
  bool after_cr_ = false;            // the last item was a CR, whose LF makes no new line
  int line_ = 1, column_ = 1;        // where the parser stands
  int line_at_ = 1, column_at_ = 1;  // where the item being read began
  std::optional<ScriptStep> step_;   // what the item read gave
  std::optional<ScriptError> error_;
};

ParsedKeyScript ParseKeyScript(std::string_view text) {
  KeyScriptReader::Parser parser(text);
  ParsedKeyScript result;
  while (std::optional<ScriptStep> step = parser.Next()) result.steps.push_back(std::move(*step));
  if (parser.Error()) {
    result.error = parser.Error();
    result.steps.clear();
  }
  return result;
}

KeyScriptReader::KeyScriptReader(ScriptBytes& bytes) : parser_(std::make_unique<Parser>(bytes)) {}
KeyScriptReader::~KeyScriptReader() = default;

std::optional<ScriptStep> KeyScriptReader::Next() {
  return parser_->Next();
}

const std::optional<ScriptError>& KeyScriptReader::Error() const {
  return parser_->Error();
}

bool KeyScriptReader::ReadFailed() const {
  return parser_->ReadFailed();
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
  return BiosKeystrokeForCharacter(character);
}

std::optional<Keystroke> KeystrokeForName(std::string_view name) {
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return BiosKeystroke(named.key, named.mods);
  }
  for (const auto& [character_name, character] : kNamedCharacters) {
    if (character_name == name)
      return BiosKeystrokeForCharacter(static_cast<std::uint8_t>(character));
  }
  // Alt with a letter: character 0 and the letter key's scan code.
  if (name.size() == 3 && name.starts_with("A-") &&
      std::isalpha(static_cast<unsigned char>(name[2]))) {
    return BiosAltKeystroke(name[2]);
  }
  return std::nullopt;
}

}  // namespace brelix::platform::headless
