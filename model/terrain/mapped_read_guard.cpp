// The guard: each thread's landing point for a fault in a guarded read, a handler that jumps
// there, and the previous action for every other fault.
#include "model/terrain/mapped_read_guard.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <mutex>

namespace brelix::terrain {

namespace {

// Set only while this thread is inside ReadMappedSamples; volatile, since the handler reads it
// between stores the compiler would otherwise drop.
thread_local sigjmp_buf* volatile t_landing = nullptr;
struct sigaction g_previous {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  if (sigjmp_buf* landing = t_landing) {
    t_landing = nullptr;
    siglongjmp(*landing, 1);
  }
  // Not a guarded read: the fault happens again under the action there was before.
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
    g_previous.sa_sigaction(signal, info, context);
    return;
  }
  sigaction(SIGBUS, &g_previous, nullptr);
}

// Copies the samples; nothing here has a destructor, so the jump out of it leaves nothing
// behind.
[[gnu::noinline]] bool CopySamples(const unsigned char* base, const std::size_t* indices, int count,
                                   std::int16_t* out) {
  sigjmp_buf landing;
  // The mask is left as it is: the handler runs with SIGBUS unblocked (SA_NODEFER).
  if (sigsetjmp(landing, 0) != 0) return false;
  t_landing = &landing;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  for (int i = 0; i < count; ++i) {
    const volatile unsigned char* at = base + 2 * indices[i];
    out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] << 8 | at[1]));
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  t_landing = nullptr;
  return true;
}

}  // namespace

void GuardMappedReads() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
  });
}

bool ReadMappedSamples(const unsigned char* base, const std::size_t* indices, int count,
                       std::int16_t* out) {
  return CopySamples(base, indices, count, out);
}

}  // namespace brelix::terrain
