// The handler notes the signal and nothing else; the host's idle step sees it and ends the
// program by its ordinary way out.
#include "hosts/support/end_signals.h"

namespace brelix::platform {
namespace {

// The handler's only way to tell the host; one process runs one host at a time.
volatile std::sig_atomic_t g_caught = 0;

extern "C" void OnEndSignal(int signal_number) {
  if (g_caught == 0) g_caught = signal_number;
}

}  // namespace

EndSignals::EndSignals() {
  g_caught = 0;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait for input returns at once, so the host sees the signal.
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction old {};
    sigaction(kSignals[i], nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    installed_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
  }
}

EndSignals::~EndSignals() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

int EndSignals::Caught() {
  return g_caught;
}

}  // namespace brelix::platform
