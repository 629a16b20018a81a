// The terminal host's life: taking over the terminal, the idle step (paint, keys, the mouse,
// clock, bell, sleep), the signals that end the program (each ends it through the exit handler,
// the terminal given back), and giving the terminal back.
#include "hosts/terminal/terminal_host.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/posix_io/end_signal_cleanup.h"
#include "hosts/modules/screen_rotator.h"
#include "hosts/support/cell_decoder.h"
#include "hosts/support/end_signals.h"
#include "hosts/support/host_clock.h"
#include "hosts/support/host_unavailable.h"
#include "hosts/support/key_feeder.h"
#include "hosts/support/pointer.h"
#include "hosts/terminal/curses_include.h"
#include "hosts/terminal/screen_window.h"
#include "hosts/terminal/terminal_keys.h"
#include "hosts/terminal/terminal_painter.h"
#include "platform/leave.h"
#include "platform/pc.h"

namespace brelix::platform {
namespace {

// The fewest rows that show what the user must see of a 30-row screen (a window of its rows).
constexpr int kFewestRows = 24;

volatile std::sig_atomic_t g_resized = 0;

extern "C" void OnResize(int /*signal_number*/) {
  g_resized = 1;
}

// xterm's mouse reporting: clicks and the wheel (1000), reported in the SGR form (1006), which
// has no limit on the column and row; terminals without it ignore both.
constexpr char kMouseOn[] = "\033[?1000h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1000l";

void SendToTerminal(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// A terminal capability's string, or nothing where the terminal has none.
std::string Capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return {};
  return text;
}

// What a signal that ends the process at once writes to give the terminal back, as the host's
// own end does: no mouse reports, plain characters, the cursor shown, the normal screen.
std::string RestoringBytes() {
  return kMouseOff + Capability("sgr0") + Capability("cnorm") + Capability("rmcup");
}

// Tells curses the terminal's new size after SIGWINCH (curses reads no keys here, so it does not
// notice by itself).
void TakeNewSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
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
  ScreenWindow window;
  KeyFeeder feeder;
  PointerQueue pointer;
  std::optional<ScreenRotator> rotator;
  std::string rotator_news;            // said once the terminal is given back
  TerminalView view;                   // where the last paint put the screen, for the mouse's cells
  std::uint64_t shown_generation = 0;  // of the video memory `decoded` shows
  DecodedScreen decoded;
  std::vector<int> changed_cells;  // decoded again at the last paint
  bool repaint_all = true;
  bool keys_since_paint = false;
  bool tone_was_on = false;

  // The signals that end the process, caught from before the terminal is taken until it is
  // given back.
  std::optional<EndSignals> end_signals;
  struct sigaction previous_resize_handler = {};

  // Takes what the reader gave: Ctrl-C ends the program, the keys wait for the BIOS buffer.
  void TakeKeys(const TerminalInput& input);

  void End() {
    if (ended) return;
    ended = true;
    posix_io::ForgetTerminal();
    endwin();
    SendToTerminal(kMouseOff);
    end_signals.reset();
    sigaction(SIGWINCH, &previous_resize_handler, nullptr);
    delscreen(screen);
    screen = nullptr;
    if (rotator) {
      if (std::string news = rotator->TakeNews(); !news.empty()) rotator_news = std::move(news);
    }
    if (!rotator_news.empty()) std::fprintf(stderr, "brelix: %s\n", rotator_news.c_str());
  }
};

TerminalHost::TerminalHost(std::optional<rotator::RotatorChoice> rotator)
    : state_(std::make_unique<State>()) {
  state_->rotator.emplace(std::move(rotator));
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("the terminal host needs a terminal on standard input and output");
  }
  // Only the character set follows the user's locale: numbers are the program's business and
  // keep the C locale's decimal point. A locale that is not UTF-8 gets no UTF-8 bytes.
  // The signals that end the program in order come to the host first; every other signal that
  // ends the process gives the terminal back on its way (end_signal_cleanup.h).
  posix_io::CatchEndSignals();
  state_->end_signals.emplace();
  std::setlocale(LC_CTYPE, "");
  state_->unicode = LocaleIsUtf8();

