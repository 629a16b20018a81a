// Wires a key script, the headless host and the program together for one process run.
#include "hosts/headless/headless_main.h"

#include <cstdio>
#include <utility>

#include "base/posix_io/output_file.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script_file.h"
#include "hosts/support/screen_dump.h"
#include "platform/leave.h"

namespace brelix::platform::headless {

namespace {

// The script's steps with the first one read before the program starts: a script that cannot
// be read at all, or that begins with an error (a device of zeros), is refused before the start.
class FirstStepAhead final : public ScriptSteps {
 public:
  explicit FirstStepAhead(ScriptSteps& steps) : steps_(steps), first_(steps.Next()) {}
  std::optional<ScriptStep> Next() override {
    if (first_) return std::exchange(first_, std::nullopt);
    return steps_.Next();
  }

 private:
  ScriptSteps& steps_;
  std::optional<ScriptStep> first_;
};

// Why the script was refused, as the message tells it; nothing when it was read to its end.
std::optional<std::string> Refusal(const KeyScriptReader& reader, const std::string& name) {
  if (reader.Error())
    return "brelix: key script " + name + ", " + reader.Error()->ToString() + "\n";
  if (reader.ReadFailed()) return "brelix: cannot read the key script " + name + "\n";
  return std::nullopt;
}

// The text into the file by the rules of every file BRELIX writes (base/posix_io/output_file.h);
// why not, when it cannot be written.
std::optional<std::string> WriteText(const std::string& path, const std::string& text) {
  posix_io::OutputFile file(path);
  if (file.Write(text) && file.Finish()) return std::nullopt;
  return file.ErrorText();
}

}  // namespace

int RunHeadlessProcess(const CommandLine& command_line, const Program& program,
                       const ScreenshotWriter& write_screenshot, std::string& errors) {
  const std::string script_name = command_line.keys_file.empty() ? "-" : command_line.keys_file;
  ScriptFile file(command_line.keys_file);
  if (!file.Opened()) {
    errors += "brelix: cannot read the key script " + script_name + "\n";
    return 2;
  }
  // A script in a regular file is checked to its end before the program starts, then read again
  // as the run goes on; one from a pipe or a device is checked as it is run, and an error there
  // ends the run with the same message. Either way no more than one item is held.
  if (file.IsRegular()) {
    KeyScriptReader check(file);
    while (check.Next()) {
    }
    if (const auto refusal = Refusal(check, script_name)) {
      errors += *refusal;
      return 2;
    }
    if (!file.Rewind()) {
      errors += "brelix: cannot read the key script " + script_name + "\n";
      return 2;
    }
  }
  KeyScriptReader reader(file);
  FirstStepAhead steps(reader);
  if (const auto refusal = Refusal(reader, script_name)) {
    errors += *refusal;
    return 2;
  }

  HeadlessHost::Options options;
  options.keep_snaps = false;  // only the final screen is written
  // Only what a dump or a screenshot reads is kept: the start pays for no copy of the screen.
  using Keep = HeadlessHost::Options::Keep;
  options.final_screen = !command_line.screenshot_file.empty() ? Keep::kPicture
                         : !command_line.screen_file.empty()   ? Keep::kText
                                                               : Keep::kNothing;
  HeadlessHost host(steps, options);
  Pc pc(host, command_line.pc);
  int status = 0;
  try {
    status = program(pc);
  } catch (const LeaveProgram&) {
    // The program normally catches this itself; a stray one still ends the run in order.
    status = 0;
  }
  host.Finish(pc);
  if (const auto refusal = Refusal(reader, script_name)) {
    errors += *refusal;
    return 2;
  }

  int result = status;
  const Video& screen = host.FinalScreen() ? *host.FinalScreen() : pc.video;
  if (!command_line.screen_file.empty()) {
    std::vector<std::string> rows = host.FinalDump();
    if (rows.empty()) rows = TextDump(screen);
    if (const std::optional<std::string> error =
            WriteText(command_line.screen_file, JoinRows(rows))) {
      errors += "brelix: cannot write " + command_line.screen_file + ": " + *error + "\n";
      result = 1;
    }
  }
  if (!command_line.screenshot_file.empty()) {
    constexpr int kBorderPx = 16;  // the border a monitor shows around the picture
    if (const std::optional<std::string> error =
            write_screenshot(screen, command_line.screenshot_file, kBorderPx)) {
      errors += "brelix: " + *error + "\n";
      result = 1;
    }
  }
  return result;
}

}  // namespace brelix::platform::headless
