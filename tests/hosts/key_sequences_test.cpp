// The terminal key decoder on the bytes that real terminals send, terminal by terminal: each
// sequence must give its key whether it arrives whole or byte by byte, and what is unknown or
// cut short must type nothing.
#include "hosts/terminal/key_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelix::platform {
namespace {

// Feeds the bytes of many terminals to KeySequenceDecoder and compares what it leaves in
// DecodedKeys with the expected keys. The table tests list rows of Case and pass them to
// ExpectCases, which runs each row through Decode twice, whole and byte by byte, with a new
// decoder each time. Key, Alt and Typed take the expected keystrokes from the BIOS key functions,
// so no row spells out scan codes, and Describe turns both sides into text for the comparison. The
// tests of the mouse, Ctrl-C, the escape delay and added sequences drive the decoder directly,
// since they need other fields of DecodedKeys, a look between two feeds, or AddSequence before the
// first feed.
constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kCtrl{false, true, false};
constexpr Modifiers kAlt{false, false, true};
// The values are positional, in the order shift, ctrl, alt, so {true, true, false} is Ctrl with
// Shift.
constexpr Modifiers kCtrlShift{true, true, false};

// The result is dereferenced without a check, so a row may name only a key and modifiers for which
// BiosKeystroke has a keystroke.
Keystroke Key(HostKey key, Modifiers mods = {}) {
  return *BiosKeystroke(key, mods);
}
Keystroke Alt(char letter) {
  return *BiosAltKeystroke(letter);
}
// Takes a Unicode character, not a byte, so that a row can name U+00E9 whatever bytes the terminal
// sent for it.
Keystroke Typed(char32_t character) {
  return *BiosKeystrokeForTypedCharacter(character);
}

// One row of a table: the bytes a terminal sends and the keys they must give, in order. An empty
// list of keys means that the bytes type nothing.
struct Case {
  const char* terminal;
  std::string bytes;
  std::vector<Keystroke> keys;
  // Last and true by default, so that only the rows for an 8-bit locale need to add false.
  bool utf8 = true;
};

// Writes each key as character/scan in decimal, so {'r', 0x13} gives "114/19 ". Two lists give the
// same text only if they agree in length, order and both codes, and a failed comparison shows the
// codes themselves.
std::string Describe(const std::vector<Keystroke>& keys) {
  std::string text;
  for (const Keystroke& k : keys) {
    text += std::to_string(k.character) + "/" + std::to_string(k.scan) + " ";
  }
  return text;
}

// Decodes `bytes` fed at once or one byte at a time, then the escape delay passes.
std::vector<Keystroke> Decode(const std::string& bytes, bool utf8, bool byte_by_byte) {
  // A new decoder for each call, so that no half-read sequence of one row can reach the next.
  KeySequenceDecoder decoder(utf8);
  DecodedKeys out;
  if (byte_by_byte) {
    for (char c : bytes) decoder.Feed(std::string(1, c), out);
  } else {
    decoder.Feed(bytes, out);
  }
  // Stands for the end of the escape delay. A single Esc byte may be the start of a sequence, so
  // the decoder holds it back; without this call the row "Esc alone" would give no key, and the
  // cut sequences would still be waiting.
  decoder.Flush(out);
  // Holds for every row: after the flush nothing may wait, whether the held bytes became keys or
  // were dropped.
  EXPECT_FALSE(decoder.Pending());
  return out.keys;
}

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Reads from a terminal can split a sequence anywhere; one byte at a time tries every possible
    // split point, so the decoder must keep its state between calls of Feed.
    for (bool byte_by_byte : {false, true}) {
      const auto got = Decode(c.bytes, c.utf8, byte_by_byte);
      // The bytes are printed escaped, since a raw Esc sequence in the message would act on the
      // terminal that shows the test's output.
      EXPECT_EQ(Describe(got), Describe(c.keys))
          << c.terminal << " " << testing::PrintToString(c.bytes)
          << (byte_by_byte ? " byte by byte" : "");
    }
  }
}

