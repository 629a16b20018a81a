// The distance unit of the command line.
#include "commands/common/unit_option.h"

namespace brelix::commands {

std::optional<calc::DistanceUnit> ReadUnit(std::string_view text) {
  if (text == "km") return calc::DistanceUnit::kKilometres;
  if (text == "mi") return calc::DistanceUnit::kStatuteMiles;
  if (text == "nmi") return calc::DistanceUnit::kNauticalMiles;
  return std::nullopt;
}

std::optional<calc::DistanceUnit> ReadUnitOption(const cli::ArgumentItem& item,
                                                 std::string& error) {
  const std::optional<calc::DistanceUnit> unit = ReadUnit(item.value);
  if (!unit) error = item.name + " " + std::string(item.value) + ": the unit is km, mi or nmi";
  return unit;
}

}  // namespace brelix::commands
