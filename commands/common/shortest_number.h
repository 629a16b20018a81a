// The shortest decimal text that reads back as a double, laid out as std::to_chars lays it out
// (fixed or scientific, whichever is shorter, fixed on a tie), from Dragonbox's digits where the
// build has the library: they are the same digits in a third of the time.
#pragma once

#include <cstddef>

namespace brelix::commands {

// Room enough for any double's shortest text ("-2.2250738585072014e-308").
inline constexpr std::size_t kShortestTextRoom = 32;

// Writes the text of a finite x at `first`, which has kShortestTextRoom characters, and returns
// the end of it.
char* ShortestText(double x, char* first);

}  // namespace brelix::commands
