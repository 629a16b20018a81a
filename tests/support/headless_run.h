// Runs a key script through the headless host in a fresh temporary directory, for end-to-end
// tests: the exit status, the final screen, the snapshots, and the directory's files.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_settings.h"
#include "platform/video.h"
#include "program/app/startup.h"
#include "tests/support/temp_dir.h"

namespace brelix::test_support {

struct HeadlessResult {
  int exit_status = 0;
  bool script_ended = false;         // the run ended because the script was used up
  std::vector<std::string> screen;   // the final text dump, one string a row
  std::vector<std::string> colours;  // the final colour dump (foreground, background hex)
  std::map<std::string, std::vector<std::string>> snaps;  // the text dumps of `<snap NAME>`
  std::map<std::string, platform::Video> snap_screens;    // the screens of `<snap NAME>`
  std::optional<platform::Video> final_video;             // for pixel checks and PNGs
  std::uint64_t idle_calls = 0;                           // ticks of virtual time used
  std::uint64_t tone_ticks = 0;                           // ticks the speaker sounded
};

class HeadlessRun {
 public:
  using Program = std::function<int(platform::Pc&)>;

  // Makes a fresh temporary directory: the program's current directory, and the directory of
  // its executable (BRELIX.EXE there), so CITYDATA.TXT put there is the city file.
  HeadlessRun();
  // The directory goes, with everything in it, when the run does.
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  const std::string& directory() const { return directory_.path(); }
  std::string PathOf(const std::string& name) const { return directory_.File(name); }
  void WriteFile(const std::string& name, std::string_view content) const;
  std::optional<std::string> ReadFile(const std::string& name) const;  // nullopt if missing

  // What the PC reports (time, DOS version, display, free clusters, file faults, ...).
  platform::PcSettings& settings() { return settings_; }

  // Runs the program on a fresh headless PC with the script. A malformed script fails the
  // test (the position named) and gives exit status 2 without running.
  HeadlessResult Run(std::string_view script, const Program& program);
  HeadlessResult RunBrelix(std::string_view script) { return Run(script, app::RunBrelix); }

 private:
  TempDir directory_;
  platform::PcSettings settings_;
};

// The rows joined by line feeds, for readable failure messages.
std::string Rows(const std::vector<std::string>& rows);

}  // namespace brelix::test_support
