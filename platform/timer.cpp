// The timer: time of day from the tick counter, and the tone of the interval timer's channel 2
// gated by port 61h.
#include "platform/timer.h"

namespace brelix::platform {

namespace {

using pit::kChannel2Port;
using pit::kControlPort;
using pit::kSpeakerGateBits;
using pit::kSpeakerPort;
constexpr std::uint64_t kPitCycles = 1193182;  // counter input a second
constexpr std::uint64_t kCyclesPerTick = 65536;

// The access field (bits 4 and 5) of a control word: 1 low byte, 2 high byte, 3 low then high.
int AccessMode(std::uint8_t control) {
  return (control >> 4) & 3;
}

}  // namespace

std::uint32_t Timer::TicksAt(int hours, int minutes, int seconds) {
  const std::uint64_t total_seconds = static_cast<std::uint64_t>(hours) * 3600 +
                                      static_cast<std::uint64_t>(minutes) * 60 +
                                      static_cast<std::uint64_t>(seconds);
  // Round up, so that the tick lies inside the second rather than just before it.
  const std::uint64_t ticks = (total_seconds * kPitCycles + kCyclesPerTick - 1) / kCyclesPerTick;
  return static_cast<std::uint32_t>(ticks % kTicksPerDay);
}

TimeOfDay Timer::GetTimeOfDay() const {
  const std::uint64_t hundredths =
      static_cast<std::uint64_t>(ticks_) * kCyclesPerTick * 100 / kPitCycles;
  TimeOfDay time;
  time.hours = static_cast<std::uint8_t>(hundredths / 360000 % 24);
  time.minutes = static_cast<std::uint8_t>(hundredths / 6000 % 60);
  time.seconds = static_cast<std::uint8_t>(hundredths / 100 % 60);
  time.hundredths = static_cast<std::uint8_t>(hundredths % 100);
  return time;
}

void Timer::OutPort(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case kControlPort:
      // Only control words for channel 2 (bits 6 and 7 = 10) concern the speaker; a new
      // control word stops the channel until its count is loaded.
      if ((value >> 6) == 2) {
        control_ = value;
        low_byte_next_ = true;
        channel2_loaded_ = false;
      }
      break;
    case kChannel2Port:
      switch (AccessMode(control_)) {
        case 1:
          divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
          channel2_loaded_ = true;
          break;
        case 2:
          divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | (value << 8));
          channel2_loaded_ = true;
          break;
        case 3:
          if (low_byte_next_) {
            divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
            low_byte_next_ = false;
          } else {
            divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | (value << 8));
            low_byte_next_ = true;
            channel2_loaded_ = true;
          }
          break;
        default:
          break;  // a counter latch command: no count is written
      }
      break;
    case kSpeakerPort:
      port61_ = value;
      break;
    default:
      break;
  }
}

std::uint8_t Timer::InPort(std::uint16_t port) const {
  return port == kSpeakerPort ? port61_ : 0;
}

bool Timer::ToneOn() const {
  return (port61_ & kSpeakerGateBits) == kSpeakerGateBits && channel2_loaded_;
}

double Timer::ToneHz() const {
  // A count of 0 stands for 65536.
  const double divisor = divisor_ == 0 ? 65536.0 : static_cast<double>(divisor_);
  return kPitHz / divisor;
}

}  // namespace brelix::platform
