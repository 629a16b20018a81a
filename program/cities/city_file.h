// CITYDATA.TXT, the list of places, read through the DOS into memory within the memory
// available.
#pragma once

#include <cstdint>

#include "model/formats/city_list.h"
#include "platform/dos.h"

namespace brelix::cities {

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
