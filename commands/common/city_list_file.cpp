// The city file's bytes through the city list reader.
#include "commands/common/city_list_file.h"

#include "commands/common/file_blocks.h"

namespace brelix::commands {

std::optional<cities::Cities> ReadCityListFile(const std::string& path, std::string* error) {
  std::string why;
  cities::Cities list;
  list.CityFilePath = path;
  cities::CityListReader reader(list.MaxCityLines);
  const bool read_all = ReadFileBlocks(
      path, cities::kCityFileMaxBytes,
      [&reader](std::string_view bytes) { return reader.TakeBytes(bytes); }, &why);
  if (read_all) reader.EndOfBytes();  // a line cut by a failed read is no entry
  reader.MoveInto(list);
  if (list.CityLast < 0) {
    if (error != nullptr) *error = why.empty() ? "no place in it" : why;
    return std::nullopt;
  }
  return list;
}

}  // namespace brelix::commands
