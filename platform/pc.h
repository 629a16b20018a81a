// The emulated PC: plain data plus the services that the program calls. It is deterministic
// given the host's keys and clock, which lets the headless host replay a key script exactly.
#pragma once

#include <cstdint>

#include "platform/bios_keyboard.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/pc_settings.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace brelix::platform {

class Pc {
 public:
  explicit Pc(Host& host) : host_(host) {}
  // The PC of a run: the settings applied, then the host attached. Every run of the program
  // builds its PC so, so that the settings are applied in this one place.
  Pc(Host& host, const PcSettings& settings);
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Video video;
  Keyboard keyboard;
  Timer timer;
  Dos dos;

  // The idle step: every polling loop of the program calls it once a pass. It hands over to the
  // host, which returns after the next tick or input, so a waiting program uses no CPU. The
  // host's code runs with the floating-point environment it expects (no traps enabled).
  void Idle();
  // The idle step of a loop that has nothing to do before `ticks` more ticks have passed unless
  // input comes (a key, the pointer, a shift key pressed or let go): a host may sleep that long,
  // and a host that returns sooner only costs the loop another pass. Idle() is IdleFor(1).
  void IdleFor(std::uint32_t ticks);
  // For hosts, during the idle step: the tick counter's value at which the waiting loop has
  // something to do again, at most Timer::kTicksPerDay (the turn of the day).
  std::uint32_t WakeTick() const { return wake_tick_; }

  Host& host() { return host_; }

 private:
  Host& host_;
  std::uint32_t wake_tick_ = 1;
};

}  // namespace brelix::platform
