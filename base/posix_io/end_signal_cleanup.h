// What a signal that ends the process must undo before the process goes: the temporary files of
// unfinished output removed, and the terminal given back (its normal screen, its cursor, no mouse
// reports, its line settings). The handler does only what a signal handler may (unlink, write,
// tcsetattr, sigaction, raise) with what was made ready beforehand, and then lets the handler it
// found take the signal, in the end its default action, so that the shell sees 128 + the signal.
// A signal that was ignored when the handlers were installed stays ignored.
//
// Each module beside the executable holds a copy of this registry: each copy installs its
// handler over the one it finds, so that a signal passes through every copy in turn.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace brelix::posix_io {

// Every signal whose default action ends the process (with a core dump or without).
inline constexpr int kEndSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS};

// Installs the handlers, once: a later call does nothing. The process entry calls it before
// anything else installs a handler of its own (a host's own way to end on a signal, the
// floating-point trap), so that those take the signal first and give it back to this one.
void CatchEndSignals();

// Registers the file at `path` (an absolute or relative path of at most 4095 bytes) for removal;
// false when it cannot be registered (too long, or too many at once). Installs the handlers if
// they are not yet.
bool RemoveOnEndSignals(const char* path);
// Forgets the file again (it was renamed into place or removed).
void ForgetTemporary(const char* path);

// The bytes that give the terminal on `fd` back (at most 256), and the line settings it had
// before it was taken; false when the bytes are too many. Installs the handlers if they are not
// yet. One terminal at a time: a second call replaces the first.
bool RestoreTerminalOnEndSignals(int fd, std::string_view bytes, const termios& settings);
// The terminal was given back in order.
void ForgetTerminal();

// Holds the signals that come from outside back while it lives (they arrive when it goes):
// between the making of a temporary file and its registration no signal may end the process.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace brelix::posix_io
