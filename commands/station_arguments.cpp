// Stations from the command line: runs of operands read as positions, --city names looked up.
#include "commands/station_arguments.h"

namespace brelix::commands {

// Builds the station list in two steps: operands are joined with spaces, so that a position spread
// over several arguments is read whole, and entries marked as cities are looked up afterwards.
// Failures stay in each station's reading for the caller to check.
void AppendTypedStations(const std::vector<std::string_view>& run,
                         std::vector<StationArgument>& stations) {
  if (run.empty()) return;
  std::string text;
  for (const std::string_view argument : run) {
    if (!text.empty()) text += ' ';
    text += argument;
  }
  for (PositionPiece& piece : ReadPositions(text)) {
    stations.push_back({std::move(piece.text), false, std::move(piece.reading), {}});
  }
}

void FindPlaces(std::vector<StationArgument>& stations, const PlaceFinder& find) {
  for (StationArgument& s : stations) {
    if (!s.is_city) continue;
    // Cleared first, so a failed lookup leaves no earlier position beside its error.
    s.reading = {};
    if (!find) {
      s.reading.error = "no city list to look '" + s.text + "' up in";
      continue;
    }
    std::string error;
    if (const std::optional<NamedPlace> place = find(s.text, error)) {
      s.reading.position = place->where;
      s.label = place->name;
    } else {
      s.reading.error = error;
    }
  }
}

}  // namespace brelix::commands