// In the xterm forms the parameter after the semicolon is 1 plus the sum of Shift 1, Alt 2 and
// Ctrl 4: 2 is Shift, 3 is Alt, 5 is Ctrl, and 6 = 1 + 1 + 4 is Ctrl-Shift. Ctrl-Tab comes in two
// forms with the numbers in opposite order, 27;5;9~ with the modifier before the character 9, and
// 9;5u with it after.
TEST(KeySequences, XtermInBothCursorModes) {
  ExpectCases({
      {"xterm",
       "\x1B[A\x1B[B\x1B[C\x1B[D",
       {Key(HostKey::Up), Key(HostKey::Down), Key(HostKey::Right), Key(HostKey::Left)}},
      {"xterm application",
       "\x1BOA\x1BOB\x1BOC\x1BOD",
       {Key(HostKey::Up), Key(HostKey::Down), Key(HostKey::Right), Key(HostKey::Left)}},
      {"xterm",
       "\x1B[H\x1B[F\x1BOH\x1BOF",
       {Key(HostKey::Home), Key(HostKey::End), Key(HostKey::Home), Key(HostKey::End)}},
      {"xterm",
       "\x1B[2~\x1B[3~\x1B[5~\x1B[6~",
       {Key(HostKey::Ins), Key(HostKey::Del), Key(HostKey::PgUp), Key(HostKey::PgDn)}},
      {"xterm",
       "\x1BOP\x1BOQ\x1BOR\x1BOS\x1B[15~",
       {Key(HostKey::F1), Key(HostKey::F2), Key(HostKey::F3), Key(HostKey::F4), Key(HostKey::F5)}},
      {"xterm",
       "\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~\x1B[23~\x1B[24~",
       {Key(HostKey::F6), Key(HostKey::F7), Key(HostKey::F8), Key(HostKey::F9), Key(HostKey::F10),
        Key(HostKey::F11), Key(HostKey::F12)}},
      {"xterm Alt-F11 Alt-F12",
       "\x1B[23;3~\x1B[24;3~",
       {Key(HostKey::F11, kAlt), Key(HostKey::F12, kAlt)}},
      {"xterm Shift and Ctrl",
       "\x1B[23;2~\x1B[1;2P\x1B[1;5A\x1B[1;3D\x1B[1;6H",
       {Key(HostKey::F11, kShift), Key(HostKey::F1, kShift), Key(HostKey::Up, kCtrl),
        Key(HostKey::Left, kAlt), Key(HostKey::Home, kCtrlShift)}},
      {"xterm Shift-Tab, Ctrl-Tab",
       "\x1B[Z\x1B[27;5;9~\x1B[9;5u",
       {Key(HostKey::Tab, kShift), Key(HostKey::Tab, kCtrl), Key(HostKey::Tab, kCtrl)}},
      {"xterm keypad Enter", "\x1BOM", {Key(HostKey::PadEnter)}},
      {"konsole", "\x1BO2P", {Key(HostKey::F1, kShift)}},
  });
}