  // The terminal type is looked up first on its own: newterm keeps memory it never gives back
  // when the type is unknown.
  int lookup_error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &lookup_error) != OK) {
    state_->ended = true;
    const char* term = std::getenv("TERM");
    throw std::runtime_error("the terminal type \"" + std::string(term != nullptr ? term : "") +
                             "\" (TERM) is not in this system's terminfo");
  }
  // A terminal that cannot move its cursor (TERM=dumb, a printing terminal) gets the whole screen
  // on one line: another host is the only help.
  const char* move_cursor = tigetstr("cup");
  const bool cursor_moves = move_cursor != nullptr && move_cursor != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!cursor_moves) {
    state_->ended = true;
    const char* term = std::getenv("TERM");
    throw HostUnavailable("the terminal \"" + std::string(term != nullptr ? term : "") +
                          "\" (TERM) cannot move its cursor; try brelix --window, or brelix "
                          "--headless with a key script");
  }
  const std::optional<std::string> direct = DirectColourVariant();
  termios settings_found{};
  const bool settings_read = tcgetattr(STDOUT_FILENO, &settings_found) == 0;
  state_->screen = newterm(direct ? direct->c_str() : nullptr, stdout, stdin);
  if (state_->screen == nullptr) {
    state_->ended = true;
    throw std::runtime_error("the terminal cannot be taken over (curses refused it)");
  }
  set_term(state_->screen);
  if (settings_read) {
    posix_io::RestoreTerminalOnEndSignals(STDOUT_FILENO, RestoringBytes(), settings_found);
  }
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &state_->previous_resize_handler);
  // Raw: Ctrl-C, Ctrl-Z, Ctrl-S and the rest arrive as keys; the key reader reads the bytes
  // itself, and curses neither reads nor peeks at them.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);
  curs_set(0);
  if (has_colors()) start_color();
  // Until its first end and resumption, curses takes the screen for a low-level terminfo
  // program's and hands on its output at every move of the cursor: three or more writes a
  // frame, and a multiplexer behind the terminal (tmux) wakes for each. Once resumed, a frame
  // goes out in one write (a whole repaint in one a buffer of curses's).
  endwin();
  refresh();
  state_->depth = DepthOfTerminal();
  state_->keys.emplace(STDIN_FILENO, state_->unicode);
  state_->painter.emplace(state_->depth, state_->unicode);
  SendToTerminal(kMouseOn);
}

TerminalHost::~TerminalHost() {
  state_->End();
}

void TerminalHost::Attach(Pc& pc) {
  pc.timer.SetTicks(ReadHostClock().ticks_since_midnight);
}

void TerminalHost::Finish(Pc& /*pc*/) {
  state_->End();
}

int TerminalHost::EndSignal() const {
  return EndSignals::Caught();
}

