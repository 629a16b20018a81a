// The keyboard BIOS: the keystroke buffer and the shift states.
#include "platform/bios_keyboard.h"

namespace brelix::platform {

// An empty buffer is noted for TakePolled; a waiting key leaves that note as it was.
bool Keyboard::KeyWaiting() const {
  if (queue_.empty()) polled_ = true;
  return !queue_.empty();
}

Keystroke Keyboard::ReadKeystroke() {
  if (queue_.empty()) return Keystroke{};
  const Keystroke key = queue_.front();
  queue_.pop_front();
  return key;
}

ShiftStates Keyboard::GetShiftStates() const {
  ++shift_reads_;
  // Counted for held and ordinary reads alike.
  if (held_once_) {
    const ShiftStates held = *held_once_;
    held_once_.reset();
    return held;
  }
  return shift_;
}

bool Keyboard::StoreKeystroke(Keystroke key) {
  // When full, the new keystroke is dropped and the older ones stay; Push ignores this result.
  if (queue_.size() >= kBufferSize) return false;
  queue_.push_back(key);
  return true;
}

}  // namespace brelix::platform
