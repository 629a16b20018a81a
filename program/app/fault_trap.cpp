// Floating-point traps around the program's run: SIGFPE comes back to the guard by siglongjmp.
#include "program/app/fault_trap.h"

#include <cfenv>
#include <csetjmp>
#include <csignal>

#include "platform/run_time_error.h"

namespace brelix::app {

#ifdef __EMSCRIPTEN__

// WebAssembly has no floating-point traps: a fault gives the IEEE result and the run goes on.
std::optional<platform::LeaveProgram> RunTrappingFaults(const std::function<void()>& body) {
  body();
  return std::nullopt;
}

#else

namespace {

constexpr int kTrappedFaults = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// The signal handler has only these to find its way back: the guard of the run in progress on
// this thread, and what the fault was.
thread_local sigjmp_buf* active_guard = nullptr;
thread_local int fault_code = 0;
thread_local void* fault_address = nullptr;
// The SIGFPE action found by the outermost guard: what a SIGFPE that is no fault of the
// program's arithmetic goes on to.
struct sigaction action_found {};

extern "C" void OnFloatingPointFault(int signal, siginfo_t* info, void* /*context*/) {
  // A SIGFPE sent by a process (kill, raise: a code of 0 or below) is no fault of the
  // arithmetic, nor is one outside a guard: the handler found before takes it as this one
  // returns (it ends the process, the terminal given back), as it would have without the trap.
  if (active_guard == nullptr || info->si_code <= 0) {
    sigaction(signal, &action_found, nullptr);
    std::raise(signal);
    return;
  }
  fault_code = info->si_code;
  fault_address = info->si_addr;
  siglongjmp(*active_guard, 1);
}

int RunTimeErrorOf(int si_code) {
  namespace rte = platform::run_time_error;
  switch (si_code) {
    case FPE_INTDIV:
    case FPE_FLTDIV:
      return rte::kDivisionByZero;
    case FPE_FLTOVF:
      return rte::kFloatingPointOverflow;
    case FPE_FLTUND:
      return rte::kFloatingPointUnderflow;
    case FPE_INTOVF:
      return rte::kArithmeticOverflow;
    default:  // FPE_FLTINV, FPE_FLTSUB and anything else the FPU reports
      return rte::kInvalidFloatingPointOperation;
  }
}

// Enables the traps and the handler for the life of the object, and gives back what it found.
class TrapScope {
 public:
  explicit TrapScope(sigjmp_buf* guard) : outer_guard_(active_guard) {
    fegetenv(&saved_environment_);
    struct sigaction action {};
    action.sa_sigaction = OnFloatingPointFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, &saved_action_);
    if (outer_guard_ == nullptr) action_found = saved_action_;
    active_guard = guard;
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(kTrappedFaults);
  }
  ~TrapScope() {
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(&saved_environment_);
    active_guard = outer_guard_;
    sigaction(SIGFPE, &saved_action_, nullptr);
  }
  TrapScope(const TrapScope&) = delete;
  TrapScope& operator=(const TrapScope&) = delete;

 private:
  sigjmp_buf* outer_guard_;
  fenv_t saved_environment_{};
  struct sigaction saved_action_ {};
};

}  // namespace

std::optional<platform::LeaveProgram> RunTrappingFaults(const std::function<void()>& body) {
  sigjmp_buf guard;
  TrapScope traps(&guard);
  if (sigsetjmp(guard, /*savemask=*/1) != 0) {
    // Back from a trap: the handler ran with a clean floating-point state, which is what we
    // have here; the scope's end gives back the environment found at the start.
    const platform::CodePlace place = platform::PlaceOfCode(fault_address);
    return platform::LeaveProgram{platform::LeaveProgram::Reason::RunTimeError,
                                  RunTimeErrorOf(fault_code), place.segment, place.offset};
  }
  body();
  return std::nullopt;
}

#endif

}  // namespace brelix::app
