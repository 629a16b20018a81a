// CITYDATA.TXT for `brelix calc --city` and `brelix map --city`: the file read with plain POSIX
// reads into the list the Menu's picker would show, by the city file's own rules
// (model/formats/city_list.h).
#pragma once

#include <optional>
#include <string>

#include "model/formats/city_list.h"

namespace brelix::commands {

// The list of the file at `path`; nothing, with the reason in `error` if given, when the file
// cannot be read (missing, a directory, a FIFO, a device, larger than the city file's bound) or
// holds no entry. A read that fails after the start keeps the entries before it, as the Menu does.
std::optional<cities::Cities> ReadCityListFile(const std::string& path,
                                               std::string* error = nullptr);

}  // namespace brelix::commands
