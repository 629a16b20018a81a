// Decodes the terminal's key codes and characters into PC keystrokes through the BIOS key table.
#include "platform/host_terminal/terminal_keys.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/host_support/bios_keys.h"
#include "platform/host_terminal/curses_include.h"

namespace brelix::platform {
namespace {

constexpr unsigned kEsc = 0x1B;
// A key code of our own for Ctrl-Tab, which terminals send (if at all) in forms terminfo lacks.
constexpr int kCtrlTabCode = 0x2000;

Modifiers ModifiersOfXtermParameter(int parameter) {
  const int bits = parameter - 1;  // xterm: 1 + (1 shift, 2 alt, 4 ctrl)
  // The fields stand in the order Shift, Ctrl, Alt, so the tests for 4 and 2 are swapped against
  // xterm's bit order. Parameter 6 leaves bits 5, which is Shift and Ctrl.
  return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

void DefineIfUnknown(const char* sequence, int code) {
  if (key_defined(sequence) == 0) define_key(sequence, code);
}

// The keys that a terminal sends as a control character of their own.
std::optional<HostKey> KeyOfControlCharacter(unsigned c) {
  if (c == '\r' || c == '\n') return HostKey::Enter;
  if (c == '\t') return HostKey::Tab;
  if (c == 0x7F || c == 0x08) return HostKey::Backspace;
  return std::nullopt;
}

}  // namespace

void TerminalKeyReader::LearnExtendedNames() {
  static const std::pair<const char*, HostKey> kNames[] = {
      {"kUP", HostKey::Up},     {"kDN", HostKey::Down},  {"kLFT", HostKey::Left},
      {"kRIT", HostKey::Right}, {"kHOM", HostKey::Home}, {"kEND", HostKey::End},
      {"kPRV", HostKey::PgUp},  {"kNXT", HostKey::PgDn}, {"kIC", HostKey::Ins},
      {"kDC", HostKey::Del},
  };
  for (const auto& [name, key] : kNames) {
    for (int parameter = 2; parameter <= 8; ++parameter) {
      std::string cap = std::string(name) + std::to_string(parameter);
      const char* sequence = tigetstr(cap.c_str());
      if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
      const int code = key_defined(sequence);
      if (code > 0) extended_codes_[code] = {key, ModifiersOfXtermParameter(parameter)};
    }
  }
}

std::optional<TerminalKeyReader::ModifiedKey> TerminalKeyReader::KeyOfCode(int code) const {
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    // Terminfo numbers F13.. as the twelve keys again with Shift, Ctrl, Ctrl-Shift, Alt.
    const int n = code - KEY_F(1);
    const auto key = static_cast<HostKey>(static_cast<int>(HostKey::F1) + n % 12);
    switch (n / 12) {
      case 0:
        return ModifiedKey{key, {}};
      case 1:
        return ModifiedKey{key, {true, false, false}};
      case 2:
        return ModifiedKey{key, {false, true, false}};
      case 3:
        return ModifiedKey{key, {true, true, false}};
      default:
        return ModifiedKey{key, {false, false, true}};
    }
  }
  const Modifiers shift{true, false, false};
  switch (code) {
    case KEY_UP:
      return ModifiedKey{HostKey::Up, {}};
    case KEY_DOWN:
      return ModifiedKey{HostKey::Down, {}};
    case KEY_LEFT:
      return ModifiedKey{HostKey::Left, {}};
    case KEY_RIGHT:
      return ModifiedKey{HostKey::Right, {}};
    case KEY_HOME:
    case KEY_FIND:
      return ModifiedKey{HostKey::Home, {}};
    case KEY_END:
    case KEY_SELECT:
      return ModifiedKey{HostKey::End, {}};
    case KEY_PPAGE:
      return ModifiedKey{HostKey::PgUp, {}};
    case KEY_NPAGE:
      return ModifiedKey{HostKey::PgDn, {}};
    case KEY_IC:
      return ModifiedKey{HostKey::Ins, {}};
    case KEY_DC:
      return ModifiedKey{HostKey::Del, {}};
    case KEY_SR:
      return ModifiedKey{HostKey::Up, shift};
    case KEY_SF:
      return ModifiedKey{HostKey::Down, shift};
    case KEY_SLEFT:
      return ModifiedKey{HostKey::Left, shift};
    case KEY_SRIGHT:
      return ModifiedKey{HostKey::Right, shift};
    case KEY_SHOME:
      return ModifiedKey{HostKey::Home, shift};
    case KEY_SEND:
      return ModifiedKey{HostKey::End, shift};
    case KEY_SPREVIOUS:
      return ModifiedKey{HostKey::PgUp, shift};
    case KEY_SNEXT:
      return ModifiedKey{HostKey::PgDn, shift};
    case KEY_SIC:
      return ModifiedKey{HostKey::Ins, shift};
    case KEY_SDC:
      return ModifiedKey{HostKey::Del, shift};
    case KEY_A1:
      return ModifiedKey{HostKey::PadHome, {}};
    case KEY_A3:
      return ModifiedKey{HostKey::PadPgUp, {}};
    case KEY_C1:
      return ModifiedKey{HostKey::PadEnd, {}};
    case KEY_C3:
      return ModifiedKey{HostKey::PadPgDn, {}};
    case KEY_BACKSPACE:
      return ModifiedKey{HostKey::Backspace, {}};
    case KEY_ENTER:
      return ModifiedKey{HostKey::PadEnter, {}};
    case KEY_BTAB:
      return ModifiedKey{HostKey::Tab, shift};
    case kCtrlTabCode:
      return ModifiedKey{HostKey::Tab, {false, true, false}};
    default:
      break;
  }
  if (const auto it = extended_codes_.find(code); it != extended_codes_.end()) return it->second;
  return std::nullopt;
}

TerminalKeyReader::TerminalKeyReader() {
  // The xterm forms of the modified keys the program uses, for terminals whose terminfo entry
  // does not name them.
  DefineIfUnknown("\033[23;3~", KEY_F(59));  // Alt-F11
  DefineIfUnknown("\033[24;3~", KEY_F(60));  // Alt-F12
  DefineIfUnknown("\033[27;5;9~", kCtrlTabCode);
  DefineIfUnknown("\033[9;5u", kCtrlTabCode);
  DefineIfUnknown("\033[Z", KEY_BTAB);
  LearnExtendedNames();
}

TerminalInput TerminalKeyReader::ReadWaiting() {
  TerminalInput input;
  for (;;) {
    wint_t code = 0;
    const int result = wget_wch(stdscr, &code);
    if (result == ERR) break;
    input.anything = true;
    Decode(result, static_cast<unsigned>(code), input);
  }
  return input;
}

void TerminalKeyReader::Decode(int result, unsigned code, TerminalInput& input) {
  if (result == KEY_CODE_YES) {
    DecodeKeyCode(code, false, input);
    return;
  }
  if (code != kEsc) {
    DecodeCharacter(code, input);
    return;
  }
  // An Esc: curses has waited its short delay for the rest of a sequence already, so whatever
  // follows at once was sent with it: Alt held with that key.
  wint_t next = 0;
  const int next_result = wget_wch(stdscr, &next);
  if (next_result == ERR) {
    input.keys.push_back(*BiosKeystroke(HostKey::Esc, {}));
    return;
  }
  if (next_result == KEY_CODE_YES) {
    DecodeKeyCode(static_cast<unsigned>(next), true, input);
    return;
  }
  const auto c = static_cast<unsigned>(next);
  std::optional<Keystroke> alt;
  if (const std::optional<HostKey> key = KeyOfControlCharacter(c)) {
    alt = BiosKeystroke(*key, {false, false, true});
  } else if (c > 0x20 && c < 0x7F) {
    alt = BiosAltKeystroke(static_cast<char>(c));  // a capital letter gives its key's code too
  }
  if (alt) {
    input.keys.push_back(*alt);
    return;
  }
  // Not a key that Alt modifies: the Esc key itself, then the other key on its own.
  input.keys.push_back(*BiosKeystroke(HostKey::Esc, {}));
  Decode(OK, c, input);
}

void TerminalKeyReader::DecodeKeyCode(unsigned code, bool alt, TerminalInput& input) {
  if (code == KEY_RESIZE) {
    input.resized = true;
    return;
  }
  std::optional<ModifiedKey> key = KeyOfCode(static_cast<int>(code));
  if (!key) return;  // mouse events and keys the PC keyboard does not have
  if (alt) key->mods.alt = true;
  if (const auto stroke = BiosKeystroke(key->key, key->mods)) input.keys.push_back(*stroke);
}

void TerminalKeyReader::DecodeCharacter(unsigned c, TerminalInput& input) {
  std::optional<Keystroke> stroke;
  if (const std::optional<HostKey> key = KeyOfControlCharacter(c)) {
    stroke = BiosKeystroke(*key, {});
  } else if (c >= 0x01 && c <= 0x1A) {
    stroke = BiosCtrlKeystroke(static_cast<char>('a' + c - 1));
  } else if (c >= 0x20) {
    stroke = BiosKeystrokeForTypedCharacter(static_cast<char32_t>(c));
  }
  if (stroke) input.keys.push_back(*stroke);
}

}  // namespace brelix::platform
