// The signals that end a process when nobody handles them (SIGHUP, SIGINT, SIGQUIT, SIGTERM,
// SIGUSR1, SIGUSR2, SIGALRM), caught while an interactive host runs so that it gives back the
// terminal or the window in order before the process ends; the process then ends with 128 + the
// signal, as shells expect of a process that a signal ended. A signal that was ignored when the
// host started (nohup, a job in the background) stays ignored.
#pragma once

#include <csignal>
#include <iterator>

namespace brelix::platform {

class EndSignals {
 public:
  // Installs the handler; the handlers it replaces come back with the destructor.
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The first of these signals that arrived since the handler was installed; 0 while none has.
  // A wait (poll, SDL's event wait) returns early when one arrives.
  static int Caught();

  static constexpr int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM};

 private:
  struct sigaction previous_[std::size(kSignals)] = {};
  bool installed_[std::size(kSignals)] = {};
};

// The exit status of a process that `signal_number` ended: 128 + the signal.
constexpr int ExitStatusOfSignal(int signal_number) {
  return 128 + signal_number;
}

}  // namespace brelix::platform
