// A place of CITYDATA.TXT found by its name, with its position read as the city picker reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/common/station_arguments.h"
#include "model/formats/city_list.h"

namespace brelix::commands {

struct CityPlace {
  std::string name;  // as the file spells it, in UTF-8: "Sydney, Australia"
  Position where;    // at the 80 bits the Menu holds it
};

// The first entry of the list whose name is `name` (UTF-8), ignoring the case of A to Z, either
// whole ("Sydney, Australia") or up to its comma ("Sydney"); nothing when there is none, or when
// its coordinates do not read as d:mm:ss with N or S and E or W.
std::optional<CityPlace> FindCity(const cities::Cities& list, std::string_view name);

// What `brelix calc` and `brelix map` look --city names up with: the city file at `city_path`,
// read once at the first name, with the messages of a file that cannot be read and of a name
// that is not in it.
PlaceFinder CityFinder(const std::string& city_path);

}  // namespace brelix::commands
