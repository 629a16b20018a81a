// The timer side of the emulated PC: the BIOS tick counter (1193182 / 65536 ticks a second), the
// time of day (INT 21h AH=2Ch), and the tone of the programmable interval timer's channel 2 with
// the speaker gate bits of port 61h.
#pragma once

#include <cstdint>

namespace brelix::platform {

// The interval timer's and the speaker's I/O ports, and the bits the program writes to them.
namespace pit {
inline constexpr std::uint16_t kChannel2Port = 0x42;
inline constexpr std::uint16_t kControlPort = 0x43;
inline constexpr std::uint16_t kSpeakerPort = 0x61;
inline constexpr std::uint8_t kSpeakerGateBits = 0x03;  // bit 0 gates channel 2, bit 1 the speaker
// Channel 2, low byte then high byte, mode 3 (square wave), binary count.
inline constexpr std::uint8_t kChannel2SquareWave = 0xB6;
}  // namespace pit

struct TimeOfDay {
  std::uint8_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

class Timer {
 public:
  static constexpr double kPitHz = 1193182.0;
  static constexpr double kTicksPerSecond = kPitHz / 65536.0;
  static constexpr std::uint32_t kTicksPerDay = 0x1800B0;  // the BIOS counter wraps at midnight

  // The tick count at a time of day, the first tick at which GetTimeOfDay shows that second.
  static std::uint32_t TicksAt(int hours, int minutes, int seconds);

  // The word at 0000:046C: the low 16 bits of the tick counter.
  std::uint16_t TickCountLow() const { return static_cast<std::uint16_t>(ticks_); }
  TimeOfDay GetTimeOfDay() const;

  // I/O ports 42h (channel 2 counter), 43h (mode control) and 61h (speaker gate, bits 0 and 1).
  void OutPort(std::uint16_t port, std::uint8_t value);
  std::uint8_t InPort(std::uint16_t port) const;

  // The tone as the speaker plays it: on while both gate bits are set and channel 2 counts.
  bool ToneOn() const;
  double ToneHz() const;  // kPitHz / divisor

  // For hosts: the tick counter since midnight, which also gives the time of day.
  std::uint32_t Ticks() const { return ticks_; }
  void SetTicks(std::uint32_t ticks_since_midnight) {
    ticks_ = ticks_since_midnight % kTicksPerDay;
  }
  void AdvanceTicks(std::uint32_t ticks) {
    ticks_ = (ticks_ + ticks % kTicksPerDay) % kTicksPerDay;
  }
  std::uint16_t Divisor() const { return divisor_; }  // the channel 2 count last loaded

 private:
  std::uint32_t ticks_ = 0;
  std::uint8_t port61_ = 0;
  std::uint8_t control_ = 0;
  std::uint16_t divisor_ = 0;
  bool low_byte_next_ = true;
  bool channel2_loaded_ = false;
};

}  // namespace brelix::platform
