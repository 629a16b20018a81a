// CITYDATA.TXT read into the CityList: a count pass, one allocation, and a store pass.
#include "cities/city_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/pc/run_time_error.h"

namespace brelix::cities {
namespace {

inline constexpr std::size_t kReadChars = 58;          // what the reader takes of a line
inline constexpr std::int64_t kEnoughMemory = 100000;  // below this the list is limited
inline constexpr std::int64_t kMemoryKeptFree = 32000;

}  // namespace

void ReadCityFile(Cities& c, platform::Dos& dos, bool count_only) {
  c.CityLast = -1;
  if (c.CityFilePath.empty()) return;
  std::unique_ptr<platform::TextReader> file = dos.OpenRead(c.CityFilePath);
  if (!file) return;  // no file, no list, no message
  std::string line;
  while (!file->AtEnd() && c.CityLast < c.MaxCityLines) {
    if (!file->ReadLine(line, kReadChars)) {
      platform::RaiseRunTimeError(platform::run_time_error::kDiskReadError);
    }
    if (!line.empty() && line[0] == '{') continue;  // a comment
    if (!count_only) {
      // The store pass fills the room the count pass made; a file that grew meanwhile does
      // not go beyond it.
      if (static_cast<std::size_t>(c.CityLast) + 1 >= c.CityList.size()) break;
      CityEntry& entry = c.CityList[static_cast<std::size_t>(c.CityLast) + 1];
      entry.text = line;
      entry.order = static_cast<std::int16_t>(c.CityLast + 1);
    }
    c.CityLast = static_cast<std::int16_t>(c.CityLast + 1);
  }
  if (!file->Close()) platform::RaiseRunTimeError(platform::run_time_error::kDiskReadError);
}

void LoadCityList(Cities& c, platform::Dos& dos) {
  ReadCityFile(c, dos, /*count_only=*/true);
  if (c.CityLast <= 0) return;  // no list: nothing is allocated

  c.MaxCityLines = MaxLinesForMemory(dos.FreeMemory(), c.CityLast, c.MaxCityLines);
  c.CityList.assign(static_cast<std::size_t>(c.CityLast) + 1, CityEntry{});
  ReadCityFile(c, dos, /*count_only=*/false);
}

std::int16_t MaxLinesForMemory(std::uint64_t free_memory, std::int16_t counted,
                               std::int16_t max_lines) {
  // The figure is a 32-bit signed number: more than that is as good as plenty.
  const auto memory = static_cast<std::int64_t>(
      std::min<std::uint64_t>(free_memory, std::numeric_limits<std::int32_t>::max()));
  if (memory - std::int64_t{kCityEntryBytes} * counted >= kEnoughMemory) return max_lines;
  const std::int64_t lines = (memory - kMemoryKeptFree) / kCityEntryBytes;
  return static_cast<std::int16_t>(std::min<std::int64_t>(lines, INT16_MAX));
}

}  // namespace brelix::cities
