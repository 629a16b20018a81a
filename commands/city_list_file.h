// CITYDATA.TXT for `brelix calc --city` and `brelix map --city`: the file read with plain POSIX
// reads into the list the Menu's picker would show, by the city file's own rules
// (cities/city_list.h).
#pragma once

#include <optional>
#include <string>

#include "cities/city_list.h"

namespace brelix::commands {

// The list of the file at `path`; nothing when the file cannot be opened or holds no entry. A
// read that fails after the start keeps the entries before it, as the Menu does.
std::optional<cities::Cities> ReadCityListFile(const std::string& path);

}  // namespace brelix::commands
