// Positions typed on the command line go through the commands' position reader: locators of 2
// to 10 characters, LAT,LON in decimal degrees or in d:mm:ss with the hemisphere letters.
#include "map/station_text.h"

#include <cctype>

#include "commands/position_text.h"

namespace brelix::map {

StationText ReadStationText(std::string_view text) {
  StationText s;
  const commands::PositionReading reading = commands::ReadPosition(text);
  if (!reading.position) {
    s.error = reading.error;
    return s;
  }
  s.ok = true;
  s.where = {static_cast<double>(reading.position->latitude_deg),
             static_cast<double>(reading.position->longitude_deg)};
  if (text.find(',') == std::string_view::npos) {  // a locator: it names itself on the map
    for (const char ch : text) {
      if (ch != ' ') s.locator += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
  }
  return s;
}

}  // namespace brelix::map
