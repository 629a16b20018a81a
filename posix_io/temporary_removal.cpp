// The registry is plain arrays that the handler reads; a slot's path is written before the slot
// is marked in use, and the handler calls only unlink, sigaction and raise.
#include "posix_io/temporary_removal.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace brelix::posix_io {
namespace {

constexpr int kSlots = 4;
constexpr std::size_t kPathBytes = 4096;
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

char g_paths[kSlots][kPathBytes];
std::atomic<bool> g_in_use[kSlots];
bool g_installed = false;

extern "C" void OnEndSignal(int signal_number) {
  const int saved_errno = errno;
  for (int i = 0; i < kSlots; ++i) {
    if (g_in_use[i].load()) ::unlink(g_paths[i]);
  }
  // Ended as the signal's own action ends a process, which is what the caller's shell expects.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  errno = saved_errno;
  raise(signal_number);
}

void InstallHandlers() {
  if (g_installed) return;
  g_installed = true;
  for (const int signal_number : kEndSignals) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // nohup, or a job started in the background
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (const int other : kEndSignals) sigaddset(&action.sa_mask, other);
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

bool RemoveOnEndSignals(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= kPathBytes) return false;
  for (int i = 0; i < kSlots; ++i) {
    if (g_in_use[i].load()) continue;
    std::memcpy(g_paths[i], path, length + 1);
    g_in_use[i].store(true);
    InstallHandlers();
    return true;
  }
  return false;
}

void ForgetTemporary(const char* path) {
  for (int i = 0; i < kSlots; ++i) {
    if (g_in_use[i].load() && std::strcmp(g_paths[i], path) == 0) g_in_use[i].store(false);
  }
}

EndSignalsHeld::EndSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal_number : kEndSignals) sigaddset(&held, signal_number);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

EndSignalsHeld::~EndSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace brelix::posix_io
