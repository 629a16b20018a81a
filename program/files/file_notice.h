// What the user is told when BRELIX.CFG or BRELIX.DOC cannot be written or read, or F11 finds no
// city list: a short text
// where the Menu's limits line (or the help viewer's save notice) stands, with the error beep.
#pragma once

#include <string_view>

#include "model/menu/menu_state.h"
#include "program/screen/screen.h"

namespace brelix::files {

// 14 characters each, the width of the limits line, as "Saved the Menu".
inline constexpr std::string_view kMenuNotSaved = "Menu not saved";
inline constexpr std::string_view kMenuNotLoaded = "CFG not loaded";
// F11 or F12 with no city list to pick from (CITYDATA.TXT missing, unreadable or without two
// entries).
inline constexpr std::string_view kNoCityList = "No cities read";
// 18 characters, the place of " Saved BRELIX.DOC " in the help viewer.
inline constexpr std::string_view kHelpNotSaved = " Failed BRELIX.DOC";

// The limits line's place under the Menu box.
inline constexpr int kLimitsColumn = 32;
inline constexpr int kLimitsRow = 27;

// The text over the limits line, then the error beep (when the beep is on). The text stays until
// the row cursor next paints the limits line, as "Saved the Menu" does.
void TellMenuFileFailure(screen::Screen& s, menu::Menu& menu, std::string_view text);
// The help viewer's notice that BRELIX.DOC was not written, with the error beep; the viewer's
// next key removes it, as it removes " Saved BRELIX.DOC ".
void TellHelpSaveFailure(screen::Screen& s, menu::Menu& menu);

}  // namespace brelix::files
