// The terminal host: shows the emulated screen as 80 columns of text cells in a curses terminal
// (local console or SSH session) and takes the terminal's keys as PC keystrokes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/rotator/rotator_module.h"
#include "platform/host.h"

namespace brelix::platform {

class TerminalHost : public Host {
 public:
  // Takes over the terminal on standard input and output. Throws std::runtime_error when there
  // is no terminal to take over.
  // With a rotator, Alt-R is the host's: the antenna turned to the Menu's azimuth, what came of
  // it said on standard error once the terminal is given back.
  explicit TerminalHost(std::optional<rotator::RotatorChoice> rotator = {});
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Before the program starts: sets the clock. The emulated PC keeps its colour VGA on a
  // terminal without colours too, whose painter shows the colours as attributes.
  void Attach(Pc& pc) override;

  void Idle(Pc& pc) override;
  // Gives the terminal back as it was found.
  void Finish(Pc& pc) override;
  // The signal that ended the run (SIGTERM, SIGHUP, SIGQUIT, ...), once the terminal is given
  // back; 0 for any other end.
  int EndSignal() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace brelix::platform
