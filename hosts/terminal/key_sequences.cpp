// The byte decoder of terminal keys: terminfo's sequences first, then the grammar of the escape
// sequences terminals send (CSI and SS3 with their modifier parameters), then characters.
#include "hosts/terminal/key_sequences.h"

#include <charconv>
#include <optional>

namespace brelix::platform {
namespace {

constexpr char kEsc = '\x1B';
constexpr char kCtrlC = '\x03';
// A sequence longer than this is no key a terminal sends: it is dropped rather than awaited.
constexpr std::size_t kLongestSequence = 32;

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); Meta counts as Alt.
Modifiers ModifiersOfParameter(int parameter) {
  if (parameter < 2) return {};
  const int bits = parameter - 1;
  return {(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

// The keys of "CSI n ~" (VT220, the Linux console, rxvt, PuTTY, screen, tmux, xterm).
std::optional<HostKey> KeyOfNumber(int n) {
  switch (n) {
    case 1:  // VT220 Find, sent as Home by the Linux console, PuTTY, screen and tmux
    case 7:  // rxvt
      return HostKey::Home;
    case 2:
      return HostKey::Ins;
    case 3:
      return HostKey::Del;
    case 4:  // VT220 Select, sent as End
    case 8:  // rxvt
      return HostKey::End;
    case 5:
      return HostKey::PgUp;
    case 6:
      return HostKey::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<HostKey>(static_cast<int>(HostKey::F1) + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<HostKey>(static_cast<int>(HostKey::F6) + n - 17);
    case 23:
      return HostKey::F11;
    case 24:
      return HostKey::F12;
    default:
      return std::nullopt;
  }
}

// The keys of "CSI x" and "SS3 x" with a letter (xterm in both cursor modes, and the rest).
std::optional<HostKey> KeyOfLetter(char final) {
  switch (final) {
    case 'A':
      return HostKey::Up;
    case 'B':
      return HostKey::Down;
    case 'C':
      return HostKey::Right;
    case 'D':
      return HostKey::Left;
    case 'H':
      return HostKey::Home;
    case 'F':
      return HostKey::End;
    case 'P':
      return HostKey::F1;
    case 'Q':
      return HostKey::F2;
    case 'R':
      return HostKey::F3;
    case 'S':
      return HostKey::F4;
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case arrows: Shift after CSI, Ctrl after SS3.
std::optional<HostKey> ArrowOfLowerCase(char final) {
  switch (final) {
    case 'a':
      return HostKey::Up;
    case 'b':
      return HostKey::Down;
    case 'c':
      return HostKey::Right;
    case 'd':
      return HostKey::Left;
    default:
      return std::nullopt;
  }
}

// The keys that a terminal sends as a control character of their own.
std::optional<HostKey> KeyOfControlCharacter(unsigned char c) {
  if (c == '\r' || c == '\n') return HostKey::Enter;
  if (c == '\t') return HostKey::Tab;
  if (c == 0x7F || c == 0x08) return HostKey::Backspace;
  return std::nullopt;
}

bool IsParameterByte(unsigned char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool IsFinalByte(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}

// The byte that ends a sequence: a final byte, or rxvt's '$' (Shift with a function key).
bool EndsSequence(unsigned char c) {
  return IsFinalByte(c) || c == '$';
}

// Where the sequence that begins "Esc x" (CSI or SS3) ends: at the byte that ends it, at a
// control byte that breaks it off, or at the end of `s` when it goes on. Any other byte belongs
// to the sequence, so that what a broken sequence holds is never typed.
std::size_t SequenceEnd(std::string_view s) {
  std::size_t i = 2;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || EndsSequence(c)) break;
    ++i;
  }
  return i;
}

// The numbers of a parameter string "n;m;..." (an empty one is 0; sub-parameters are ignored).
std::vector<int> NumbersOf(std::string_view text) {
  std::vector<int> numbers;
  while (true) {
    const std::size_t end = text.find(';');
    const std::string_view part = text.substr(0, end);
    int value = 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    numbers.push_back(value);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return numbers;
}

int NumberAt(const std::vector<int>& numbers, std::size_t index) {
  return index < numbers.size() ? numbers[index] : 0;
}

}  // namespace

void KeySequenceDecoder::AddSequence(std::string_view bytes, HostKey key, Modifiers mods) {
  if (bytes.size() < 2 || bytes.size() > kLongestSequence || bytes[0] != kEsc) return;
  for (Learned& learned : learned_) {
    if (learned.bytes == bytes) {
      learned.key = key;
      learned.mods = mods;
      return;
    }
  }
  learned_.push_back({std::string(bytes), key, mods});
}

void KeySequenceDecoder::Feed(std::string_view bytes, DecodedKeys& out) {
  pending_ += bytes;
  Decode(false, out);
}

void KeySequenceDecoder::Flush(DecodedKeys& out) {
  Decode(true, out);
}

void KeySequenceDecoder::Decode(bool at_flush, DecodedKeys& out) {
  // The rest of a runaway sequence goes up to its final byte.
  while (runaway_ && !pending_.empty()) {
    const auto c = static_cast<unsigned char>(pending_[0]);
    if (c < 0x20 || EndsSequence(c)) {
      runaway_ = false;
      if (c >= 0x20) pending_.erase(0, 1);
      break;
    }
    pending_.erase(0, 1);
  }
  if (at_flush) runaway_ = false;
  while (!pending_.empty()) {
    Parse parse = ParseAt(pending_, at_flush);
    if (parse.verdict == Verdict::Incomplete) {
      if (!at_flush && pending_.size() <= kLongestSequence) return;
      runaway_ = !at_flush;
      parse = {Verdict::Dropped, pending_.size()};
    }
    // A key as long as a runaway is no key, whether it came at once or in pieces.
    if (parse.length > kLongestSequence) parse.verdict = Verdict::Dropped;
    if (parse.end) out.end_requested = true;
    if (parse.mouse) out.mouse.push_back(*parse.mouse);
    if (parse.verdict == Verdict::Key) {
      if (const auto stroke = BiosKeystroke(parse.key, parse.mods)) out.keys.push_back(*stroke);
    } else if (parse.verdict == Verdict::Character) {
      out.keys.push_back(parse.stroke);
    }
    pending_.erase(0, parse.length);
  }
}

KeySequenceDecoder::Parse KeySequenceDecoder::ParseAt(std::string_view s, bool at_flush) const {
  if (s[0] != kEsc) return ParseCharacter(s);
  const Parse learned = ParseLearned(s, at_flush);
  if (learned.length != 0 || learned.verdict == Verdict::Incomplete) return learned;
  return ParseEscape(s, at_flush);
}

KeySequenceDecoder::Parse KeySequenceDecoder::ParseLearned(std::string_view s,
                                                           bool at_flush) const {
  const Learned* best = nullptr;
  bool longer_possible = false;
  for (const Learned& learned : learned_) {
    if (s.starts_with(learned.bytes)) {
      if (best == nullptr || learned.bytes.size() > best->bytes.size()) best = &learned;
    } else if (learned.bytes.size() > s.size() && std::string_view(learned.bytes).starts_with(s)) {
      longer_possible = true;
    }
  }
  if (longer_possible && !at_flush) return {Verdict::Incomplete};
  if (best == nullptr) return {Verdict::Dropped, 0};
  Parse parse{Verdict::Key, best->bytes.size()};
  parse.key = best->key;
  parse.mods = best->mods;
  return parse;
}

KeySequenceDecoder::Parse KeySequenceDecoder::ParseEscape(std::string_view s, bool at_flush) const {
  const Parse incomplete{at_flush ? Verdict::Dropped : Verdict::Incomplete, s.size()};
  if (s.size() == 1) {
    if (!at_flush) return incomplete;
    Parse esc{Verdict::Key, 1};
    esc.key = HostKey::Esc;
    return esc;
  }
  const auto second = static_cast<unsigned char>(s[1]);
  if (second == kEsc) {
    // Alt sent as an Esc before a key that is a sequence itself (rxvt: Esc Esc [ A); a third
    // Esc makes the first one the Esc key.
    if (s.size() > 2 && s[2] == kEsc) return KeyOf(1, HostKey::Esc, {});
    Parse inner = ParseAt(s.substr(1), at_flush);
    if (inner.verdict == Verdict::Incomplete) return inner;
    if (inner.verdict == Verdict::Key && !(inner.length == 1 && inner.key == HostKey::Esc)) {
      inner.mods.alt = true;
      inner.length += 1;
      return inner;
    }
    if (inner.verdict == Verdict::Dropped) return {Verdict::Dropped, inner.length + 1};
    return KeyOf(1, HostKey::Esc, {});  // Esc pressed twice
  }
  if (second == '[') {
    if (s.size() == 2) return incomplete;
    if (s[2] == '[') {  // the Linux console's F1..F5: CSI [ A..E
      if (s.size() == 3) return incomplete;
      const char letter = s[3];
      if (letter >= 'A' && letter <= 'E') {
        return KeyOf(4, static_cast<HostKey>(static_cast<int>(HostKey::F1) + (letter - 'A')), {});
      }
      return {Verdict::Dropped, static_cast<unsigned char>(letter) < 0x20 ? 3u : 4u};
    }
    if (s[2] == 'M') {  // the old mouse report: CSI M and three bytes, each 32 more than its number
      if (s.size() < 6) return incomplete;
      const auto number = [&](std::size_t at) { return static_cast<unsigned char>(s[at]) - 32; };
      const int button = number(3);
      return MouseOf(6, (button & 3) == 3 ? 0 : button, number(4), number(5), (button & 3) != 3);
    }
    const std::size_t i = SequenceEnd(s);
    if (i == s.size()) return incomplete;
    if (!EndsSequence(static_cast<unsigned char>(s[i]))) {
      return {Verdict::Dropped, i};  // broken off by a control byte: that is read afresh
    }
    const char final = s[i];
    const std::size_t length = i + 1;
    const std::string_view parameters = s.substr(2, i - 2);
    for (const char c : parameters) {
      if (!IsParameterByte(static_cast<unsigned char>(c))) return {Verdict::Dropped, length};
    }
    // xterm's SGR mouse report: CSI < button ; column ; row, M pressed, m released.
    if (parameters.starts_with('<') && (final == 'M' || final == 'm')) {
      const std::vector<int> numbers = NumbersOf(parameters.substr(1));
      if (numbers.size() != 3) return {Verdict::Dropped, length};
      return MouseOf(length, numbers[0], numbers[1], numbers[2], final == 'M');
    }
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) {
      return {Verdict::Dropped, length};  // private forms: mouse reports, replies
    }
    const std::vector<int> numbers = NumbersOf(parameters);
    const int first = NumberAt(numbers, 0);
    const Modifiers given = ModifiersOfParameter(NumberAt(numbers, 1));
    switch (final) {
      case '~':
        if (first == 27 && numbers.size() >= 3 && numbers[2] == '\t') {
          return KeyOf(length, HostKey::Tab, given);  // xterm's modifyOtherKeys form
        }
        return KeyOf(length, KeyOfNumber(first), given);
      case '$':
        return KeyOf(length, KeyOfNumber(first), {true, false, false});
      case '^':
        return KeyOf(length, KeyOfNumber(first), {false, true, false});
      case '@':
        return KeyOf(length, KeyOfNumber(first), {true, true, false});
      case 'u':  // the "CSI code ; modifiers u" form of keys that have no sequence of their own
        if (first == '\t') return KeyOf(length, HostKey::Tab, given);
        if (first == '\r') return KeyOf(length, HostKey::Enter, given);
        if (first == 0x1B) return KeyOf(length, HostKey::Esc, given);
        if (first == 0x7F) return KeyOf(length, HostKey::Backspace, given);
        if (given.alt && first > 0x20 && first < 0x7F) {
          Parse alt{Verdict::Dropped, length};
          if (const auto stroke = BiosAltKeystroke(static_cast<char>(first))) {
            alt.verdict = Verdict::Character;
            alt.stroke = *stroke;
          }
          return alt;
        }
        return {Verdict::Dropped, length};
      case 'Z': {
        Modifiers mods = given;
        mods.shift = true;
        return KeyOf(length, HostKey::Tab, mods);
      }
      default:
        break;
    }
    if (const auto arrow = ArrowOfLowerCase(final); arrow && parameters.empty()) {
      return KeyOf(length, arrow, {true, false, false});
    }
    return KeyOf(length, KeyOfLetter(final), given);
  }
  if (second == 'O') {
    const std::size_t i = SequenceEnd(s);
    if (i == s.size()) return incomplete;
    if (!EndsSequence(static_cast<unsigned char>(s[i]))) return {Verdict::Dropped, i};
    const char final = s[i];
    for (std::size_t j = 2; j < i; ++j) {
      if ((s[j] < '0' || s[j] > '9') && s[j] != ';') return {Verdict::Dropped, i + 1};
    }
    const std::vector<int> numbers = NumbersOf(s.substr(2, i - 2));
    const Modifiers given = ModifiersOfParameter(numbers.back());
    if (final == 'M') return KeyOf(i + 1, HostKey::PadEnter, given);
    if (const auto arrow = ArrowOfLowerCase(final)) {
      return KeyOf(i + 1, arrow, {false, true, false});
    }
    return KeyOf(i + 1, KeyOfLetter(final), given);
  }
  // Alt sent as an Esc before a key of the typing block.
  if (const auto key = KeyOfControlCharacter(second)) return KeyOf(2, key, {false, false, true});
  if (second > 0x20 && second < 0x7F) {
    if (const auto stroke = BiosAltKeystroke(static_cast<char>(second))) {
      Parse alt{Verdict::Character, 2};
      alt.stroke = *stroke;
      return alt;
    }
  }
  // No key that Alt modifies: the Esc key itself, and the rest is read afresh.
  return KeyOf(1, HostKey::Esc, {});
}

KeySequenceDecoder::Parse KeySequenceDecoder::ParseCharacter(std::string_view s) const {
  const auto c = static_cast<unsigned char>(s[0]);
  Parse parse{Verdict::Dropped, 1};
  if (c == kCtrlC) {
    parse.end = true;
    return parse;
  }
  if (c < 0x80) {
    std::optional<Keystroke> stroke;
    if (const auto key = KeyOfControlCharacter(c)) {
      stroke = BiosKeystroke(*key, {});
    } else if (c >= 0x01 && c <= 0x1A) {
      stroke = BiosCtrlKeystroke(static_cast<char>('a' + c - 1));
    } else if (c >= 0x20) {
      stroke = BiosKeystrokeForTypedCharacter(c);
    }
    if (stroke) {
      parse.verdict = Verdict::Character;
      parse.stroke = *stroke;
    }
    return parse;
  }
  char32_t character = c;
  if (utf8_) {
    std::size_t length = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      character = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      character = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      character = c & 0x07;
    } else if (c >= 0xF5 && c != 0xFF) {
      length = 1;  // never UTF-8: an 8-bit meta character sent in spite of the locale
    } else {
      return parse;  // no lead byte of UTF-8
    }
    for (std::size_t i = 1; i < length; ++i) {
      if (i == s.size()) return {Verdict::Incomplete};
      const auto next = static_cast<unsigned char>(s[i]);
      if ((next & 0xC0) != 0x80) return {Verdict::Dropped, i};
      character = (character << 6) | (next & 0x3F);
    }
    parse.length = length;
  }
  // A character of code page 437 is typed. Any other of U+00A1..U+00FE is taken as the 8-bit
  // meta character of xterm and its kin: Alt with the key of its low seven bits (Alt-X arrives
  // as U+00F8).
  if (const auto typed = BiosKeystrokeForTypedCharacter(character)) {
    parse.verdict = Verdict::Character;
    parse.stroke = *typed;
  } else if (character > 0xA0 && character < 0xFF) {
    if (const auto alt = BiosAltKeystroke(static_cast<char>(character - 0x80))) {
      parse.verdict = Verdict::Character;
      parse.stroke = *alt;
    }
  }
  return parse;
}

// A mouse report's button number: 0 to 2 the buttons, 64 and 65 the wheel, plus 4 for Shift,
// 8 for Alt, 16 for Ctrl and 32 for a move; x and y count from 1.
KeySequenceDecoder::Parse KeySequenceDecoder::MouseOf(std::size_t length, int button, int x, int y,
                                                      bool press) {
  Parse parse{Verdict::Dropped, length};
  constexpr int kModifierBits = 4 | 8 | 16;
  const int plain = button & ~kModifierBits;
  if (!press || x < 1 || y < 1) return parse;
  std::optional<PointerKind> kind;
  if (plain == 0) kind = PointerKind::Press;
  if (plain == 64) kind = PointerKind::WheelUp;
  if (plain == 65) kind = PointerKind::WheelDown;
  if (kind) parse.mouse = TerminalMouse{*kind, x - 1, y - 1};
  return parse;
}

KeySequenceDecoder::Parse KeySequenceDecoder::KeyOf(std::size_t length, std::optional<HostKey> key,
                                                    Modifiers mods) {
  Parse parse{Verdict::Dropped, length};
  if (!key) return parse;  // a sequence of no key the PC has: dropped whole
  parse.verdict = Verdict::Key;
  parse.key = *key;
  parse.mods = mods;
  return parse;
}

}  // namespace brelix::platform
