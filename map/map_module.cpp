// `brelix map` as a module of its own (brelix-map.so): its table for the process entry.
#include "map/map_module.h"

namespace {

using namespace brelix::map;

MapCommandResult RunBeside(const std::vector<std::string_view>& arguments,
                           const std::string& executable_path) {
  return RunMapCommand(arguments, MapDataFilesBeside(executable_path));
}

constexpr MapModule kMap{kMapModuleInterface, &RunBeside};

}  // namespace

extern "C" const MapModule* brelix_map_module() {
  return &kMap;
}
