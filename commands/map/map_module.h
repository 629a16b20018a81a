// What the map's module (brelix-map.so), the only part of BRELIX that links cairo, gives the
// process entry: one C entry point that returns its table. The executable loads it only for
// `brelix map` and a printed table, so that no other run loads cairo and what it brings in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/common/printed_table.h"
#include "commands/map/map_command.h"
#include "commands/map/profile_picture.h"

namespace brelix::map {

// Changed whenever what crosses between the executable and the module changes.
inline constexpr int kMapModuleInterface = 3;

struct MapModule {
  int interface = kMapModuleInterface;
  // RunMapCommand with the data files in the program's data folder, `data_folder`.
  MapCommandResult (*run)(const std::vector<std::string_view>& arguments,
                          const std::string& data_folder) = nullptr;
  // `brelix profile -o`: WriteProfilePicture.
  bool (*write_profile)(const std::string& path, const ProfileDrawing& drawing,
                        std::string& error) = nullptr;
  // A command's table as a PDF (`brelix bearings -o FILE.pdf`) on the paper named ("a4",
  // "a3", "letter"); false with `error` when it cannot be written.
  bool (*print_table)(const commands::PrintedTable& table, const std::string& path,
                      const std::string& paper, std::string& error) = nullptr;
};

}  // namespace brelix::map

// The one symbol the module exports.
extern "C" const brelix::map::MapModule* brelix_map_module();
