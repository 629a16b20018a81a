// A shell command run to its end: what it wrote on standard output and its exit status, for the
// tests that hold BRELIX against a peer's command line.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace brelix::test_support {

// The standard output and exit status of a shell command.
struct ShellRun {
  int status = -1;
  std::string out;
};

inline ShellRun RunShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace brelix::test_support
