// BRELIX.CFG, the Menu's inputs between runs; and the save shared with the help document.
#pragma once

#include "files/help_pages.h"
#include "menu/menu_state.h"
#include "screen/screen.h"

namespace brelix::files {

enum class FileKind { Menu = 0, HelpDocument = 1 };

inline constexpr const char* kConfigFileName = "BRELIX.CFG";
inline constexpr const char* kHelpFileName = "BRELIX.DOC";

// Writes BRELIX.CFG from the screen (kind 0) or BRELIX.DOC from the help pages (kind 1).
// True only when the whole file was written and has replaced the old one.
bool SaveToFile(screen::Screen& s, menu::Menu& menu, const Help& help, FileKind kind);
void LoadConfig(screen::Screen& s, menu::Menu& menu);

}  // namespace brelix::files
