// Stations from the command line: runs of operands read as positions, --city names looked up.
#include "commands/common/station_arguments.h"

#include <algorithm>

namespace brelix::commands {

void AppendTypedStations(const std::vector<std::string_view>& run,
                         std::vector<StationArgument>& stations) {
  if (run.empty()) return;
  std::string text;
  std::vector<std::size_t> starts;  // where each argument begins in `text`
  for (const std::string_view argument : run) {
    if (!text.empty()) text += ' ';
    starts.push_back(text.size());
    text += argument;
  }
  for (PositionPiece& piece : ReadPositions(text)) {
    if (!piece.all_left) {
      stations.push_back({std::move(piece.text), false, std::move(piece.reading), {}, {}});
      continue;
    }
    // The rest does not read as positions: each argument of it is one station, refused or not,
    // so that the stations still count what was given.
    for (std::size_t i = 0; i < run.size(); ++i) {
      const std::size_t end = starts[i] + run[i].size();
      if (end <= piece.start) continue;
      const std::size_t from = std::max(starts[i], piece.start);
      std::string part = text.substr(from, end - from);
      PositionReading reading = ReadPosition(part);
      stations.push_back({std::move(part), false, std::move(reading), {}, {}});
    }
  }
}

void FindPlaces(std::vector<StationArgument>& stations, const PlaceFinder& find) {
  for (StationArgument& s : stations) {
    if (!s.is_city) continue;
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
