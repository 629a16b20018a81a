// hamlib's dummy rotator behind a rotctld of the test's own, on a free port of its own, and its
// position read back with rotctl: for the tests of `brelix beam` and of the hosts' Alt-R. Every
// wait is a poll of rotctl with a generous bound.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shell_run.h"

namespace brelix::test_support {

inline bool HaveProgram(const std::string& name) {
  return RunShell("command -v " + name + " >/dev/null 2>&1").status == 0;
}

// A port no one listens on now: the system's pick for a socket bound to port 0.
inline int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(s);
  return port;
}

class Rotctld {
 public:
  // rotctld -m 1 with `options` (as "-C max_az=90"); Started() tells whether it answers.
  explicit Rotctld(const std::vector<std::string>& options = {}) {
    for (int attempt = 0; attempt < 5 && !answering_; ++attempt) {
      port_ = FreePort();
      if (port_ == 0) continue;
      Spawn(options);
      answering_ = WaitForAnswer();
      if (!answering_) Stop();
    }
  }
  ~Rotctld() { Stop(); }
  Rotctld(const Rotctld&) = delete;
  Rotctld& operator=(const Rotctld&) = delete;

  bool Started() const { return answering_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  // The azimuth rotctl reads from it; none when it does not answer.
  std::optional<double> Azimuth() const {
    const ShellRun run = RunShell("rotctl -m 2 -r " + Address() + " p 2>/dev/null");
    if (run.status != 0) return std::nullopt;
    char* end = nullptr;
    const double azimuth = std::strtod(run.out.c_str(), &end);
    if (end == run.out.c_str()) return std::nullopt;
    return azimuth;
  }

  // Polls until the rotator stands within 0.5 degrees of `azimuth_deg`, up to `bound`; the
  // last azimuth read.
  std::optional<double> WaitFor(double azimuth_deg,
                                std::chrono::seconds bound = std::chrono::seconds(120)) const {
    const auto end = std::chrono::steady_clock::now() + bound;
    std::optional<double> now;
    while (std::chrono::steady_clock::now() < end) {
      now = Azimuth();
      if (now && std::fabs(*now - azimuth_deg) <= 0.5) return now;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return now;
  }

 private:
  void Spawn(const std::vector<std::string>& options) {
    std::vector<std::string> words = {
        "rotctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port_)};
    words.insert(words.end(), options.begin(), options.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      // rotctld's own chatter stays out of the test's output.
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) {
        ::dup2(null, 1);
        ::dup2(null, 2);
      }
      ::execvp("rotctld", argv.data());
      ::_exit(127);
    }
  }

  bool WaitForAnswer() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      if (pid_ <= 0) return false;
      if (::waitpid(pid_, nullptr, WNOHANG) != 0) {  // it has ended: the port was taken
        pid_ = -1;
        return false;
      }
      if (Azimuth()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  int port_ = 0;
  pid_t pid_ = -1;
  bool answering_ = false;
};

}  // namespace brelix::test_support
