// `--unit km|mi|nmi`, read one way by every command that gives distances.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/cli/option_reader.h"
#include "model/calc/earth.h"

namespace brelix::commands {

// A distance unit by its name: km, mi or nmi; empty for another name.
std::optional<calc::DistanceUnit> ReadUnit(std::string_view text);

// The unit's name as the option gives it, and as the names of the output's fields end:
// "km", "mi", "nmi".
std::string_view UnitName(calc::DistanceUnit unit);

// The unit that the option `item` (--unit) names, or empty with the usage error in `error`:
// "--unit furlong: the unit is km, mi or nmi".
std::optional<calc::DistanceUnit> ReadUnitOption(const cli::ArgumentItem& item, std::string& error);

}  // namespace brelix::commands
