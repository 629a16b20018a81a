// Wires a key script, the headless host and the program together for one process run.
#include "platform/host_headless/headless_main.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/host_headless/headless_host.h"
#include "platform/host_headless/png_writer.h"
#include "platform/host_headless/screen_dump.h"
#include "platform/pc/leave.h"

namespace brelix::platform::headless {

namespace {

std::optional<std::string> ReadScript(const std::string& path) {
  if (path.empty() || path == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

int RunHeadlessProcess(const CommandLine& command_line, const Program& program,
                       std::ostream& errors) {
  const std::string script_name = command_line.keys_file.empty() ? "-" : command_line.keys_file;
  const auto text = ReadScript(command_line.keys_file);
  if (!text) {
    errors << "brelix: cannot read the key script " << script_name << "\n";
    return 2;
  }
  ParsedKeyScript script = ParseKeyScript(*text);
  if (!script.ok()) {
    errors << "brelix: key script " << script_name << ", " << script.error->ToString() << "\n";
    return 2;
  }

  HeadlessHost::Options options;
  HeadlessHost host(std::move(script.steps), options);
  Pc pc(host, command_line.pc);
  int status = 0;
  try {
    status = program(pc);
  } catch (const LeaveProgram&) {
    // The program normally catches this itself; a stray one still ends the run in order.
    status = 0;
  }
  host.Finish(pc);

  int result = status;
  const Video& screen = host.FinalScreen() ? *host.FinalScreen() : pc.video;
  if (!command_line.screen_file.empty()) {
    std::ofstream out(command_line.screen_file, std::ios::binary);
    out << JoinRows(TextDump(screen));
    out.close();
    if (!out) {
      errors << "brelix: cannot write " << command_line.screen_file << "\n";
      result = 1;
    }
  }
  if (!command_line.screenshot_file.empty()) {
    constexpr int kBorderPx = 16;  // the border a monitor shows around the picture
    if (!WritePng(screen, command_line.screenshot_file, kBorderPx)) {
      errors << "brelix: cannot write " << command_line.screenshot_file << "\n";
      result = 1;
    }
  }
  return result;
}

}  // namespace brelix::platform::headless
