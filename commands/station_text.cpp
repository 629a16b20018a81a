// Positions first, then callsigns.
#include "commands/station_text.h"

#include "commands/position_text.h"

namespace brelix::commands {

namespace {

// A callsign's form: parts of letters and digits between '/', the longest of them (the home
// call) with a digit and ending in a letter ("DL1ABC", "W1AW/P", "KH6/W1AW"). Texts of other
// forms ("XX99", a mistyped locator) stay refused as positions; "call:" takes any text.
bool LooksLikeCallsign(std::string_view text) {
  std::string_view home;
  for (;;) {
    const std::size_t slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    if (part.empty()) return false;
    for (char c : part) {
      const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      if (!ok) return false;
    }
    if (part.size() > home.size()) home = part;
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  const char last = home.back();
  const bool ends_in_letter = (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z');
  return ends_in_letter && home.find_first_of("0123456789") != std::string_view::npos;
}

StationReading FromCall(std::string_view text, CountryData& countries) {
  CallStationReading call = countries.Resolve(text);
  if (!call.station) return {std::nullopt, call.error};
  Station s;
  s.position = call.station->position;
  s.label = call.station->callsign + " (" + call.station->entity_name + ")";
  s.call = std::move(*call.station);
  return {std::move(s), {}};
}

}  // namespace

StationReading ReadStation(std::string_view text, CountryData& countries) {
  if (text.starts_with(kCallPrefix)) return FromCall(text.substr(kCallPrefix.size()), countries);
  PositionReading position = ReadPosition(text);
  if (position.position) return {Station{*position.position, std::string(text), std::nullopt}, {}};
  if (!LooksLikeCallsign(text)) return {std::nullopt, position.error};
  StationReading call = FromCall(text, countries);
  if (!call.station && countries.File() != nullptr && text.find('/') == std::string_view::npos) {
    // Neither: say both, the position's form first (a text with '/' is no position at all).
    call.error = position.error + "; nor a callsign: " + call.error;
  }
  return call;
}

}  // namespace brelix::commands
