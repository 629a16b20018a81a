// BRELIX.CFG, the Menu's inputs between runs; and the save shared with the help document.
#pragma once

#include <cstdint>

#include "model/menu/menu_state.h"
#include "program/files/help_pages.h"
#include "program/screen/screen.h"

namespace brelix::files {

enum class FileKind { Menu = 0, HelpDocument = 1 };

inline constexpr const char* kConfigFileName = "BRELIX.CFG";
inline constexpr const char* kHelpFileName = "BRELIX.DOC";
// The largest BRELIX.CFG read: 17 lines of some 40 characters, with room for a hand-edited one.
inline constexpr std::uint64_t kConfigFileMaxBytes = 64u << 10;

// Writes BRELIX.CFG from the screen (kind 0) or BRELIX.DOC from the help pages (kind 1).
// True only when the whole file was written and has replaced the old one; otherwise the old file
// is as it was. Kind 1 tells the outcome in the help viewer itself; for kind 0 the caller tells
// it in the limits line (program/files/file_notice.h).
bool SaveToFile(screen::Screen& s, menu::Menu& menu, const Help& help, FileKind kind);
// Loads the Menu's inputs from BRELIX.CFG, all or, when the file cannot be read, none. False when
// a file that is there could not be read, which the caller tells (program/files/file_notice.h); a
// missing file is no failure.
bool LoadConfig(screen::Screen& s, menu::Menu& menu);

}  // namespace brelix::files
