// The moment of `brelix map --time`: an ISO 8601 UTC time read and written, as seconds since
// 1970-01-01 00:00 UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelix::map {

// Reads an ISO 8601 time, YYYY-MM-DDTHH:MM[:SS] followed by Z, an offset from UTC (+01:00,
// -0500, +05) or nothing, which is UTC too and clears `zone_given` (T and Z in either case, or
// a space for the T), for the years 1900 to 2100; nothing for another text or a day the
// calendar lacks.
std::optional<std::int64_t> ReadUtcTime(std::string_view text, bool* zone_given = nullptr);

// "2026-12-22 06:00 UTC" (seconds left out, as the map's title shows a moment).
std::string UtcTimeText(std::int64_t unix_time_s);

}  // namespace brelix::map
