// CITYDATA.TXT, the list of places, read into memory within the memory available.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/short_text.h"
#include "platform/pc/dos.h"

namespace brelix::cities {

struct CityEntry {
  ShortText<55> text;
  std::int16_t order = 0;
};

inline constexpr int kCityEntryBytes = 58;  // the memory sizing rule counts in these units
// The largest city file read: 2001 entries of a line each, and comments; a larger "file" (a
// device, a mistake) cannot be read, as a missing one.
inline constexpr std::uint64_t kCityFileMaxBytes = 16u << 20;

struct Cities {
  std::string CityFilePath;
  std::vector<CityEntry> CityList;  // room for every entry counted, filled up to CityLast
  std::int16_t CityLast = -1;
  std::int16_t MaxCityLines = 2000;
  // The picker's state, kept for the whole run.
  std::int16_t PickerCursor = 0;
  std::int16_t PickerTop = 0;
  std::int16_t LastCell = 0;
  bool SortByName = false;
  bool CellSelected = false;
};

// One pass over CityFilePath: stores the entries into the CityList and counts them into
// CityLast, up to MaxCityLines. A line that cannot be read ends the pass, with the entries
// before it kept.
void ReadCityFile(Cities& c, platform::Dos& dos);
// The pass over the file, then the memory rule on its count: a lowered MaxCityLines keeps the
// entries up to it, within the memory available.
void LoadCityList(Cities& c, platform::Dos& dos);
// The memory sizing rule: the MaxCityLines that leaves room in `free_memory` bytes once
// `counted` entries are stored, or `max_lines` when there is room enough.
std::int16_t MaxLinesForMemory(std::uint64_t free_memory, std::int16_t counted,
                               std::int16_t max_lines);

}  // namespace brelix::cities
