// The place of a run-time error in the loaded code, and the raising of one.
#include "platform/run_time_error.h"

#include <dlfcn.h>

#include <cstdint>

#include "platform/leave.h"

namespace brelix::platform {

CodePlace PlaceOfCode(const void* address) {
  auto distance = reinterpret_cast<std::uintptr_t>(address);
  Dl_info info{};
  if (dladdr(address, &info) != 0 && info.dli_fbase != nullptr) {
    distance -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  }
  return {static_cast<std::uint16_t>(distance >> 16), static_cast<std::uint16_t>(distance)};
}

// Not inlined, so that the return address is the place of the caller.
[[gnu::noinline]] void RaiseRunTimeError(int number) {
  const CodePlace place = PlaceOfCode(__builtin_return_address(0));
  throw LeaveProgram{LeaveProgram::Reason::RunTimeError, number, place.segment, place.offset};
}

}  // namespace brelix::platform