namespace {

void ThrowIfEnded(bool terminal_lost) {
  if (EndSignals::Caught() != 0 || terminal_lost) {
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
  if ((fd.revents & (POLLERR | POLLNVAL)) != 0) return Wait::Gone;
  return Wait::Readable;
}

int RowsOfScreen(const Video& video) {
  return video.IsGraphicsMode() ? Video::kGraphicsRows : video.TextRows();
}

int RowsNeeded(const Video& video) {
  return std::min(RowsOfScreen(video), kFewestRows);
}

void ShowSizeRequest(int columns, int rows) {
  bkgdset(' ');
  erase();
  const std::string lines[] = {
      "BRELIX needs a terminal of at least " + std::to_string(columns) + " x " +
          std::to_string(rows) + " characters.",
      "This one has " + std::to_string(COLS) + " x " + std::to_string(LINES) +
          ": please make it larger,",
      "or press Ctrl-C to end BRELIX.",
  };
  for (int i = 0; i < 3 && i < LINES; ++i) {
    mvaddnstr(i, 0, lines[i].c_str(), COLS);
  }
  refresh();
}

// Where the screen goes in a terminal of COLS x LINES: centred, or a window of its rows.
TerminalView ViewFor(const Video& video, const DecodedScreen& screen, ScreenWindow& window) {
  TerminalView view;
  view.rows = window.RowsShown(screen, video.CursorRow(), std::min(screen.rows, LINES));
  view.left = std::max(0, (COLS - screen.columns) / 2);
  view.top = std::max(0, (LINES - static_cast<int>(view.rows.size())) / 2);
  return view;
}

}  // namespace

void TerminalHost::State::TakeKeys(const TerminalInput& input) {
  if (input.end_requested) throw LeaveProgram{LeaveProgram::Reason::HostClosed};
  for (const Keystroke& key : input.keys) {
    if (rotator->Wants(key)) {
      rotator->TurnToShownAzimuth(decoded);
      continue;
    }
    window.NoteKey(key);
    feeder.Add(key);
  }
  // A terminal cell of the mouse is a cell of the screen where the last paint put one there.
  for (const TerminalMouse& mouse : input.mouse) {
    const int column = mouse.column - view.left;
    const int shown_row = mouse.row - view.top;
    if (column < 0 || column >= Video::kTextColumns || shown_row < 0 ||
        shown_row >= static_cast<int>(view.rows.size())) {
      continue;
    }
    // The shown rows need not be one block (the Menu on 24 lines): each terminal row has its own.
    pointer.Add({mouse.kind, column, view.rows[static_cast<std::size_t>(shown_row)]});
  }
  if (!input.keys.empty()) keys_since_paint = true;
}

void TerminalHost::Idle(Pc& pc) {
  State& s = *state_;
  ThrowIfEnded(s.ended || !s.keys->TerminalThere());
  if (std::string news = s.rotator->TakeNews(); !news.empty()) s.rotator_news = std::move(news);
  if (g_resized != 0) {
    g_resized = 0;
    TakeNewSize();
    s.repaint_all = true;
  }

  // A terminal too small for the screen: ask for more room and wait until it has it.
  while (COLS < Video::kTextColumns || LINES < RowsNeeded(pc.video)) {
    ShowSizeRequest(Video::kTextColumns, RowsNeeded(pc.video));
    const Wait wait = WaitForInput(1000);
    ThrowIfEnded(wait == Wait::Gone);
    const TerminalInput input = s.keys->ReadWaiting();
    ThrowIfEnded(!s.keys->TerminalThere());
    // Keys typed while the screen cannot be seen are dropped; Ctrl-C still ends.
    if (input.end_requested) throw LeaveProgram{LeaveProgram::Reason::HostClosed};
    if (g_resized != 0) {
      g_resized = 0;
      TakeNewSize();
    }
    s.repaint_all = true;
  }

  if (s.repaint_all || s.keys_since_paint || pc.video.Generation() != s.shown_generation) {
    const bool paint_all = s.repaint_all;
    if (s.repaint_all) {
      clear();
      s.painter->Invalidate();
      s.repaint_all = false;
    }
    // Only the cells written since the last paint are read back and compared (a blink of the
    // cursor is one cell), not the whole screen.
    DecodeChangedCells(pc.video, pc.video.RomFont8x16(), s.shown_generation, s.decoded,
                       &s.changed_cells);
    s.view = ViewFor(pc.video, s.decoded, s.window);
    s.painter->Paint(pc.video, s.decoded, s.view, paint_all ? nullptr : &s.changed_cells);
    s.shown_generation = pc.video.Generation();
    s.keys_since_paint = false;
    refresh();
  }

  const bool tone_on = pc.timer.ToneOn();
  if (tone_on && !s.tone_was_on) beep();
  s.tone_was_on = tone_on;

  const std::uint32_t seen_ticks = pc.timer.Ticks();  // what the waiting loop last read
  HostClockReading clock = ReadHostClock();
  pc.timer.SetTicks(clock.ticks_since_midnight);

  // A click is read from the screen once the program has taken every key before it.
  const bool program_waits = pc.keyboard.TakePolled();
  const auto feed = [&] {
    const bool clicked = s.pointer.Feed(
        pc.video, program_waits && s.feeder.Empty() && pc.keyboard.Pending() == 0, s.feeder);
    return s.feeder.Feed(pc.keyboard) || clicked;
  };
  TerminalInput input = s.keys->ReadWaiting();
  s.TakeKeys(input);
  // Keys still waiting from a burst go in as the program makes room, without a sleep.
  const bool fed = feed();
  if (!input.anything && !fed) {
    // Asleep until the tick the waiting loop asked for (the cursor's next blink phase), or a
    // key, a resize or a signal, whichever comes first.
    const Wait wait = WaitForInput(MsToSleep(clock, seen_ticks, pc.WakeTick()));
    ThrowIfEnded(wait == Wait::Gone);
    input = s.keys->ReadWaiting();
    s.TakeKeys(input);
    feed();
    pc.timer.SetTicks(ReadHostClock().ticks_since_midnight);
  }
  ThrowIfEnded(!s.keys->TerminalThere());
}

}  // namespace brelix::platform
