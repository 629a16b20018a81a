// Turns the bytes a terminal sends into PC keystrokes, whatever terminal sent them: the escape
// sequences of xterm (normal and application cursor mode), VT220, rxvt, the Linux console,
// screen and tmux and PuTTY, with the terminal's own terminfo entries on top; Alt as an Esc
// before the key or as the 8-bit meta character; UTF-8 text in a UTF-8 locale; and the mouse
// reports of xterm (its SGR form, and the old form of terminals without it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/support/bios_keys.h"
#include "hosts/support/pointer.h"
#include "platform/bios_keyboard.h"

namespace brelix::platform {

// A click of the main button or a turn of the wheel that the terminal reported, at a cell of
// the terminal counted from 0. Releases, other buttons and moves are not reported on.
struct TerminalMouse {
  PointerKind kind = PointerKind::Press;
  int column = 0;
  int row = 0;
};

struct DecodedKeys {
  std::vector<Keystroke> keys;
  std::vector<TerminalMouse> mouse;
  bool end_requested = false;  // Ctrl-C: end the program
};

class KeySequenceDecoder {
 public:
  // `utf8`: the terminal's characters are UTF-8 (the locale says so); otherwise one byte each.
  explicit KeySequenceDecoder(bool utf8) : utf8_(utf8) {}

  // A sequence of the terminal's own (from terminfo) for a key; it wins over the built-in forms.
  // Only sequences that begin with Esc are taken: the others are ordinary characters.
  void AddSequence(std::string_view bytes, HostKey key, Modifiers mods);

  // Decodes what arrived; a sequence not yet complete waits for the next bytes.
  void Feed(std::string_view bytes, DecodedKeys& out);
  // The short wait for the rest of a sequence has passed: a lone Esc is the Esc key, a sequence
  // cut short is dropped whole, never typed.
  void Flush(DecodedKeys& out);
  // Bytes wait for the rest of their sequence.
  bool Pending() const { return !pending_.empty(); }

 private:
  struct Learned {
    std::string bytes;
    HostKey key;
    Modifiers mods;
  };
  enum class Verdict { Incomplete, Key, Character, Dropped };
  struct Parse {
    Parse(Verdict v = Verdict::Dropped, std::size_t n = 0) : verdict(v), length(n) {}
    Verdict verdict;
    std::size_t length;
    HostKey key = HostKey::Esc;  // Verdict::Key
    Modifiers mods;
    Keystroke stroke{};                  // Verdict::Character
    bool end = false;                    // Ctrl-C
    std::optional<TerminalMouse> mouse;  // a mouse report that means something here
  };
  static Parse MouseOf(std::size_t length, int button, int x, int y, bool press);
  static Parse KeyOf(std::size_t length, std::optional<HostKey> key, Modifiers mods);

  void Decode(bool at_flush, DecodedKeys& out);
  Parse ParseAt(std::string_view s, bool at_flush) const;
  Parse ParseEscape(std::string_view s, bool at_flush) const;
  Parse ParseLearned(std::string_view s, bool at_flush) const;
  Parse ParseCharacter(std::string_view s) const;

  bool utf8_;
  std::vector<Learned> learned_;
  std::string pending_;
  bool runaway_ = false;  // dropping the rest of a sequence too long for any key
};

}  // namespace brelix::platform
