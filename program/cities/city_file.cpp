// CITYDATA.TXT read into the CityList in one pass, and the memory rule applied to its count.
#include "program/cities/city_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

namespace brelix::cities {
namespace {

inline constexpr std::int64_t kEnoughMemory = 100000;  // below this the list is limited
inline constexpr std::int64_t kMemoryKeptFree = 32000;

}  // namespace

void ReadCityFile(Cities& c, platform::Dos& dos) {
  c.CityLast = -1;
  c.CityList.clear();
  if (c.CityFilePath.empty()) return;
  std::unique_ptr<platform::TextReader> file = dos.OpenRead(c.CityFilePath, kCityFileMaxBytes);
  if (!file) return;  // no file, no list, no message
  CityListReader reader(c.MaxCityLines);
  std::string line;
  while (!file->AtEnd() && !reader.Full()) {
    // A line that cannot be read ends the list: the places read before it stay.
    if (!file->ReadLine(line, kCityLineChars)) break;
    reader.TakeLine(line);
  }
  reader.MoveInto(c);
  file->Close();  // the lines are in; a file only read loses nothing when its close fails
}

void LoadCityList(Cities& c, platform::Dos& dos) {
  ReadCityFile(c, dos);
  if (c.CityLast <= 0) {  // no list: nothing stays allocated
    c.CityList = {};
    return;
  }
  c.MaxCityLines = MaxLinesForMemory(dos.FreeMemory(), c.CityLast, c.MaxCityLines);
  // Memory that cannot be had is a run-time error of the program (heap overflow).
  if (dos.NextAllocationFails()) throw std::bad_alloc();
  // A lowered limit keeps the entries up to it, as reading would have stopped there; the room
  // taken by the count stays, empty beyond the last entry.
  const auto last = static_cast<std::int16_t>(std::max<int>(c.MaxCityLines, -1));
  if (c.CityLast > last) {
    for (std::size_t i = static_cast<std::size_t>(last + 1); i < c.CityList.size(); ++i) {
      c.CityList[i] = CityEntry{};
    }
    c.CityLast = last;
  }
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
