// Keys the host has read but the BIOS buffer has no room for yet. A terminal or a window can
// deliver a burst of keys at once (a paste, keys typed while the program was busy), more than the
// 15 the BIOS buffer holds; they wait here and go in as the program takes keys out.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/bios_keyboard.h"

namespace brelix::platform {

class KeyFeeder {
 public:
  static constexpr std::size_t kMaxWaiting = 256;  // beyond this a burst is cut off

  void Add(Keystroke key) {
    if (waiting_.size() < kMaxWaiting) waiting_.push_back(key);
  }
  // Moves waiting keys into the buffer while it has room; true when any went in.
  bool Feed(Keyboard& keyboard) {
    bool fed = false;
    while (!waiting_.empty() && keyboard.Pending() < Keyboard::kBufferSize) {
      keyboard.Push(waiting_.front());
      waiting_.pop_front();
      fed = true;
    }
    return fed;
  }
  bool Empty() const { return waiting_.empty(); }

 private:
  std::deque<Keystroke> waiting_;
};

}  // namespace brelix::platform
