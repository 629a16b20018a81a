// ITM's profile text: the number of intervals, the spacing in metres, then the heights in
// metres, one more than the intervals, apart by commas or white space (NTIA's profile files).
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brelix::itm {

struct ProfileData {
  double spacing_m = 0.0;
  std::vector<double> heights_m;
};

// The profile of `text`, or what is wrong with it ("the profile says 142 intervals but has 140
// heights", "not a number: \"12x\""). The heights are taken as they stand; the model checks
// their range.
std::variant<ProfileData, std::string> ParseProfileText(std::string_view text);

}  // namespace brelix::itm
