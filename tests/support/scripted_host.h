// A host for unit tests of the program's screens: it hands over one key per wait, lets one tick
// pass per idle step, notes whether the speaker sounded, and when its keys are used up it keeps
// the screen as it stands and ends the program as a used-up key script does.
#pragma once

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>

#include "platform/host_support/cell_decoder.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/host.h"
#include "platform/pc/leave.h"
#include "platform/pc/pc.h"
#include "platform/pc/video.h"
#include "tests/support/keys.h"

namespace brelix::test {

class ScriptedHost : public platform::Host {
 public:
  std::deque<platform::Keystroke> keys;
  std::optional<platform::DecodedScreen> last_screen;
  bool tone_heard = false;
  int grace_ticks = 0;  // idle steps allowed after the last key before the end

  void Type(std::initializer_list<platform::Keystroke> more) {
    keys.insert(keys.end(), more.begin(), more.end());
  }

  void Idle(platform::Pc& pc) override {
    tone_heard = tone_heard || pc.timer.ToneOn();
    pc.timer.SetTicks(pc.timer.Ticks() + 1);
    if (pc.keyboard.KeyWaiting()) return;
    if (!keys.empty()) {
      pc.keyboard.Push(keys.front());
      keys.pop_front();
      return;
    }
    if (grace_ticks > 0) {
      --grace_ticks;
      return;
    }
    last_screen = platform::DecodeCells(pc.video, platform::RomFont());
    throw platform::LeaveProgram{platform::LeaveProgram::Reason::ScriptEnded};
  }
};

// The characters of a row of a decoded screen, as bytes of code page 437.
inline std::string ScreenRow(const platform::DecodedScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < screen.columns; ++column) {
    text += static_cast<char>(screen.at(column, row).character);
  }
  return text;
}

// A fresh directory for the files of one test, removed with it.
class TempDir {
 public:
  TempDir() {
    static int count = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("brelix_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace brelix::test
