// The mapping from SDL's physical keys and modifiers to the BIOS key table.
#include "hosts/window/sdl_keys.h"

#include <string_view>

#include "base/textmode/cp437.h"
#include "hosts/support/bios_keys.h"

namespace brelix::platform {
namespace {

// Divides each key press between SDL's key event and its text event, so that it is not typed
// twice. KeyDown handles the keys HostKeyOf knows by position, and left Alt or Ctrl with a
// printable key; the rest it leaves to the text event, which Text converts. swallow_text_ links
// the two: KeyDown sets it when it has dealt with a key whose text may still follow, and Text then
// drops one delivery. KeyDown must therefore see a press before Text gets its characters.
// CurrentShiftStates is independent of this and reads SDL's live keyboard state.
std::optional<HostKey> HostKeyOf(const SDL_Keysym& key) {
  const bool num_lock = (key.mod & KMOD_NUM) != 0;
  switch (key.scancode) {
    case SDL_SCANCODE_F1:
      return HostKey::F1;
    case SDL_SCANCODE_F2:
      return HostKey::F2;
    case SDL_SCANCODE_F3:
      return HostKey::F3;
    case SDL_SCANCODE_F4:
      return HostKey::F4;
    case SDL_SCANCODE_F5:
      return HostKey::F5;
    case SDL_SCANCODE_F6:
      return HostKey::F6;
    case SDL_SCANCODE_F7:
      return HostKey::F7;
    case SDL_SCANCODE_F8:
      return HostKey::F8;
    case SDL_SCANCODE_F9:
      return HostKey::F9;
    case SDL_SCANCODE_F10:
      return HostKey::F10;
    case SDL_SCANCODE_F11:
      return HostKey::F11;
    case SDL_SCANCODE_F12:
      return HostKey::F12;
    case SDL_SCANCODE_HOME:
      return HostKey::Home;
    case SDL_SCANCODE_UP:
      return HostKey::Up;
    case SDL_SCANCODE_PAGEUP:
      return HostKey::PgUp;
    case SDL_SCANCODE_LEFT:
      return HostKey::Left;
    case SDL_SCANCODE_RIGHT:
      return HostKey::Right;
    case SDL_SCANCODE_END:
      return HostKey::End;
    case SDL_SCANCODE_DOWN:
      return HostKey::Down;
    case SDL_SCANCODE_PAGEDOWN:
      return HostKey::PgDn;
    case SDL_SCANCODE_INSERT:
      return HostKey::Ins;
    case SDL_SCANCODE_DELETE:
      return HostKey::Del;
    case SDL_SCANCODE_RETURN:
      return HostKey::Enter;
    // Matched before the Num Lock test below, since this key is Enter in either lock state.
    case SDL_SCANCODE_KP_ENTER:
      return HostKey::PadEnter;
    case SDL_SCANCODE_ESCAPE:
      return HostKey::Esc;
    case SDL_SCANCODE_BACKSPACE:
      return HostKey::Backspace;
    case SDL_SCANCODE_TAB:
      return HostKey::Tab;
    default:
      break;
  }
  if (num_lock) return std::nullopt;  // the keypad types digits, which come as text
  switch (key.scancode) {
    case SDL_SCANCODE_KP_7:
      return HostKey::PadHome;
    case SDL_SCANCODE_KP_8:
      return HostKey::PadUp;
    case SDL_SCANCODE_KP_9:
      return HostKey::PadPgUp;
    case SDL_SCANCODE_KP_4:
      return HostKey::PadLeft;
    case SDL_SCANCODE_KP_6:
      return HostKey::PadRight;
    case SDL_SCANCODE_KP_1:
      return HostKey::PadEnd;
    case SDL_SCANCODE_KP_2:
      return HostKey::PadDown;
    case SDL_SCANCODE_KP_3:
      return HostKey::PadPgDn;
    case SDL_SCANCODE_KP_0:
      return HostKey::PadIns;
    case SDL_SCANCODE_KP_PERIOD:
      return HostKey::PadDel;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Keystroke> SdlKeyDecoder::KeyDown(const SDL_KeyboardEvent& event,
                                                HostAction& action) {
  action = HostAction::None;
  // A swallowed combination may have produced no text at all. Without this reset the flag would
  // stay set and eat the character of the next ordinary key.
  swallow_text_ = false;
  const SDL_Keysym& key = event.keysym;
  const Modifiers mods{(key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_CTRL) != 0,
                       (key.mod & KMOD_ALT) != 0};
  if (const std::optional<HostKey> host_key = HostKeyOf(key)) {
    // Either Alt key counts here, but only the main Enter: the keypad's is a different HostKey and
    // goes on to the BIOS table.
    if (*host_key == HostKey::Enter && mods.alt) {
      action = HostAction::ToggleFullScreen;  // the host's own key: never the program's
      return std::nullopt;
    }
    return BiosKeystroke(*host_key, mods);
  }
  // Left Alt or Ctrl with a key of the typing block gives the BIOS code of that key. Right Alt
  // is left to text input, as AltGr types characters on many layouts.
  const bool left_alt = (key.mod & KMOD_LALT) != 0;
  const SDL_Keycode code = key.sym;
  // The range keeps printable ASCII without the space, so the cast to char loses nothing. SDL's
  // codes for keys without a character lie far above it. With both modifiers held, left Alt wins.
  if ((left_alt || mods.ctrl) && code > 0x20 && code < 0x7F) {
    const auto ascii = static_cast<char>(code);
    const std::optional<Keystroke> stroke =
        left_alt ? BiosAltKeystroke(ascii) : BiosCtrlKeystroke(ascii);
    // Set even when the table gave no keystroke: a combination without a BIOS code must not type
    // its plain letter instead.
    swallow_text_ = true;
    return stroke;
  }
  return std::nullopt;
}

std::vector<Keystroke> SdlKeyDecoder::Text(const char* utf8) {
  std::vector<Keystroke> keys;
  if (swallow_text_) {
    swallow_text_ = false;
    return keys;
  }
  // The view measures the text up to its terminating zero, so the pointer must not be null.
  const std::string_view text(utf8);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::optional<char32_t> c = textmode::NextUtf8(text, pos);
    if (!c) {
      ++pos;  // a broken sequence types nothing
      continue;
    }
    if (const auto key = BiosKeystrokeForTypedCharacter(*c)) keys.push_back(*key);
  }
  return keys;
}

ShiftStates CurrentShiftStates() {
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  const SDL_Keymod mod = SDL_GetModState();
  auto bit = [](bool on, int n) { return static_cast<std::uint8_t>(on ? 1 << n : 0); };
  ShiftStates s;
  // The lock bits here are the toggled states, from the modifier state; the extended byte below
  // tells whether the lock keys are physically down. Left Shift and left Ctrl held with Num Lock
  // on give flags 2 + 4 + 32 = 0x26 and extended 0x01.
  s.flags = bit(held[SDL_SCANCODE_RSHIFT], 0) | bit(held[SDL_SCANCODE_LSHIFT], 1) |
            bit(held[SDL_SCANCODE_LCTRL] || held[SDL_SCANCODE_RCTRL], 2) |
            bit(held[SDL_SCANCODE_LALT] || held[SDL_SCANCODE_RALT], 3) |
            bit((mod & KMOD_SCROLL) != 0, 4) | bit((mod & KMOD_NUM) != 0, 5) |
            bit((mod & KMOD_CAPS) != 0, 6);
  s.extended = bit(held[SDL_SCANCODE_LCTRL], 0) | bit(held[SDL_SCANCODE_LALT], 1) |
               bit(held[SDL_SCANCODE_RCTRL], 2) | bit(held[SDL_SCANCODE_RALT], 3) |
               bit(held[SDL_SCANCODE_SCROLLLOCK], 4) | bit(held[SDL_SCANCODE_NUMLOCKCLEAR], 5) |
               bit(held[SDL_SCANCODE_CAPSLOCK], 6) | bit(held[SDL_SCANCODE_SYSREQ], 7);
  return s;
}

}  // namespace brelix::platform
