// `brelix map` as a module of its own (brelix-map.so): its table for the process entry.
#include "commands/map/map_module.h"

namespace {

using namespace brelix::map;

MapCommandResult RunWithDataIn(const std::vector<std::string_view>& arguments,
                               const std::string& data_folder) {
  return RunMapCommand(arguments, MapDataFilesIn(data_folder));
}

constexpr MapModule kMap{kMapModuleInterface, &RunWithDataIn, &WriteProfilePicture};

}  // namespace

extern "C" const MapModule* brelix_map_module() {
  return &kMap;
}
