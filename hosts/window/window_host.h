// The window host: shows the emulated screen in a desktop window, scaled by whole factors with
// square pixels, takes the keyboard's keys as PC keystrokes and plays the speaker's tone.
#pragma once

#include <memory>
#include <optional>

#include "base/rotator/rotator_module.h"
#include "platform/host.h"

namespace brelix::platform {

class WindowHost : public Host {
 public:
  // Opens the window. Throws std::runtime_error when no display can be reached. A scale of 0
  // picks the largest whole factor that fits the desktop. With a rotator, Alt-R is the host's:
  // the antenna turned to the Menu's azimuth, what came of it in the window's title.
  explicit WindowHost(int scale = 0, std::optional<rotator::RotatorChoice> rotator = {});
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Before the program starts: the clock and the shift states as they are now.
  void Attach(Pc& pc) override;

  void Idle(Pc& pc) override;
  // Closes the window and the sound.
  void Finish(Pc& pc) override;
  // The signal that ended the run (SIGTERM, SIGINT, SIGQUIT, ...), once the window is closed; 0
  // for any other end.
  int EndSignal() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace brelix::platform
