// Stations from a command line in the order given, placed once every option is read.
#include "commands/common/command_stations.h"

#include "commands/common/callsign_stations.h"

namespace brelix::commands {

void StationGatherer::EndRun() {
  AppendTypedStations(run_, stations_);
  run_.clear();
}

bool StationGatherer::Take(const cli::ArgumentItem& item) {
  if (item.id == cli::kOperand) {
    run_.push_back(item.value);
    return true;
  }
  EndRun();
  if (city_id_ && item.id == *city_id_) {
    stations_.push_back({std::string(item.value), true, {}, {}, {}});
    return true;
  }
  return false;
}

std::vector<StationArgument> StationGatherer::Stations() {
  EndRun();
  return std::move(stations_);
}

void PlaceStations(std::vector<StationArgument>& stations, const PlaceFinder& find,
                   CountryData& countries) {
  FindPlaces(stations, find);
  ResolveCallsigns(stations, countries);
}

}  // namespace brelix::commands
