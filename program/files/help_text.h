// The stored text of the help pages: the 50 lines and the four section headings.
#pragma once

#include <array>
#include <string_view>

namespace brelix::files {

inline constexpr int kHelpTextLines = 50;
inline constexpr int kHelpLineChars = 77;
inline constexpr int kHelpHeadingChars = 17;

// Line 0 is the title; lines 1..49 the prose of the four sections. Shorter lines stand for
// lines filled with blanks to 77 characters.
extern const std::array<std::string_view, kHelpTextLines> HelpText;
// Description, Data input-F keys, Distribution etc, and the dated sign-off: 17 characters each.
extern const std::array<std::string_view, 4> HelpHeading;

}  // namespace brelix::files
