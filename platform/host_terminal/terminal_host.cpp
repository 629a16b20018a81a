// The terminal host's life: taking over the terminal, the idle step (paint, keys, clock, bell,
// sleep), the signals that end the program, and giving the terminal back.
#include "platform/host_terminal/terminal_host.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/host_support/host_clock.h"
#include "platform/host_support/key_feeder.h"
#include "platform/host_terminal/curses_include.h"
#include "platform/host_terminal/terminal_keys.h"
#include "platform/host_terminal/terminal_painter.h"
#include "platform/pc/leave.h"
#include "platform/pc/pc.h"

namespace brelix::platform {
namespace {

constexpr int kEscapeDelayMs = 25;
constexpr std::uint8_t kMonochromeDisplayCode = 7;

volatile std::sig_atomic_t g_end_signal = 0;

extern "C" void OnEndSignal(int signal_number) {
  g_end_signal = signal_number;
}

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Installs the handler of the signals that end the program; keeps the ones it replaces.
void InstallEndSignals(struct sigaction (&previous)[3]) {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kEndSignals[i], &action, &previous[i]);
}

void RestoreEndSignals(const struct sigaction (&previous)[3]) {
  for (int i = 0; i < 3; ++i) sigaction(kEndSignals[i], &previous[i], nullptr);
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The terminal type to use: the terminal's own, or its direct-colour variant where the terminal
// says it has 24-bit colour but its own entry does not.
std::optional<std::string> DirectColourVariant() {
  const char* colorterm = std::getenv("COLORTERM");
  const char* term = std::getenv("TERM");
  if (colorterm == nullptr || term == nullptr) return std::nullopt;
  const std::string ct = colorterm;
  if (ct != "truecolor" && ct != "24bit") return std::nullopt;
  if (std::strncmp(term, "xterm", 5) != 0 || std::strstr(term, "direct") != nullptr) {
    return std::nullopt;
  }
  int error = 0;
  if (setupterm("xterm-direct", STDOUT_FILENO, &error) != OK) return std::nullopt;
  del_curterm(cur_term);
  return std::string("xterm-direct");
}

ColourDepth DepthOfTerminal() {
  if (!has_colors()) return ColourDepth::None;
  if (COLORS >= 0x1000000) return ColourDepth::Direct;
  if (COLORS >= 256) return ColourDepth::Palette256;
  if (COLORS >= 16) return ColourDepth::Sixteen;
  return ColourDepth::Eight;
}

}  // namespace

struct TerminalHost::State {
  SCREEN* screen = nullptr;
  bool ended = false;
  bool unicode = false;
  ColourDepth depth = ColourDepth::None;
  std::optional<TerminalKeyReader> keys;
  std::optional<TerminalPainter> painter;
  KeyFeeder feeder;
  std::uint64_t shown_generation = 0;
  bool repaint_all = true;
  bool tone_was_on = false;
  int empty_reads = 0;

  struct sigaction previous_handlers[3] = {};

  void End() {
    if (ended) return;
    ended = true;
    endwin();
    RestoreEndSignals(previous_handlers);
    delscreen(screen);
    screen = nullptr;
  }
};

TerminalHost::TerminalHost() : state_(std::make_unique<State>()) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("the terminal host needs a terminal on standard input and output");
  }
  // Only the character set follows the user's locale: numbers are the program's business and
  // keep the C locale's decimal point.
  std::setlocale(LC_CTYPE, "");
  if (!LocaleIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  state_->unicode = LocaleIsUtf8();

  const std::optional<std::string> direct = DirectColourVariant();
  state_->screen = newterm(direct ? direct->c_str() : nullptr, stdout, stdin);
  if (state_->screen == nullptr) {
    state_->ended = true;
    throw std::runtime_error("the terminal type is unknown to curses (TERM)");
  }
  set_term(state_->screen);
  InstallEndSignals(state_->previous_handlers);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  curs_set(0);
  if (has_colors()) start_color();
  state_->depth = DepthOfTerminal();
  state_->keys.emplace();
  state_->painter.emplace(state_->depth, state_->unicode);
}

