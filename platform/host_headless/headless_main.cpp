// Wires a key script, the headless host and the program together for one process run.
#include "platform/host_headless/headless_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_headless/headless_host.h"
#include "platform/host_support/screen_dump.h"
#include "platform/pc/leave.h"
#include "posix_io/output_file.h"

namespace brelix::platform::headless {

namespace {

// The whole of a file descriptor's contents; nothing on a read error. Plain reads rather than
// streams: a headless run starts without the streams' locale machinery.
std::optional<std::string> ReadAll(int fd) {
  std::string text;
  char block[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(block, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> ReadScript(const std::string& path) {
  if (path.empty() || path == "-") return ReadAll(STDIN_FILENO);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text = ReadAll(fd);
  ::close(fd);
  return text;
}

// The text into the file by the rules of every file BRELIX writes (posix_io/output_file.h); why
// not, when it cannot be written.
std::optional<std::string> WriteText(const std::string& path, const std::string& text) {
  posix_io::OutputFile file(path);
  if (file.Write(text) && file.Finish()) return std::nullopt;
  return file.ErrorText();
}

}  // namespace

int RunHeadlessProcess(const CommandLine& command_line, const Program& program,
                       const ScreenshotWriter& write_screenshot, std::string& errors) {
  const std::string script_name = command_line.keys_file.empty() ? "-" : command_line.keys_file;
  const auto text = ReadScript(command_line.keys_file);
  if (!text) {
    errors += "brelix: cannot read the key script " + script_name + "\n";
    return 2;
  }
  ParsedKeyScript script = ParseKeyScript(*text);
  if (!script.ok()) {
    errors += "brelix: key script " + script_name + ", " + script.error->ToString() + "\n";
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
    if (const std::optional<std::string> error =
            WriteText(command_line.screen_file, JoinRows(TextDump(screen)))) {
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
