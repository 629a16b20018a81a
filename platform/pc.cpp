// The idle step: hands over to the host under the floating-point environment host code expects.
#include "platform/pc.h"

#include <algorithm>
#include <cfenv>

namespace brelix::platform {

namespace {

// The program may run with floating-point traps enabled; host and library code must not see
// them, nor flags raised by the program. The program's environment returns afterwards, also
// when the host ends the program by throwing.
class HostFloatingPointEnvironment {
 public:
  HostFloatingPointEnvironment() {
    std::fegetenv(&saved_);
    std::feclearexcept(FE_ALL_EXCEPT);
#ifndef __EMSCRIPTEN__  // WebAssembly has no floating-point traps
    fedisableexcept(FE_ALL_EXCEPT);
#endif
  }
  ~HostFloatingPointEnvironment() {
    std::fesetenv(&saved_);
  }
  HostFloatingPointEnvironment(const HostFloatingPointEnvironment&) = delete;
  HostFloatingPointEnvironment& operator=(const HostFloatingPointEnvironment&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace

Pc::Pc(Host& host, const PcSettings& settings) : host_(host) {
  ApplyPcSettings(settings, *this);
  host_.Attach(*this);
}

void Pc::Idle() {
  IdleFor(1);
}

void Pc::IdleFor(std::uint32_t ticks) {
  // The counter turns to 0 at midnight, which may change what the loop reads sooner.
  const std::uint32_t left_today = Timer::kTicksPerDay - timer.Ticks();
  wake_tick_ = timer.Ticks() + std::clamp<std::uint32_t>(ticks, 1, left_today);
  HostFloatingPointEnvironment host_environment;
  host_.Idle(*this);
}

}  // namespace brelix::platform
