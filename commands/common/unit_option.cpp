// The distance unit of the command line.
#include "commands/common/unit_option.h"

namespace brelix::commands {

// Reads the --unit option and gives a unit's name back. ReadUnitOption first widens the typed text
// to a full name and hands that to ReadUnit, which takes exact lower-case names only.
std::optional<calc::DistanceUnit> ReadUnit(std::string_view text) {
  if (text == "km") return calc::DistanceUnit::kKilometres;
  if (text == "mi") return calc::DistanceUnit::kStatuteMiles;
  if (text == "nmi") return calc::DistanceUnit::kNauticalMiles;
  return std::nullopt;
}

std::string_view UnitName(calc::DistanceUnit unit) {
  switch (unit) {
    case calc::DistanceUnit::kStatuteMiles:
      return "mi";
    case calc::DistanceUnit::kNauticalMiles:
      return "nmi";
    case calc::DistanceUnit::kKilometres:
      break;
  }
  // kKilometres leaves the switch to end here, so a value outside the enumeration reads as km too.
  return "km";
}

std::optional<calc::DistanceUnit> ReadUnitOption(const cli::ArgumentItem& item,
                                                 std::string& error) {
  // A unique beginning names the unit too: "n" for nmi (GNU tools' way with values).
  static constexpr std::string_view kNames[] = {"km", "mi", "nmi"};
  const std::optional<std::string_view> name = cli::ChooseValue(item.value, kNames);
  // ReadUnit has to know each of kNames: a name added to the table alone would be chosen above and
  // still refused here.
  const std::optional<calc::DistanceUnit> unit = name ? ReadUnit(*name) : std::nullopt;
  if (!unit) {
    error = cli::RefusedValueText(
        item.name, item.value, kNames,
        item.name + " " + std::string(item.value) + ": the unit is km, mi or nmi");
  }
  return unit;
}

}  // namespace brelix::commands
