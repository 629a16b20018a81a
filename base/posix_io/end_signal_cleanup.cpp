// The registry is plain arrays that the handler reads; a slot's path (or the terminal's bytes) is
// written before it is marked in use. The handler runs on an alternate stack of its own where
// the thread has none, so that a stack overflow (SIGSEGV) still gives the terminal back.
#include "base/posix_io/end_signal_cleanup.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace brelix::posix_io {
namespace {

constexpr int kSlots = 4;
constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kTerminalBytes = 256;

char g_paths[kSlots][kPathBytes];
std::atomic<bool> g_in_use[kSlots];

char g_terminal_bytes[kTerminalBytes];
std::size_t g_terminal_length = 0;
int g_terminal_fd = -1;
termios g_terminal_settings{};
std::atomic<bool> g_terminal_set{false};

// What each signal had before, indexed by its number; the handler gives it back.
struct sigaction g_previous[NSIG];
std::atomic<bool> g_installed{false};
#ifndef __EMSCRIPTEN__
alignas(16) char g_alternate_stack[64 * 1024];
#endif

void WriteAllOf(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

extern "C" void CleanUpOnEndSignal(int signal_number, siginfo_t* /*info*/, void* /*context*/) {
  const int saved_errno = errno;
  for (int i = 0; i < kSlots; ++i) {
    if (g_in_use[i].load()) ::unlink(g_paths[i]);
  }
  if (g_terminal_set.exchange(false)) {
    WriteAllOf(g_terminal_fd, g_terminal_bytes, g_terminal_length);
    ::tcsetattr(g_terminal_fd, TCSADRAIN, &g_terminal_settings);
  }
  // The handler found before takes the signal as it returns (it is held until then): another
  // copy of this registry, a sanitizer's report of a fault, at the end the default action. A
  // fault that is not handled comes again at its instruction and ends the process the same way.
  sigaction(signal_number, &g_previous[signal_number], nullptr);
  errno = saved_errno;
  raise(signal_number);
}

// The signals that come from outside the program's own instructions, which may be held back.
bool CanBeHeld(int signal_number) {
  return signal_number != SIGSEGV && signal_number != SIGBUS && signal_number != SIGFPE &&
         signal_number != SIGILL && signal_number != SIGTRAP && signal_number != SIGSYS;
}

}  // namespace

void CatchEndSignals() {
  if (g_installed.exchange(true)) return;
#ifndef __EMSCRIPTEN__  // a browser has no signal stacks (nor signals from outside)
  stack_t alternate{};
  if (sigaltstack(nullptr, &alternate) == 0 && (alternate.ss_flags & SS_DISABLE) != 0) {
    alternate.ss_sp = g_alternate_stack;
    alternate.ss_size = sizeof g_alternate_stack;
    alternate.ss_flags = 0;
    sigaltstack(&alternate, nullptr);
  }
#endif
  struct sigaction action {};
  action.sa_sigaction = CleanUpOnEndSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int other : kEndSignals) {
    if (CanBeHeld(other)) sigaddset(&action.sa_mask, other);
  }
  for (const int signal_number : kEndSignals) {
    struct sigaction previous {};
    if (sigaction(signal_number, nullptr, &previous) != 0) continue;
    // nohup, a job started in the background, a command run with SIGPIPE ignored.
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) continue;
    g_previous[signal_number] = previous;
    sigaction(signal_number, &action, nullptr);
  }
}

bool RemoveOnEndSignals(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= kPathBytes) return false;
  CatchEndSignals();
  for (int i = 0; i < kSlots; ++i) {
    if (g_in_use[i].load()) continue;
    std::memcpy(g_paths[i], path, length + 1);
    g_in_use[i].store(true);
    return true;
  }
  return false;
}

void ForgetTemporary(const char* path) {
  for (int i = 0; i < kSlots; ++i) {
    if (g_in_use[i].load() && std::strcmp(g_paths[i], path) == 0) g_in_use[i].store(false);
  }
}

bool RestoreTerminalOnEndSignals(int fd, std::string_view bytes, const termios& settings) {
  if (bytes.size() > kTerminalBytes) return false;
  CatchEndSignals();
  g_terminal_set.store(false);
  std::memcpy(g_terminal_bytes, bytes.data(), bytes.size());
  g_terminal_length = bytes.size();
  g_terminal_fd = fd;
  g_terminal_settings = settings;
  g_terminal_set.store(true);
  return true;
}

void ForgetTerminal() {
  g_terminal_set.store(false);
}

EndSignalsHeld::EndSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal_number : kEndSignals) {
    if (CanBeHeld(signal_number)) sigaddset(&held, signal_number);
  }
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

EndSignalsHeld::~EndSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace brelix::posix_io
