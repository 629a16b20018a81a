// The error signal: the tone on the interval timer's channel 2 and the wait that shows the error.
#include "program/screen/error_signal.h"

#include <cstdint>

#include "platform/timer.h"

namespace brelix::screen {
namespace {

// 1193182 / 1440 is about 828.6 Hz.
constexpr std::uint16_t kToneDivisor = 0x05A0;
constexpr std::uint16_t kToneOffAfterTicks = 9;  // difference from the start that ends the tone
constexpr std::uint16_t kErrorTextTicks = 16;    // difference from the start that ends the wait

}  // namespace

void ErrorSignal(Screen& s, bool beep_on) {
  namespace pit = platform::pit;
  auto& timer = s.pc.timer;
  const auto start = static_cast<std::uint16_t>(s.LastTick - 1);
  if (beep_on) {
    timer.OutPort(pit::kControlPort, pit::kChannel2SquareWave);
    timer.OutPort(pit::kChannel2Port, static_cast<std::uint8_t>(kToneDivisor & 0xFF));
    timer.OutPort(pit::kChannel2Port, static_cast<std::uint8_t>(kToneDivisor >> 8));
    timer.OutPort(pit::kSpeakerPort, static_cast<std::uint8_t>(timer.InPort(pit::kSpeakerPort) |
                                                               pit::kSpeakerGateBits));
  }
  // Tick differences are 16-bit, like the counter word they come from, so the wait survives the
  // counter's wrap. The wait ends at a difference of 16 or more rather than only while its bit 4
  // is set: the same when the counter moves one tick at a time, and still bounded when a host's
  // clock jumps ahead. The idle step comes between two readings, never after the last one.
  bool first_pass = true;
  while (static_cast<std::uint16_t>(s.LastTick - start) < kErrorTextTicks) {
    if (!first_pass) s.pc.Idle();
    first_pass = false;
    s.LastTick = timer.TickCountLow();
    if (static_cast<std::uint16_t>(s.LastTick - start) >= kToneOffAfterTicks) {
      timer.OutPort(pit::kSpeakerPort, static_cast<std::uint8_t>(timer.InPort(pit::kSpeakerPort) &
                                                                 ~pit::kSpeakerGateBits));
    }
  }
}

}  // namespace brelix::screen
