// A Menu on a fresh emulated PC in the graphics mode, with the tests' scripted host moving the
// tick counter at each idle step and recording the speaker: what the Menu's unit tests stand on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/menu/menu_state.h"
#include "platform/leave.h"
#include "platform/pc.h"
#include "program/screen/screen.h"
#include "program/screen/text_screen.h"
#include "tests/support/scripted_host.h"

namespace brelix::testing_menu {

// Each idle step moves ticks_per_idle ticks (one unless told) and samples the tone; no keys, and a
// program that waits 100000 times is ended as a used-up key script ends it.
inline test::ScriptedHost TickHost() {
  test::ScriptedHost host({}, test::AfterLastKey::kLetTimePass);
  host.sample_tone = true;
  host.end_after_idles = 100000;
  return host;
}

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

  test::ScriptedHost host = TickHost();
  platform::Pc pc{host};
  screen::Screen s{pc};
  menu::Menu menu;
};

}  // namespace brelix::testing_menu
