// What `brelix calc` and `brelix bearings` share of the Sun: the --sun and --date options and
// the sunrise and sunset fields of their JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/sun/sun_times.h"

namespace brelix::commands {

// --sun, and --date YYYY-MM-DD, which implies it.
struct SunRequest {
  bool asked = false;
  std::optional<std::int64_t> date_s;  // the UTC midnight of --date
};

// Reads --date's value into `request`; the usage error when it is not a date.
std::optional<std::string> ReadDateOption(std::string_view value, SunRequest& request);

// The day asked for: --date's, else today's (UTC); none without --sun or --date.
std::optional<std::int64_t> SunDayOf(const SunRequest& request);

// ,"<prefix>sunrise_utc":"07:43","<prefix>sunset_utc":null
void AppendJsonSunTimes(const sun::SunTimes& times, std::string& out, std::string_view prefix = "");

// The options' lines of the help texts.
inline constexpr std::string_view kSunOptionsHelp =
    "  --sun                 sunrise and sunset (UTC) of the day, at each station\n"
    "  --date YYYY-MM-DD     the day of --sun (default today, UTC); implies --sun\n";

}  // namespace brelix::commands
