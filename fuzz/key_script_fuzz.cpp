// Fuzzes the key-script reader with arbitrary text and runs every script it accepts through the
// whole program on the headless host, with a city list and a saved Menu present. After each
// input: a refused script names a position and yields no steps; an accepted one runs the
// program to its end, which gives back the text screen found at start, leaves a final screen
// to dump, and leaves BRELIX.CFG either as it was or a complete new Menu.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "program/app/startup.h"
#include "tests/support/menu_checks.h"
#include "tests/support/program_setup.h"
#include "tests/support/sample_files.h"

using brelix::fuzz::Require;
using brelix::platform::headless::HeadlessHost;
using brelix::platform::headless::ParseKeyScript;
using brelix::platform::headless::ScriptStep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = brelix::fuzz::ScratchDirectory();
  static const std::string config = dir + "/BRELIX.CFG";
  static const std::string old_config = brelix::fuzz::SampleConfigFile();
  static const bool written = [] {
    brelix::fuzz::WriteFile(dir + "/CITYDATA.TXT", brelix::fuzz::SampleCityFile());
    return true;
  }();
  (void)written;

  const auto parsed = ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) {
    Require(parsed.steps.empty(), "a refused script kept steps");
    Require(parsed.error->line >= 1 && parsed.error->column >= 1 && !parsed.error->message.empty(),
            "a refused script without its position and reason");
    return 0;
  }
  // Long waits only take time: keep each run short.
  std::uint64_t ticks = 0;
  for (const ScriptStep& step : parsed.steps) {
    ticks += step.kind == ScriptStep::Kind::Wait ? step.ticks : 1;
  }
  if (ticks > 20000) return 0;

  brelix::fuzz::WriteFile(config, old_config);
  HeadlessHost::Options options;
  brelix::platform::PcSettings settings;
  settings.current_directory = dir;
  settings.executable_path = dir + "/BRELIX.EXE";
  options.max_idle_with_key_waiting = 20000;
  HeadlessHost host(parsed.steps, options);
  brelix::platform::Pc pc(host, settings);
  const std::uint8_t mode_at_start = pc.video.GetMode();
  const int status = brelix::app::RunBrelix(pc);
  host.Finish(pc);
  Require(status == 0, "a key script ended the program by a fatal code or a run-time error");
  Require(pc.video.GetMode() == mode_at_start, "the program ended without its text screen");
  Require(!host.FinalDump().empty(), "a run without a final screen");
  const std::string saved = brelix::fuzz::ReadFile(config);
  Require(saved == old_config || brelix::fuzz::SavedMenuFault(saved) == nullptr,
          "BRELIX.CFG is neither the old file nor a complete Menu");
  return 0;
}
