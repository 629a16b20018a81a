// The one exception by which the program leaves: thrown for a fatal code, a run-time error, a
// closed window or a used-up key script, caught at the entry where the exit handler runs. It is
// never used for input errors.
#pragma once

#include <cstdint>

namespace brelix::platform {

struct LeaveProgram {
  enum class Reason { Fatal, RunTimeError, HostClosed, ScriptEnded };
  Reason reason;
  int code = 0;               // fatal code 1..3, or the run-time error number
  std::uint16_t segment = 0;  // where a run-time error happened, as shown on the report
  std::uint16_t offset = 0;
};

}  // namespace brelix::platform
