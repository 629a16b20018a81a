// How quickly the Menu answers: from a key arriving to the Menu repainted after the commit it
// causes (target: under 1 ms), and the whole start, from the entry to the first Menu waiting for
// a key (target: under 20 ms). Both on the emulated PC with the tests' scripted host, its time
// standing still, driven from its idle step.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/bios_keyboard.h"
#include "platform/leave.h"
#include "platform/pc.h"
#include "program/app/main_loop.h"
#include "program/app/program.h"
#include "program/app/startup.h"
#include "tests/support/scripted_host.h"

namespace brelix {
namespace {

using Clock = std::chrono::steady_clock;

// A directory of this process without BRELIX.CFG.
std::string BenchDirectory() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("brelix-menu-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::remove(dir / "BRELIX.CFG");
  return dir.string();
}

platform::LeaveProgram Leave() {
  return platform::LeaveProgram{platform::LeaveProgram::Reason::ScriptEnded};
}

// Drives the frequency row: at one wait for a key it types " 500" over the field, at the next it
// presses Enter, and the time from Enter going in to the next wait, when the commit, the
// recalculation and the repaint of the value column are done, is one iteration's. The keys of a
// step go in together, at the host's idle step; its time stands still, so that no clock is
// repainted in between.
class CommitDriver {
 public:
  explicit CommitDriver(benchmark::State& state) : state_(state) {}
  void operator()(platform::Pc& pc, std::uint32_t /*tick*/) {
    const auto now = Clock::now();
    if (pc.keyboard.Pending() != 0) {
      // Only a refused commit waits with keys still queued: the error signal.
      state_.SkipWithError("the commit was refused");
      throw Leave();
    }
    if (!on_frequency_row_) {
      // The frequency row is three rows up from the first.
      for (int i = 0; i < 3; ++i) Push(pc, 0xE0, platform::Scan::Up);
      on_frequency_row_ = true;
    } else if (!edited_) {
      if (measuring_) {
        state_.SetIterationTime(std::chrono::duration<double>(now - enter_in_).count());
      }
      Push(pc, 0xE0, platform::Scan::Home);
      for (char c : std::string(" 500")) Push(pc, static_cast<std::uint8_t>(c), platform::Scan{0});
      edited_ = true;
    } else {
      if (!state_.KeepRunning()) throw Leave();
      Push(pc, '\r', platform::Scan{0x1C});
      edited_ = false;
      measuring_ = true;
      enter_in_ = Clock::now();
    }
  }

 private:
  static void Push(platform::Pc& pc, std::uint8_t character, platform::Scan scan) {
    pc.keyboard.Push({character, static_cast<std::uint8_t>(scan)});
  }
  benchmark::State& state_;
  bool on_frequency_row_ = false;
  bool edited_ = false;
  bool measuring_ = false;
  Clock::time_point enter_in_;
};

// The scripted host for a benchmark: no keys of its own, time standing still, `on_idle` driving.
test::ScriptedHost DrivenHost(std::function<void(platform::Pc&, std::uint32_t)> drive) {
  test::ScriptedHost host({}, test::AfterLastKey::kLetTimePass);
  host.ticks_per_idle = 0;
  host.on_idle = std::move(drive);
  return host;
}

void BM_KeyToMenuRepaintedAfterCommit(benchmark::State& state) {
  test::ScriptedHost host = DrivenHost(CommitDriver(state));
  platform::Pc pc(host);
  pc.dos.SetCurrentDirectory(BenchDirectory());
  app::RunBrelix(pc);
}
BENCHMARK(BM_KeyToMenuRepaintedAfterCommit)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first wait for a key ends the run: the time from the entry to it is the start.
void BM_StartToFirstMenu(benchmark::State& state) {
  const std::string dir = BenchDirectory();
#ifdef BRELIX_CITY_FILE
  std::filesystem::copy_file(BRELIX_CITY_FILE, dir + "/CITYDATA.TXT",
                             std::filesystem::copy_options::overwrite_existing);
#endif
  for (auto _ : state) {
    std::optional<Clock::time_point> first_menu;
    test::ScriptedHost host = DrivenHost([&first_menu](platform::Pc&, std::uint32_t) {
      if (!first_menu) first_menu = Clock::now();
      throw Leave();
    });
    platform::Pc pc(host);
    pc.dos.SetCurrentDirectory(dir);
    pc.dos.SetExecutablePath(dir + "/BRELIX.EXE");
    const auto start = Clock::now();
    app::RunBrelix(pc);
    if (first_menu) {
      state.SetIterationTime(std::chrono::duration<double>(*first_menu - start).count());
    }
  }
}
BENCHMARK(BM_StartToFirstMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelix
