// The mapping from the browser's key codes and key values to the BIOS key table.
#include "hosts/web/web_keys.h"

#include <array>
#include <utility>

#include "base/textmode/cp437.h"
#include "hosts/support/bios_keys.h"

namespace brelix::platform::web {
namespace {

// The keys known by their place, whatever the layout and Num Lock.
constexpr std::array<std::pair<std::string_view, HostKey>, 27> kPlacedKeys = {{
    {"F1", HostKey::F1},
    {"F2", HostKey::F2},
    {"F3", HostKey::F3},
    {"F4", HostKey::F4},
    {"F5", HostKey::F5},
    {"F6", HostKey::F6},
    {"F7", HostKey::F7},
    {"F8", HostKey::F8},
    {"F9", HostKey::F9},
    {"F10", HostKey::F10},
    {"F11", HostKey::F11},
    {"F12", HostKey::F12},
    {"Home", HostKey::Home},
    {"ArrowUp", HostKey::Up},
    {"PageUp", HostKey::PgUp},
    {"ArrowLeft", HostKey::Left},
    {"ArrowRight", HostKey::Right},
    {"End", HostKey::End},
    {"ArrowDown", HostKey::Down},
    {"PageDown", HostKey::PgDn},
    {"Insert", HostKey::Ins},
    {"Delete", HostKey::Del},
    {"Enter", HostKey::Enter},
    {"NumpadEnter", HostKey::PadEnter},
    {"Escape", HostKey::Esc},
    {"Backspace", HostKey::Backspace},
    {"Tab", HostKey::Tab},
}};

// The keypad with Num Lock off: the browser gives the cursor key's name as the key value.
constexpr std::array<std::pair<std::string_view, HostKey>, 10> kPadKeys = {{
    {"Home", HostKey::PadHome},
    {"ArrowUp", HostKey::PadUp},
    {"PageUp", HostKey::PadPgUp},
    {"ArrowLeft", HostKey::PadLeft},
    {"ArrowRight", HostKey::PadRight},
    {"End", HostKey::PadEnd},
    {"ArrowDown", HostKey::PadDown},
    {"PageDown", HostKey::PadPgDn},
    {"Insert", HostKey::PadIns},
    {"Delete", HostKey::PadDel},
}};

std::optional<HostKey> Find(const auto& table, std::string_view name) {
  for (const auto& [entry, host_key] : table) {
    if (entry == name) return host_key;
  }
  return std::nullopt;
}

std::optional<HostKey> HostKeyOf(const BrowserKey& key) {
  if (key.code.starts_with("Numpad") && key.code != "NumpadEnter") {
    return Find(kPadKeys, key.key);  // Num Lock on: the key value is a digit, typed as text
  }
  return Find(kPlacedKeys, key.code);
}

// The key's unshifted character on a US keyboard, from its place: what Alt and Ctrl combine with.
std::optional<char> UsCharacterOf(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return code[5];
  }
  constexpr std::array<std::pair<std::string_view, char>, 11> kPunctuation = {{
      {"Minus", '-'},
      {"Equal", '='},
      {"BracketLeft", '['},
      {"BracketRight", ']'},
      {"Semicolon", ';'},
      {"Quote", '\''},
      {"Backquote", '`'},
      {"Backslash", '\\'},
      {"Comma", ','},
      {"Period", '.'},
      {"Slash", '/'},
  }};
  for (const auto& [name, c] : kPunctuation) {
    if (name == code) return c;
  }
  return std::nullopt;
}

// The one character of a key value, or none for a named key ("Shift", "Dead", "Unidentified").
std::optional<char32_t> OnlyCharacter(std::string_view text) {
  std::size_t pos = 0;
  const std::optional<char32_t> c = textmode::NextUtf8(text, pos);
  if (!c || pos != text.size()) return std::nullopt;
  return c;
}

}  // namespace

std::optional<Keystroke> KeystrokeOf(const BrowserKey& key) {
  if (key.meta) return std::nullopt;
  const Modifiers mods{key.shift, key.ctrl && !key.alt_graph, key.left_alt};
  if (const std::optional<HostKey> host_key = HostKeyOf(key)) {
    if (*host_key == HostKey::Enter && mods.alt) return std::nullopt;  // the page's full screen
    return BiosKeystroke(*host_key, mods);
  }
  // Left Alt or Ctrl with a key of the typing block gives the BIOS code of that key.
  if (mods.alt || mods.ctrl) {
    const std::optional<char> ascii = UsCharacterOf(key.code);
    if (!ascii) return std::nullopt;
    return mods.alt ? BiosAltKeystroke(*ascii) : BiosCtrlKeystroke(*ascii);
  }
  const std::optional<char32_t> c = OnlyCharacter(key.key);
  if (!c) return std::nullopt;
  return BiosKeystrokeForTypedCharacter(*c);
}

ShiftStates ShiftStatesOf(std::uint32_t h) {
  auto bit = [h](std::uint32_t mask, int n) {
    return static_cast<std::uint8_t>((h & mask) != 0 ? 1 << n : 0);
  };
  ShiftStates s;
  s.flags = static_cast<std::uint8_t>(
      bit(held::kShiftRight, 0) | bit(held::kShiftLeft, 1) |
      bit(held::kControlLeft | held::kControlRight, 2) | bit(held::kAltLeft | held::kAltRight, 3) |
      bit(held::kScrollLock, 4) | bit(held::kNumLock, 5) | bit(held::kCapsLock, 6));
  s.extended = static_cast<std::uint8_t>(bit(held::kControlLeft, 0) | bit(held::kAltLeft, 1) |
                                         bit(held::kControlRight, 2) | bit(held::kAltRight, 3));
  return s;
}

}  // namespace brelix::platform::web