// Here the modifier is not a parameter. The rxvt rows replace the final ~ by $ for Shift, ^ for
// Ctrl and @ for both, and write arrows with small letters, Shift after [ and Ctrl after O. A
// doubled Esc adds Alt. The Linux console's second bracket matters too: Esc [ [ A is F1, while Esc
// [ A is Up.
TEST(KeySequences, Vt220RxvtLinuxConsoleScreenTmuxPutty) {
  ExpectCases({
      {"vt220", "\x1B[1~\x1B[4~", {Key(HostKey::Home), Key(HostKey::End)}},
      {"rxvt", "\x1B[7~\x1B[8~", {Key(HostKey::Home), Key(HostKey::End)}},
      {"rxvt",
       "\x1B[11~\x1B[12~\x1B[13~\x1B[14~",
       {Key(HostKey::F1), Key(HostKey::F2), Key(HostKey::F3), Key(HostKey::F4)}},
      {"rxvt Shift, Ctrl, Ctrl-Shift F11",
       "\x1B[23$\x1B[23^\x1B[23@",
       {Key(HostKey::F11, kShift), Key(HostKey::F11, kCtrl), Key(HostKey::F11, kCtrlShift)}},
      {"rxvt Alt-F11 Alt-F12",
       "\x1B\x1B[23~\x1B\x1B[24~",
       {Key(HostKey::F11, kAlt), Key(HostKey::F12, kAlt)}},
      {"rxvt Shift and Ctrl arrows",
       "\x1B[a\x1B[d\x1BOa\x1BOc",
       {Key(HostKey::Up, kShift), Key(HostKey::Left, kShift), Key(HostKey::Up, kCtrl),
        Key(HostKey::Right, kCtrl)}},
      {"linux",
       "\x1B[[A\x1B[[B\x1B[[C\x1B[[D\x1B[[E",
       {Key(HostKey::F1), Key(HostKey::F2), Key(HostKey::F3), Key(HostKey::F4), Key(HostKey::F5)}},
      {"linux",
       "\x1B[1~\x1B[4~\x1B[2~\x1B[3~\x1B[5~\x1B[6~\x1B[17~\x1B[24~",
       {Key(HostKey::Home), Key(HostKey::End), Key(HostKey::Ins), Key(HostKey::Del),
        Key(HostKey::PgUp), Key(HostKey::PgDn), Key(HostKey::F6), Key(HostKey::F12)}},
      {"screen",
       "\x1B[1~\x1B[4~\x1BOP\x1B[23~\x1B\x1B[23~",
       {Key(HostKey::Home), Key(HostKey::End), Key(HostKey::F1), Key(HostKey::F11),
        Key(HostKey::F11, kAlt)}},
      {"tmux",
       "\x1B[1~\x1B[4~\x1B[24;3~\x1B\x1B[A",
       {Key(HostKey::Home), Key(HostKey::End), Key(HostKey::F12, kAlt), Key(HostKey::Up, kAlt)}},
      {"putty",
       "\x1B[11~\x1B[1~\x1B[4~\x1B\x1B[24~\x1B[Z",
       {Key(HostKey::F1), Key(HostKey::Home), Key(HostKey::End), Key(HostKey::F12, kAlt),
        Key(HostKey::Tab, kShift)}},
  });
}

// A meta character is the letter plus 0x80: 'x' is 0x78, so Alt-X arrives as 0xF8, or as C3 B8
// when the terminal encodes U+00F8 in UTF-8. Letters that code page 437 has are the exception:
// 0xE9 would be 'i' plus 0x80, but it stays the typed letter. The Esc prefix gives the same key
// for a small and a capital letter.
TEST(KeySequences, AltAsEscPrefixOrMetaCharacter) {
  ExpectCases({
      {"Esc prefix", "\x1Bx\x1BX\x1B\r", {Alt('x'), Alt('x'), Key(HostKey::Enter, kAlt)}},
      {"meta in a UTF-8 locale", "\xC3\xB8", {Alt('x')}},  // U+00F8: Alt-X
      {"meta in a UTF-8 locale", "\xC3\xA3\xC3\xB5", {Alt('c'), Alt('u')}},
      {"meta in an 8-bit locale", "\xF8", {Alt('x')}, false},
      {"8-bit meta in spite of a UTF-8 locale", "\xF8", {Alt('x')}},
      {"a letter of code page 437 stays a letter", "\xC3\xA9", {Typed(U'\u00E9')}},
      {"8-bit letter of code page 437", "\xE9", {Typed(U'\u00E9')}, false},
  });
}

// Several bytes share a key: CR and LF are both Enter, 0x7F and 0x08 both Backspace. Other control
// bytes count letters from 1, so 0x1A, 26, is Ctrl-Z. Of three Esc before [23~ the first is a key
// of its own and the second adds Alt to F11. Esc before a space is two keys, not an Alt key as it
// is before a letter.
TEST(KeySequences, CharactersAndControlKeys) {
  ExpectCases({
      {"typing", "a1 :", {Typed('a'), Typed('1'), Typed(' '), Typed(':')}},
      {"controls",
       "\r\n\t\x7F\x08",
       {Key(HostKey::Enter), Key(HostKey::Enter), Key(HostKey::Tab), Key(HostKey::Backspace),
        Key(HostKey::Backspace)}},
      {"Ctrl with a letter", "\x01\x1A", {*BiosCtrlKeystroke('a'), *BiosCtrlKeystroke('z')}},
      {"Esc alone", "\x1B", {Key(HostKey::Esc)}},
      {"Esc twice", "\x1B\x1B", {Key(HostKey::Esc), Key(HostKey::Esc)}},
      {"Esc three times",
       "\x1B\x1B\x1B",
       {Key(HostKey::Esc), Key(HostKey::Esc), Key(HostKey::Esc)}},
      {"Esc, then Alt-F11", "\x1B\x1B\x1B[23~", {Key(HostKey::Esc), Key(HostKey::F11, kAlt)}},
      {"Esc before a space", "\x1B ", {Key(HostKey::Esc), Typed(' ')}},
  });
}

