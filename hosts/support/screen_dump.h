// Text dumps of the emulated screen: what the screen shows as rows of characters, and the
// colours of each cell, for golden files and tests.
#pragma once

#include <string>
#include <vector>

#include "hosts/support/cell_decoder.h"
#include "platform/video.h"

namespace brelix::platform {

// One line per text row (30 in mode 12h, 25 or 50 in mode 03h), 80 characters each, code page
// 437 shown as Unicode, UTF-8.
std::vector<std::string> TextDump(const Video& video);
// The same from a screen already decoded (hosts/support/cell_decoder.h).
std::vector<std::string> TextDump(const DecodedScreen& screen);

// One line per text row, per cell two hex digits: foreground then background colour index
// (mode 03h: the attribute's two nibbles). "0F" is colour 0 on colour 15.
std::vector<std::string> ColourDump(const Video& video);

// The rows joined, each ended by a line feed.
std::string JoinRows(const std::vector<std::string>& rows);

}  // namespace brelix::platform
