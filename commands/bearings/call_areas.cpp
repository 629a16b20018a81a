// The call-area file read line by line; numbers with from_chars, so that a locale never changes
// how they read.
#include "commands/bearings/call_areas.h"

#include <charconv>
#include <set>
#include <utility>

#include "base/posix_io/regular_file.h"

namespace brelix::commands {
namespace {

// The result is a view into the caller's text. Dropping '\r' at the end lets files with CRLF line
// ends read like the others.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<double> Degrees(std::string_view text, double limit) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole field must be a number, so "52.5N" is refused because reading stops before the N.
  // The range test is written as a negation so that a NaN, which from_chars accepts as "nan" and
  // which fails both comparisons, is refused too.
  if (ec != std::errc() || ptr != end || !(value >= -limit && value <= limit)) return std::nullopt;
  return value;
}

}  // namespace

// Stops at the first line that does not read. `areas` in the result is set only at the very end,
// so a caller never gets part of a file.
CallAreaReading ReadCallAreas(std::string_view text) {
  CallAreaReading reading;
  std::vector<CallArea> areas;
  std::set<std::string> seen;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // A last line without '\n' is taken whole by the substr above; emptying the text here then
    // ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before comments and blank lines are skipped, so the number in an error matches the
    // line in an editor.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    for (;;) {
      const std::size_t bar = rest.find('|');
      // The piece after the last '|' counts as a field too, even when empty: a line with six
      // fields and a '|' at its end has seven and is refused.
      fields.push_back(Trimmed(rest.substr(0, bar)));
      if (bar == std::string_view::npos) break;
      rest = rest.substr(bar + 1);
    }
    const auto refuse = [&](const std::string& why) {
      reading.error = "line " + std::to_string(number) + ": " + why;
      return reading;
    };
    // Must come before the fields are used by index below.
    if (fields.size() != 6) return refuse("six fields apart by '|' are needed");
    for (const std::string_view field : fields) {
      if (field.empty()) return refuse("an empty field");
    }
    const std::optional<double> lat = Degrees(fields[2], 90), lon = Degrees(fields[3], 180);
    if (!lat) return refuse("the latitude is a number from -90 to 90");
    if (!lon) return refuse("the longitude is a number from -180 to 180");
    CallArea area{std::string(fields[0]), std::string(fields[1]), *lat,         *lon,
                  std::string(fields[4]), std::string(fields[5]), std::nullopt, std::nullopt};
    // Only the area's prefix is compared, so the same area under two different entities is refused
    // as well.
    if (!seen.insert(area.prefix).second) return refuse("the area " + area.prefix + " again");
    areas.push_back(std::move(area));
  }
  // A file of nothing but comments and blank lines is an error, not an empty list.
  if (areas.empty()) {
    reading.error = "no call area";
    return reading;
  }
  reading.areas = std::move(areas);
  return reading;
}

CallAreaReading LoadCallAreas(const std::string& path) {
  const posix_io::WholeFile file = posix_io::ReadWholeFile(path, kCallAreaFileMaxBytes);
  CallAreaReading reading;
  if (!file.bytes) {
    reading.error = path + ": cannot read the call areas: " + file.error;
    return reading;
  }
  // The view borrows the bytes of `file`, which lives until the return; each CallArea holds its
  // own copies of the strings.
  const std::string_view text(reinterpret_cast<const char*>(file.bytes->data()),
                              file.bytes->size());
  reading = ReadCallAreas(text);
  if (!reading.areas) reading.error = path + ": " + reading.error;
  return reading;
}

void TakePositionsFromCountryFile(const country::CountryFile& file, std::vector<CallArea>& areas) {
  for (CallArea& area : areas) {
    for (const country::Alias& alias : file.aliases) {
      // An alias for one exact call does not stand for an area, even if its text is the same.
      if (alias.exact_call || alias.text != area.prefix) continue;
      if (alias.cq_zone) area.cq_zone = alias.cq_zone;
      if (alias.itu_zone) area.itu_zone = alias.itu_zone;
      const country::AliasChanges changes = file.ChangesOf(alias);
      // Latitude and longitude are replaced together or not at all, so a point never mixes two
      // sources.
      if (changes.latitude_deg && changes.longitude_deg) {
        area.latitude_deg = *changes.latitude_deg;
        area.longitude_deg = *changes.longitude_deg;
      }
      // The first matching alias decides, even when it brings no zone or position; later ones are
      // not looked at.
      break;
    }
  }
}

}  // namespace brelix::commands
