// The help pages, their viewer and their export to BRELIX.DOC.
#pragma once

#include <array>
#include <cstdint>

#include "model/menu/menu_state.h"
#include "model/menu/short_text.h"
#include "program/screen/screen.h"

namespace brelix::files {

using HelpLine = ShortText<77>;

struct Help {
  std::array<HelpLine, 60> HelpPages{};
  std::int16_t HelpTop = 0;
};

void BuildHelpPages(Help& help);
void ShowHelp(Help& help, menu::Menu& menu, screen::Screen& s);

}  // namespace brelix::files
