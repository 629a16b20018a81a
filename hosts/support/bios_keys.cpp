// The key table of the PC keyboard BIOS extended functions (INT 16h AH=10h).
#include "hosts/support/bios_keys.h"

#include <array>
#include <string_view>

#include "base/textmode/cp437.h"

namespace brelix::platform {
namespace {

struct KeyCodes {
  std::uint8_t plain, shift, ctrl, alt;  // scan codes; 0 = no keystroke
};

constexpr std::uint8_t kExtended = 0xE0;

// Scan codes of the cursor block with no modifier, Ctrl and Alt; Shift gives the plain codes.
constexpr std::array<KeyCodes, 10> kCursorBlock = {{
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Ins
    {0x53, 0x53, 0x93, 0xA3},  // Del
}};

// The scan code of the key that types each ASCII character on a US keyboard, shifted or not;
// 0 for a character that no such key types.
constexpr std::uint8_t ScanOfAscii(char c) {
  constexpr std::string_view kRows[] = {
      "1234567890-=", "!@#$%^&*()_+",   // scan 02..0D
      "qwertyuiop[]", "QWERTYUIOP{}",   // scan 10..1B
      "asdfghjkl;'`", "ASDFGHJKL:\"~",  // scan 1E..29
      "zxcvbnm,./",   "ZXCVBNM<>?",     // scan 2C..35
  };
  constexpr std::uint8_t kFirstScan[] = {0x02, 0x02, 0x10, 0x10, 0x1E, 0x1E, 0x2C, 0x2C};
  if (c == ' ') return 0x39;
  if (c == '\\' || c == '|') return 0x2B;
  for (int i = 0; i < 8; ++i) {
    const auto pos = kRows[i].find(c);
    if (pos != std::string_view::npos) return static_cast<std::uint8_t>(kFirstScan[i] + pos);
  }
  return 0;
}

Keystroke Stroke(std::uint8_t character, std::uint8_t scan) {
  return {character, scan};
}

}  // namespace

std::optional<Keystroke> BiosKeystroke(HostKey key, Modifiers m) {
  const int k = static_cast<int>(key);
  if (key <= HostKey::F10) {
    const auto n = static_cast<std::uint8_t>(k - static_cast<int>(HostKey::F1));
    if (m.alt) return Stroke(0, static_cast<std::uint8_t>(0x68 + n));
    if (m.ctrl) return Stroke(0, static_cast<std::uint8_t>(0x5E + n));
    if (m.shift) return Stroke(0, static_cast<std::uint8_t>(0x54 + n));
    return Stroke(0, static_cast<std::uint8_t>(0x3B + n));
  }
  if (key == HostKey::F11 || key == HostKey::F12) {
    const auto n = static_cast<std::uint8_t>(key == HostKey::F12 ? 1 : 0);
    if (m.alt) return Stroke(0, static_cast<std::uint8_t>(0x8B + n));
    if (m.ctrl) return Stroke(0, static_cast<std::uint8_t>(0x89 + n));
    if (m.shift) return Stroke(0, static_cast<std::uint8_t>(0x87 + n));
    return Stroke(0, static_cast<std::uint8_t>(0x85 + n));
  }
  if (key >= HostKey::Home && key <= HostKey::Del) {
    const KeyCodes& c = kCursorBlock[static_cast<std::size_t>(k - static_cast<int>(HostKey::Home))];
    if (m.alt) return Stroke(0, c.alt);
    return Stroke(kExtended, m.ctrl ? c.ctrl : c.plain);
  }
  if (key >= HostKey::PadHome && key <= HostKey::PadDel) {
    const KeyCodes& c =
        kCursorBlock[static_cast<std::size_t>(k - static_cast<int>(HostKey::PadHome))];
    // Alt with the keypad enters a character code by its digits on a PC; here it types nothing.
    if (m.alt) return std::nullopt;
    return Stroke(0, m.ctrl ? c.ctrl : c.plain);
  }
  switch (key) {
    case HostKey::Enter:
      if (m.alt) return Stroke(0, 0x1C);
      return Stroke(m.ctrl ? 0x0A : 0x0D, 0x1C);
    case HostKey::PadEnter:
      if (m.alt) return Stroke(0, 0xA6);
      return Stroke(m.ctrl ? 0x0A : 0x0D, kExtended);
    case HostKey::Esc:
      return Stroke(m.alt ? 0 : 0x1B, 0x01);
    case HostKey::Backspace:
      if (m.alt) return Stroke(0, 0x0E);
      return Stroke(m.ctrl ? 0x7F : 0x08, 0x0E);
    case HostKey::Tab:
      if (m.alt) return Stroke(0, 0xA5);
      if (m.ctrl) return Stroke(0, static_cast<std::uint8_t>(Scan::CtrlTab));
      if (m.shift) return Stroke(0, static_cast<std::uint8_t>(Scan::ShiftTab));
      return Stroke(0x09, 0x0F);
    default:
      return std::nullopt;
  }
}

Keystroke BiosKeystrokeForCharacter(std::uint8_t character) {
  const std::uint8_t scan = character < 0x80 ? ScanOfAscii(static_cast<char>(character)) : 0;
  return Stroke(character, scan);
}

std::optional<Keystroke> BiosKeystrokeForTypedCharacter(char32_t character) {
  const std::optional<std::uint8_t> code = textmode::UnicodeToCp437(character);
  if (!code || *code < 0x20 || *code == 0x7F) return std::nullopt;
  return BiosKeystrokeForCharacter(*code);
}

std::optional<Keystroke> BiosAltKeystroke(char ascii) {
  if (ascii >= '1' && ascii <= '9') return Stroke(0, static_cast<std::uint8_t>(0x78 + ascii - '1'));
  if (ascii == '0') return Stroke(0, 0x81);
  if (ascii == '-') return Stroke(0, 0x82);
  if (ascii == '=') return Stroke(0, 0x83);
  const std::uint8_t scan = ScanOfAscii(ascii);
  if (scan == 0 || ascii == ' ') return std::nullopt;
  return Stroke(0, scan);
}

std::optional<Keystroke> BiosCtrlKeystroke(char ascii) {
  if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<char>(ascii - 'A' + 'a');
  if (ascii < 'a' || ascii > 'z') return std::nullopt;
  return Stroke(static_cast<std::uint8_t>(ascii - 'a' + 1), ScanOfAscii(ascii));
}

}  // namespace brelix::platform
