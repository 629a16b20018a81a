// A Menu on a fresh emulated PC in the graphics mode, with a host whose idle step moves the tick
// counter one tick and records the speaker: what the Menu's unit tests stand on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu_state.h"
#include "platform/pc/leave.h"
#include "platform/pc/pc.h"
#include "screen/screen.h"
#include "screen/text_screen.h"

namespace brelix::testing_menu {

// One idle step is one tick; the tone is sampled after each.
class TickHost : public platform::Host {
 public:
  struct Sample {
    std::uint32_t tick;
    bool tone_on;
    double tone_hz;
  };
  void Idle(platform::Pc& pc) override {
    if (++idles > kMaxIdles)
      throw platform::LeaveProgram{platform::LeaveProgram::Reason::ScriptEnded};
    pc.timer.SetTicks(pc.timer.Ticks() + ticks_per_idle);
    samples.push_back({pc.timer.Ticks(), pc.timer.ToneOn(), pc.timer.ToneHz()});
  }
  static constexpr int kMaxIdles = 100000;
  std::uint32_t ticks_per_idle = 1;
  int idles = 0;
  std::vector<Sample> samples;
};

struct MenuOnPc {
  MenuOnPc() {
    pc.video.SetMode(static_cast<std::uint8_t>(platform::VideoMode::Graphics640x480));
    s.CapturedFont = platform::RomFont();
    screen::ClearWindow(s, 1, 0, 0, 79, 29);
    screen::ClearWindow(s, 0, 20, 7, 58, 25);
  }
  // The cells of a row as text.
  std::string Cells(int column, int row, int count) {
    return screen::ReadBack(s, column, row, count);
  }

  TickHost host;
  platform::Pc pc{host};
  screen::Screen s{pc};
  menu::Menu menu;
};

}  // namespace brelix::testing_menu
