// The emulated PC: plain data plus the services that the program calls. It is deterministic
// given the host's keys and clock, which lets the headless host replay a key script exactly.
#pragma once

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/dos.h"
#include "platform/pc/host.h"
#include "platform/pc/pc_settings.h"
#include "platform/pc/timer.h"
#include "platform/pc/video.h"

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

  Host& host() { return host_; }

 private:
  Host& host_;
};

}  // namespace brelix::platform
