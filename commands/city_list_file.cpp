// The city file's bytes through the city list reader.
#include "commands/city_list_file.h"

#include "commands/file_blocks.h"

namespace brelix::commands {

std::optional<cities::Cities> ReadCityListFile(const std::string& path) {
  cities::Cities list;
  list.CityFilePath = path;
  cities::CityListReader reader(list.MaxCityLines);
  const bool read_all =
      ReadFileBlocks(path, [&reader](std::string_view bytes) { return reader.TakeBytes(bytes); });
  if (read_all) reader.EndOfBytes();  // a line cut by a failed read is no entry
  reader.MoveInto(list);
  if (list.CityLast < 0) return std::nullopt;
  return list;
}

}  // namespace brelix::commands