// An unknown sequence must be swallowed up to its final byte, or its digits would be typed into
// the program. A new Esc or a control byte such as Enter ends an unfinished sequence and still
// counts itself: Esc [ 2 followed by Esc [ A gives just Up. The text between paste marks is kept,
// and a hundred digits of parameters must neither type anything nor stop the key after them.
TEST(KeySequences, UnknownAndCutSequencesTypeNothing) {
  ExpectCases({
      {"unknown number", "\x1B[99~", {}},
      {"bracketed paste marks", "\x1B[200~9\x1B[201~", {Typed('9')}},
      {"keypad centre", "\x1B[E\x1BOE\x1B[1;5E", {}},
      {"mouse report", "\x1B[<0;10;5M", {}},
      {"cut after CSI", "\x1B[", {}},
      {"cut inside parameters", "\x1B[1;", {}},
      {"cut SS3", "\x1BO", {}},
      {"cut Linux console key", "\x1B[[", {}},
      {"cut UTF-8", "\xC3", {}},
      {"stray continuation byte", "\xB8", {}},
      {"sequence broken by another", "\x1B[2\x1B[A", {Key(HostKey::Up)}},
      {"known after unknown", "\x1B[99;9z\x1B[23;3~x", {Key(HostKey::F11, kAlt), Typed('x')}},
      {"odd bytes inside a sequence", "\x1B[##3~\x1B[1\xC3\xB8~\x1BO#P", {}},
      {"broken by Enter", "\x1B[2\r", {Key(HostKey::Enter)}},
      {"runaway parameters", "\x1B[" + std::string(100, '1') + "~a", {Typed('a')}},
  });
}