TerminalHost::~TerminalHost() {
  state_->End();
}

void TerminalHost::Attach(Pc& pc) {
  pc.timer.SetTicks(ReadHostClock().ticks_since_midnight);
  if (state_->depth == ColourDepth::None)
    pc.video.SetDisplayCombinationCode(kMonochromeDisplayCode);
}

void TerminalHost::Finish(Pc& /*pc*/) {
  state_->End();
}

namespace {

void ThrowIfEnded(bool terminal_lost) {
  if (g_end_signal != 0 || terminal_lost) {
    throw LeaveProgram{LeaveProgram::Reason::HostClosed};
  }
}

enum class Wait { TimedOut, Readable, Gone };

// Waits for input on the terminal until `timeout_ms` passes or a signal arrives.
Wait WaitForInput(int timeout_ms) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  const int n = poll(&fd, 1, timeout_ms);
  if (n < 0) return errno == EINTR ? Wait::TimedOut : Wait::Gone;
  if (n == 0) return Wait::TimedOut;
  if ((fd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return Wait::Gone;
  return Wait::Readable;
}

// A terminal that is readable again and again with nothing to read has gone away.
constexpr int kEmptyReadsOfALostTerminal = 100;

int RowsNeeded(const Video& video) {
  return video.IsGraphicsMode() ? Video::kGraphicsRows : video.TextRows();
}

void ShowSizeRequest(int columns, int rows) {
  erase();
  const std::string lines[] = {
      "BRELIX needs a terminal of at least " + std::to_string(columns) + " x " +
          std::to_string(rows) + " characters.",
      "This one has " + std::to_string(COLS) + " x " + std::to_string(LINES) +
          ": please make it larger.",
  };
  for (int i = 0; i < 2 && i < LINES; ++i) {
    mvaddnstr(i, 0, lines[i].c_str(), COLS);
  }
  refresh();
}

}  // namespace

void TerminalHost::Idle(Pc& pc) {
  State& s = *state_;
  ThrowIfEnded(s.ended);

  // A terminal too small for the screen: ask for more room and wait until it has it.
  while (COLS < Video::kTextColumns || LINES < RowsNeeded(pc.video)) {
    ShowSizeRequest(Video::kTextColumns, RowsNeeded(pc.video));
    const Wait wait = WaitForInput(1000);
    ThrowIfEnded(wait == Wait::Gone);
    s.keys->ReadWaiting();  // keys typed while the screen cannot be seen are dropped
    s.repaint_all = true;
  }

  if (s.repaint_all || pc.video.Generation() != s.shown_generation) {
    if (s.repaint_all) {
      clear();
      s.painter->Invalidate();
      s.repaint_all = false;
    }
    s.painter->Paint(pc.video);
    s.shown_generation = pc.video.Generation();
    refresh();
  }

  const bool tone_on = pc.timer.ToneOn();
  if (tone_on && !s.tone_was_on) beep();
  s.tone_was_on = tone_on;

  HostClockReading clock = ReadHostClock();
  pc.timer.SetTicks(clock.ticks_since_midnight);

  TerminalInput input = s.keys->ReadWaiting();
  for (const Keystroke& key : input.keys) s.feeder.Add(key);
  // Keys still waiting from a burst go in as the program makes room, without a sleep.
  const bool fed = s.feeder.Feed(pc.keyboard);
  if (!input.anything && !fed) {
    const Wait wait = WaitForInput(clock.ms_to_next_tick);
    ThrowIfEnded(wait == Wait::Gone);
    input = s.keys->ReadWaiting();
    for (const Keystroke& key : input.keys) s.feeder.Add(key);
    s.feeder.Feed(pc.keyboard);
    s.empty_reads = wait == Wait::Readable && !input.anything ? s.empty_reads + 1 : 0;
    ThrowIfEnded(s.empty_reads >= kEmptyReadsOfALostTerminal);
    pc.timer.SetTicks(ReadHostClock().ticks_since_midnight);
  }
  if (input.resized) s.repaint_all = true;
  ThrowIfEnded(false);
}

}  // namespace brelix::platform
