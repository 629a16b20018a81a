// The shared end-to-end runner: a temporary directory, a headless host and the dumps.
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "hosts/support/screen_dump.h"
#include "platform/leave.h"

namespace brelix::test_support {

// A constructor cannot return early through an ASSERT macro, so a missing directory is recorded as
// a failure and construction goes on.
HeadlessRun::HeadlessRun() {
  if (!directory_.ok()) ADD_FAILURE() << "cannot make a temporary directory";
  settings_.current_directory = directory_.path();
  settings_.executable_path = directory_.File("BRELIX.EXE");
}

void HeadlessRun::WriteFile(const std::string& name, std::string_view content) const {
  std::ofstream out(PathOf(name), std::ios::binary);
  out << content;
  // Closing flushes the buffer first, so the check below also catches a write that fails only
  // then, as well as a file that never opened.
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << PathOf(name);
}

std::optional<std::string> HeadlessRun::ReadFile(const std::string& name) const {
  // Binary mode keeps CR LF pairs as they are, so tests can compare exact bytes.
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

HeadlessResult HeadlessRun::Run(std::string_view script, const Program& program) {
  HeadlessResult result;
  platform::headless::ParsedKeyScript parsed = platform::headless::ParseKeyScript(script);
  if (!parsed.ok()) {
    ADD_FAILURE() << "malformed key script: " << parsed.error->ToString();
    result.exit_status = 2;
    return result;
  }
  platform::headless::HeadlessHost::Options options;
  platform::headless::HeadlessHost host(std::move(parsed.steps), options);
  platform::Pc pc(host, settings_);
  // An escaped LeaveProgram fails the test but leaves exit_status at 0; the screen and snapshots
  // are still collected for the failure's reader.
  try {
    result.exit_status = program(pc);
  } catch (const platform::LeaveProgram&) {
    ADD_FAILURE() << "LeaveProgram escaped from the program";
  }
  host.Finish(pc);
  result.script_ended = host.ScriptEnded();
  result.idle_calls = host.IdleCalls();
  result.tone_ticks = host.ToneTicks();
  // Without a final screen, final_video stays empty and so do both dumps, so callers must check
  // before dereferencing it.
  if (host.FinalScreen()) {
    result.final_video = *host.FinalScreen();
    result.screen = platform::TextDump(*result.final_video);
    result.colours = platform::ColourDump(*result.final_video);
  }
  for (const auto& name : host.SnapNames()) {
    result.snaps[name] = host.Snap(name);
    result.snap_screens.emplace(name, *host.SnapScreen(name));
  }
  return result;
}

// Every row gets a line feed, the last one too; no rows give an empty string.
std::string Rows(const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& row : rows) text += row + "\n";
  return text;
}

}  // namespace brelix::test_support