// The mouse reports, whole and byte by byte: a press of the main button and the wheel, each at
// its cell counted from 0; releases, other buttons and moves give nothing, and type nothing.
TEST(KeySequences, MouseReportsGiveClicksAndTheWheelAndTypeNothing) {
  struct MouseCase {
    const char* what;
    // A hex escape in a literal takes all hex digits that follow, so a typed 'a' after \x2F has to
    // stand in a string of its own.
    std::string bytes;
    // Cells count from 0 while the reports count from 1: 31;15 is column 30, row 14. The old form
    // sends three bytes, each with 32 added: 0x3F is 63 - 32 = 31, again column 30.
    std::vector<TerminalMouse> mouse;
    std::vector<Keystroke> keys;
  } cases[] = {
      {"SGR press and release", "\x1B[<0;31;15M\x1B[<0;31;15m", {{PointerKind::Press, 30, 14}}, {}},
      {"SGR wheel",
       "\x1B[<64;1;1M\x1B[<65;80;30M",
       {{PointerKind::WheelUp, 0, 0}, {PointerKind::WheelDown, 79, 29}},
       {}},
      {"SGR with Ctrl and Shift", "\x1B[<20;5;6M", {{PointerKind::Press, 4, 5}}, {}},
      {"SGR right button, move, drag", "\x1B[<2;5;6M\x1B[<35;5;6M\x1B[<32;5;6M", {}, {}},
      {"SGR wide terminal", "\x1B[<0;300;100M", {{PointerKind::Press, 299, 99}}, {}},
      {"SGR broken", "\x1B[<0;5M\x1B[<0;0;0Mx", {}, {Typed('x')}},
      {"old form press, release",
       "\x1B[M\x20\x3F\x2F\x1B[M\x23\x3F\x2F"
       "a",
       {{PointerKind::Press, 30, 14}},
       {Typed('a')}},
      {"old form wheel",
       "\x1B[M\x60\x21\x21\x1B[M\x61\x21\x21",
       {{PointerKind::WheelUp, 0, 0}, {PointerKind::WheelDown, 0, 0}},
       {}},
      {"old form cut short", "\x1B[M\x20\x3F", {}, {}},
      {"keys around a click",
       "1\x1B[<0;2;3M2",
       {{PointerKind::Press, 1, 2}},
       {Typed('1'), Typed('2')}},
  };
  // Writes each event as kind@column,row, with the kind as its enum number.
  const auto describe = [](const std::vector<TerminalMouse>& mouse) {
    std::string text;
    for (const TerminalMouse& m : mouse) {
      text += std::to_string(static_cast<int>(m.kind)) + "@" + std::to_string(m.column) + "," +
              std::to_string(m.row) + " ";
    }
    return text;
  };
  for (const MouseCase& c : cases) {
    for (bool byte_by_byte : {false, true}) {
      // Decode is of no use here, as it returns the keys alone and drops the mouse events.
      KeySequenceDecoder decoder(true);
      DecodedKeys out;
      if (byte_by_byte) {
        for (char b : c.bytes) decoder.Feed(std::string(1, b), out);
      } else {
        decoder.Feed(c.bytes, out);
      }
      decoder.Flush(out);
      EXPECT_EQ(describe(out.mouse), describe(c.mouse))
          << c.what << (byte_by_byte ? " byte by byte" : "");
      // The keys are compared as well, so a report whose tail leaks out as typed characters fails
      // even when its click is right.
      EXPECT_EQ(Describe(out.keys), Describe(c.keys))
          << c.what << (byte_by_byte ? " byte by byte" : "");
    }
  }
}

// The byte 0x03 sets a flag and gives no keystroke, unlike the Ctrl letters 0x01 and 0x1A; the key
// before it is kept.
TEST(KeySequences, CtrlCAsksToEnd) {
  KeySequenceDecoder decoder(true);
  DecodedKeys out;
  decoder.Feed("1\x03", out);
  EXPECT_TRUE(out.end_requested);
  EXPECT_EQ(Describe(out.keys), Describe({Typed('1')}));
}

TEST(KeySequences, CutSequenceWaitsThenGoes) {
  KeySequenceDecoder decoder(true);
  DecodedKeys out;
  decoder.Feed("\x1B[2", out);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(out.keys.empty());
  // Drops the unfinished sequence. Without this the 3 would join the waiting 2 as the parameter
  // 23.
  decoder.Flush(out);
  decoder.Feed("3", out);  // typed after the delay: the user's own 3
  EXPECT_EQ(Describe(out.keys), Describe({Typed('3')}));
}

// Added sequences win over the built-in ones: Esc [ 2 ~ is Del here, although it is Ins otherwise.
// They also match as soon as they are complete, so of Esc [ 1 ; 2 A the added part gives End and
// the A is left over as a typed letter, where the built-in reading would be Shift-Up.
TEST(KeySequences, TerminfoEntriesComeFirst) {
  KeySequenceDecoder decoder(true);
  decoder.AddSequence("\x1B[25~", HostKey::F1, kShift);  // the Linux console's Shift-F1
  decoder.AddSequence("\x1B[2~", HostKey::Del, {});      // a terminal of its own mind
  decoder.AddSequence("\x1B[1;2", HostKey::End, {});     // a prefix of longer forms
  decoder.AddSequence("\x7F", HostKey::Del, {});         // no Esc: a character, not taken
  DecodedKeys out;
  decoder.Feed("\x1B[25~\x1B[2~\x7F\x1B[1;2A", out);
  decoder.Flush(out);
  EXPECT_EQ(Describe(out.keys), Describe({Key(HostKey::F1, kShift), Key(HostKey::Del),
                                          Key(HostKey::Backspace), Key(HostKey::End), Typed('A')}));
}

}  // namespace
}  // namespace brelix::platform
