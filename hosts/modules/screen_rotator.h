// Alt-R of the window and the terminal started with a rotator (--rotator, --rotator-model): the
// host, not the program, takes the key and turns the antenna to the azimuth the Menu shows, read
// from the screen as the pointer reads it. The turn runs on a thread of its own, so that a
// rotator slow to answer never holds up the screen; the rotator's module (hamlib) is loaded on
// the first Alt-R.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/rotator/rotator_module.h"
#include "hosts/support/cell_decoder.h"
#include "platform/bios_keyboard.h"

namespace brelix::platform {

class ScreenRotator {
 public:
  // Without a rotator, Alt-R stays the program's.
  explicit ScreenRotator(std::optional<rotator::RotatorChoice> choice);
  ~ScreenRotator();
  ScreenRotator(const ScreenRotator&) = delete;
  ScreenRotator& operator=(const ScreenRotator&) = delete;

  // True for Alt-R when there is a rotator: the key is the host's.
  bool Wants(const Keystroke& key) const;
  // Turns to the azimuth `screen` shows (a turn asked while one is under way follows it).
  void TurnToShownAzimuth(const DecodedScreen& screen);
  // What the last turn came to, once ("rotator: turned to 285°", "rotator: ..."); empty when
  // nothing is new.
  std::string TakeNews();
  // Waits until no turn is asked or under way, for the tests.
  void WaitUntilIdle();

 private:
  void Work();

  std::optional<rotator::RotatorChoice> choice_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<double> asked_deg_;  // the next turn
  bool busy_ = false;
  bool ending_ = false;
  std::string news_;
  const rotator::RotatorModule* module_ = nullptr;
  std::string module_error_;
  bool module_tried_ = false;
  std::thread worker_;
};

}  // namespace brelix::platform
