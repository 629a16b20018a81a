// The program's state for one run: each subsystem's plain struct, held together. The emulated PC
// belongs to the host; the program holds a reference to it.
#pragma once

#include <cstdint>
#include <string>

#include "model/menu/menu_state.h"
#include "platform/pc.h"
#include "program/cities/city_file.h"
#include "program/files/help_pages.h"
#include "program/screen/screen.h"

namespace brelix::app {

// What start-up finds and the exit handler needs.
struct Startup {
  std::uint8_t SavedVideoMode = 0x03;
  std::uint8_t SavedFontFunction = 0x14;
  std::int16_t FatalCode = 0;
};

struct Program {
  explicit Program(platform::Pc& machine) : pc(machine), screen(machine) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  platform::Pc& pc;
  screen::Screen screen;
  menu::Menu menu;
  cities::Cities cities;
  files::Help help;
  Startup start;
};

}  // namespace brelix::app
