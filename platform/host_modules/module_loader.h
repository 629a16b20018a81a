// Finds an interactive host's module beside the running executable and loads it.
#pragma once

#include <string>

#include "platform/host_modules/host_module.h"

namespace brelix::platform {

struct HostModuleName {
  const char* file;   // the module's file name, e.g. "brelix-window.so"
  const char* host;   // what the user calls the host, e.g. "window"
  const char* needs;  // the library the module links, as the user knows it, e.g. "SDL2"
};

inline constexpr HostModuleName kWindowModule{"brelix-window.so", "window", "SDL2"};
inline constexpr HostModuleName kTerminalModule{"brelix-terminal.so", "terminal", "ncurses"};

struct LoadedHostModule {
  const HostFactory* factory = nullptr;  // null when the module cannot be loaded
  std::string error;                     // then the reason, for the user
};

// Loads the module from `directory`, or from the directory of the running executable (with
// its links resolved) when that is empty. A loaded module stays loaded to the process's end.
LoadedHostModule LoadHostModule(const HostModuleName& name, std::string directory = {});

// The directory of the running executable with its links resolved; empty when unknown.
std::string ExecutableDirectory();

}  // namespace brelix::platform
