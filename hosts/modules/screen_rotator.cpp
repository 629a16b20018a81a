// The host's Alt-R: the azimuth read from the screen, the turn handed to a worker thread.
#include "hosts/modules/screen_rotator.h"

#include <cmath>

#include "base/rotator/rotator_choice.h"
#include "hosts/modules/module_loader.h"
#include "hosts/support/screen_azimuth.h"

namespace brelix::platform {
namespace {

// Turns the antenna to the azimuth on the screen without blocking the thread that asks.
// TurnToShownAzimuth leaves a heading in asked_deg_ and wakes Work, which takes it, makes the turn
// and leaves a message for TakeNews. One mutex guards the request, the flags and the news.
constexpr std::uint8_t kAltRScan = 0x13;

// Rounding can reach 360, so 359.6 becomes 360 and shows as 0°.
std::string WholeDegrees(double deg) {
  long whole = std::lround(deg);
  if (whole >= 360) whole -= 360;
  return std::to_string(whole) + "\u00B0";
}

}  // namespace

ScreenRotator::ScreenRotator(std::optional<rotator::RotatorChoice> choice)
    : choice_(std::move(choice)) {}

ScreenRotator::~ScreenRotator() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between testing its condition and
    // sleeping. A heading not yet taken is dropped; a turn under way is waited for.
    ending_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool ScreenRotator::Wants(const Keystroke& key) const {
  return choice_.has_value() && key.character == 0 && key.scan == kAltRScan;
}

void ScreenRotator::TurnToShownAzimuth(const DecodedScreen& screen) {
  const std::optional<double> azimuth = MenuAzimuthShown(screen);
  std::lock_guard lock(mutex_);
  if (!azimuth) {
    news_ = "rotator: the Menu shows no azimuth";
    return;
  }
  // Replaces a heading the worker has not taken yet: of several quick requests, only the latest is
  // turned to.
  asked_deg_ = *azimuth;
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  changed_.notify_all();
}

std::string ScreenRotator::TakeNews() {
  std::lock_guard lock(mutex_);
  std::string news;
  news.swap(news_);
  return news;
}

void ScreenRotator::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !asked_deg_ && !busy_; });
}

void ScreenRotator::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || asked_deg_.has_value(); });
    if (ending_) return;
    const double heading = *asked_deg_;
    asked_deg_.reset();
    // Set before the lock is released, since asked_deg_ is already empty and WaitUntilIdle would
    // otherwise return during the turn.
    busy_ = true;
    lock.unlock();
    // One attempt only: after a failed load, each later request reports the same module_error_.
    // Only this thread touches the module fields, so they need no lock.
    if (!module_tried_) {
      module_tried_ = true;
      module_ = LoadModuleTable<rotator::RotatorModule>(
          kRotatorModule, rotator::kRotatorModuleInterface, module_error_);
    }
    std::string news;
    if (module_ == nullptr) {
      news = "rotator: " + module_error_;
    } else if (const std::optional<std::string> error =
                   rotator::TurnRotator(*module_, *choice_, heading)) {
      news = "rotator: " + rotator::RotatorName(*choice_) + ": " + *error;
    } else {
      news = "rotator: turning to " + WholeDegrees(heading);
    }
    lock.lock();
    news_ = news;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace brelix::platform
