// Raw reads from the terminal, the escape delay, and the terminal's terminfo key entries.
#include "hosts/terminal/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "hosts/terminal/curses_include.h"

namespace brelix::platform {
namespace {

// How long the rest of an escape sequence may take to arrive after its Esc.
constexpr int kEscapeDelayMs = 50;

Modifiers ModifiersOfXtermParameter(int parameter) {
  // Bits are numbered from zero, so the parameter's 1 goes first: 5 gives 4, Ctrl alone; 8 gives
  // 7, all three. The result lists shift, ctrl, alt, which is not xterm's bit order, hence the
  // test of 4 before 2.
  const int bits = parameter - 1;  // xterm: 1 + (1 shift, 2 alt, 4 ctrl)
  return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

const char* TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers null for a capability the entry lacks and -1 for a name that is no string
  // capability; both become null, so callers need one test.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

}  // namespace

// The lookups ask curses's current terminal, so the terminal must be set up before a reader is
// constructed.
TerminalKeyReader::TerminalKeyReader(int input_fd, bool utf8) : fd_(input_fd), decoder_(utf8) {
  LearnTerminfoKeys();
}

void TerminalKeyReader::LearnTerminfoKeys() {
  static const std::pair<const char*, HostKey> kPlain[] = {
      {"kcuu1", HostKey::Up},    {"kcud1", HostKey::Down},    {"kcub1", HostKey::Left},
      {"kcuf1", HostKey::Right}, {"khome", HostKey::Home},    {"kend", HostKey::End},
      {"kich1", HostKey::Ins},   {"kdch1", HostKey::Del},     {"kpp", HostKey::PgUp},
      {"knp", HostKey::PgDn},    {"kent", HostKey::PadEnter}, {"kbs", HostKey::Backspace},
  };
  for (const auto& [name, key] : kPlain) {
    if (const char* sequence = TerminfoString(name)) decoder_.AddSequence(sequence, key, {});
  }
  // Back-tab stands apart from the plain table because it carries a modifier: it is Tab with
  // Shift.
  if (const char* sequence = TerminfoString("kcbt")) {
    decoder_.AddSequence(sequence, HostKey::Tab, {true, false, false});
  }
  // Terminfo numbers F13.. as the twelve keys again with Shift, Ctrl, Ctrl-Shift, Alt.
  static const Modifiers kFunctionKeyModifiers[] = {
      {}, {true, false, false}, {false, true, false}, {true, true, false}, {false, false, true}};
  // Sixty is twelve keys times the five modifier sets. For kf17, n is 16: 16 % 12 = 4 gives F5 and
  // 16 / 12 = 1 gives Shift. The sum relies on F1 to F12 being consecutive in HostKey.
  for (int n = 0; n < 60; ++n) {
    const std::string name = "kf" + std::to_string(n + 1);
    if (const char* sequence = TerminfoString(name.c_str())) {
      decoder_.AddSequence(sequence, static_cast<HostKey>(static_cast<int>(HostKey::F1) + n % 12),
                           kFunctionKeyModifiers[n / 12]);
    }
  }
  // The extended names of modified cursor keys: kUP5 = Ctrl-Up, kLFT3 = Alt-Left, ...
  static const std::pair<const char*, HostKey> kExtended[] = {
      {"kUP", HostKey::Up},     {"kDN", HostKey::Down},  {"kLFT", HostKey::Left},
      {"kRIT", HostKey::Right}, {"kHOM", HostKey::Home}, {"kEND", HostKey::End},
      {"kPRV", HostKey::PgUp},  {"kNXT", HostKey::PgDn}, {"kIC", HostKey::Ins},
      {"kDC", HostKey::Del},
  };
  for (const auto& [name, key] : kExtended) {
    // Parameter 1 would mean no modifier, which the plain table covers; 2 to 8 are the seven
    // combinations of the three.
    for (int parameter = 2; parameter <= 8; ++parameter) {
      const std::string cap = std::string(name) + std::to_string(parameter);
      if (const char* sequence = TerminfoString(cap.c_str())) {
        decoder_.AddSequence(sequence, key, ModifiersOfXtermParameter(parameter));
      }
    }
  }
}

// Reads what arrives within `timeout_ms` (0: what is there now); false when nothing came.
bool TerminalKeyReader::ReadAvailable(int timeout_ms, TerminalInput& input) {
  bool got = false;
  for (;;) {
    pollfd fd{fd_, POLLIN, 0};
    // Only the first poll waits; once bytes have come, the rest is drained without delay.
    const int ready = poll(&fd, 1, got ? 0 : timeout_ms);
    if (ready < 0 && errno == EINTR) return got;
    if (ready <= 0) return got;
    char bytes[256];
    const ssize_t n = read(fd_, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return got;
    // End of input or a real error: clearing there_ also stops the loop in ReadWaiting, while keys
    // already gathered stay in the input.
    if (n <= 0) {
      there_ = false;
      return got;
    }
    got = true;
    input.anything = true;
    DecodedKeys decoded;
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), decoded);
    input.keys.insert(input.keys.end(), decoded.keys.begin(), decoded.keys.end());
    input.mouse.insert(input.mouse.end(), decoded.mouse.begin(), decoded.mouse.end());
    // Joined with "or", so that a later chunk cannot erase an end request from an earlier one.
    input.end_requested = input.end_requested || decoded.end_requested;
  }
}

TerminalInput TerminalKeyReader::ReadWaiting() {
  TerminalInput input;
  ReadAvailable(0, input);
  // A lone Esc and the start of a sequence look alike, so each arrival renews the 50 ms wait and
  // silence flushes what is held. Flush must leave nothing pending for the loop to end.
  while (there_ && decoder_.Pending()) {
    if (ReadAvailable(kEscapeDelayMs, input)) continue;
    DecodedKeys decoded;
    decoder_.Flush(decoded);
    input.keys.insert(input.keys.end(), decoded.keys.begin(), decoded.keys.end());
    input.mouse.insert(input.mouse.end(), decoded.mouse.begin(), decoded.mouse.end());
    input.end_requested = input.end_requested || decoded.end_requested;
  }
  return input;
}

}  // namespace brelix::platform
