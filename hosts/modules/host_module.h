// What an interactive host built as a module of its own (brelix-window.so, brelix-terminal.so)
// gives the process entry: one C entry point that returns the host's factory. The executable
// loads a module only for the host it runs, so that SDL2 and curses are loaded only where they
// are used, and it still runs where they are not installed.
#pragma once

#include <memory>
#include <utility>

#include "hosts/support/options.h"
#include "platform/host.h"

namespace brelix::platform {

// A host that the user sits at: it is set up before the PC exists and told of it before the
// program starts.
class InteractiveHost : public Host {
 public:
  // The clock, the shift states and the kind of display, before the program starts.
  virtual void Attach(Pc& pc) = 0;
  // After Finish: the signal that ended the run (the host caught it, the program ended through
  // its exit handler and the host gave back what it took), or 0. The process then ends with
  // 128 + the signal.
  virtual int EndSignal() const = 0;
};

// Changed whenever what crosses between the executable and a module changes, so that the
// executable refuses a module of another build.
inline constexpr int kHostModuleInterface = 4;

struct HostFactory {
  int interface = kHostModuleInterface;
  // Sets the host up; throws std::runtime_error, saying why, when it cannot (HostUnavailable
  // when it cannot run in this place at all).
  std::unique_ptr<InteractiveHost> (*open)(const CommandLine& command_line) = nullptr;
};

// An interactive host class with Attach, Idle and Finish of its own, as an InteractiveHost.
template <typename HostClass>
class ModuleHost final : public InteractiveHost {
 public:
  template <typename... Args>
  explicit ModuleHost(Args&&... args) : host_(std::forward<Args>(args)...) {}
  void Attach(Pc& pc) override { host_.Attach(pc); }
  void Idle(Pc& pc) override { host_.Idle(pc); }
  void Finish(Pc& pc) override { host_.Finish(pc); }
  int EndSignal() const override { return host_.EndSignal(); }

 private:
  HostClass host_;
};

}  // namespace brelix::platform

// The one symbol a host module exports.
extern "C" const brelix::platform::HostFactory* brelix_host_factory();
inline constexpr char kHostFactorySymbol[] = "brelix_host_factory";
