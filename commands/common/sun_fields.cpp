// The Sun's options and fields of the commands.
#include "commands/common/sun_fields.h"

#include <ctime>

namespace brelix::commands {

std::optional<std::string> ReadDateOption(std::string_view value, SunRequest& request) {
  // A refused value empties date_s, even one read before, and leaves asked as it was.
  request.date_s = sun::ReadUtcDate(value);
  if (!request.date_s) {
    return "--date " + std::string(value) + ": a day as YYYY-MM-DD, from 1900 to 2100";
  }
  request.asked = true;
  return std::nullopt;
}

std::optional<std::int64_t> SunDayOf(const SunRequest& request) {
  if (!request.asked) return std::nullopt;
  if (request.date_s) return request.date_s;
  // The clock is read at each call, so calls on either side of UTC midnight give different days.
  return sun::UtcDayStart(static_cast<std::int64_t>(std::time(nullptr)));
}

void AppendJsonSunTimes(const sun::SunTimes& times, std::string& out, std::string_view prefix) {
  const std::pair<std::string_view, const std::optional<std::int64_t>*> fields[] = {
      {"sunrise_utc", &times.rise_s}, {"sunset_utc", &times.set_s}};
  for (const auto& [name, time] : fields) {
    // The comma comes first, so the object in `out` must already hold a field.
    out += ",\"";
    out += prefix;
    out += name;
    out += "\":";
    // One star reaches the optional; the bare pointer is never null and would hide a missing time.
    if (!*time) {
      out += "null";
      continue;
    }
    out += '"';
    out += sun::UtcClockText(*time);
    out += '"';
  }
}

}  // namespace brelix::commands
