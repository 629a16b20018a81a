// Finds a module beside the running executable (an interactive host, the map's drawing, the
// screenshot's picture writer) and loads it, telling the user plainly what is missing.
#pragma once

#include <string>

#include "hosts/modules/host_module.h"

namespace brelix::platform {

// A module the executable loads only for the runs that need it, so that the libraries it links
// are loaded only there and the rest runs where they are not installed.
struct ModuleName {
  const char* file;    // the module's file name, e.g. "brelix-window.so"
  const char* user;    // what needs the library, as the user calls it, e.g. "window"
  const char* what;    // what the module is, e.g. "window host"
  const char* needs;   // the library the module links, as the user knows it, e.g. "SDL2"
  const char* symbol;  // the one entry point the module exports
};

inline constexpr ModuleName kWindowModule{"brelix-window.so", "window", "window host", "SDL2",
                                          kHostFactorySymbol};
inline constexpr ModuleName kTerminalModule{"brelix-terminal.so", "terminal", "terminal host",
                                            "ncurses", kHostFactorySymbol};
// `brelix map`, the only part of BRELIX that links cairo.
inline constexpr ModuleName kMapModule{"brelix-map.so", "map", "map", "cairo", "brelix_map_module"};
// The headless host's --screenshot, which alone of the Menu's runs links libpng.
inline constexpr ModuleName kScreenshotModule{"brelix-screenshot.so", "screenshot",
                                              "screenshot writer", "libpng",
                                              "brelix_screenshot_module"};

// The rotator's turns (`brelix beam`, Alt-R), the only part of BRELIX that links hamlib.
inline constexpr ModuleName kRotatorModule{"brelix-rotator.so", "rotator", "rotator's module",
                                           "hamlib", "brelix_rotator_module"};

struct LoadedModule {
  void* entry = nullptr;  // the module's entry point; null when it cannot be loaded
  std::string error;      // then the reason, for the user
};

// Loads the module from `directory`, or from the directory of the running executable (with its
// links resolved) when that is empty, and finds its entry point. A loaded module stays loaded to
// the process's end.
LoadedModule LoadModule(const ModuleName& name, std::string directory = {});

// The message for a module that loaded but is not one of this build (another interface).
std::string ForeignModuleError(const ModuleName& name, std::string directory = {});

// The table of functions that a module's entry point returns, when its first member, the
// interface, is `expected`: a module of another build is refused. Null, with the reason in
// `error`, when the module cannot be had.
template <typename Table>
const Table* LoadModuleTable(const ModuleName& name, int expected, std::string& error,
                             const std::string& directory = {}) {
  const LoadedModule module = LoadModule(name, directory);
  if (module.entry == nullptr) {
    error = module.error;
    return nullptr;
  }
  using Entry = const Table* (*)();
  const Table* table = reinterpret_cast<Entry>(module.entry)();
  if (table == nullptr || table->interface != expected) {
    error = ForeignModuleError(name, directory);
    return nullptr;
  }
  return table;
}

struct LoadedHostModule {
  const HostFactory* factory = nullptr;  // null when the module cannot be loaded
  std::string error;                     // then the reason, for the user
};

// An interactive host's module and its factory.
LoadedHostModule LoadHostModule(const ModuleName& name, std::string directory = {});

}  // namespace brelix::platform
