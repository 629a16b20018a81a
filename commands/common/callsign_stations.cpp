// Callsigns read where positions are: after the position reading fails, by the country file.
#include "commands/common/callsign_stations.h"

namespace brelix::commands {

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The ITU's form of a home call: [A-Z]{1,2} or [A-Z][0-9] or [0-9][A-Z], then [0-9][A-Z]{1,4}.
bool HasItuForm(std::string_view call) {
  for (std::size_t prefix = 1; prefix <= 2 && prefix < call.size(); ++prefix) {
    const bool prefix_ok = prefix == 1
                               ? IsLetter(call[0])
                               : (IsLetter(call[0]) && (IsLetter(call[1]) || IsDigit(call[1]))) ||
                                     (IsDigit(call[0]) && IsLetter(call[1]));
    if (!prefix_ok || !IsDigit(call[prefix])) continue;
    const std::string_view suffix = call.substr(prefix + 1);
    if (suffix.empty() || suffix.size() > 4) continue;
    bool letters = true;
    for (char c : suffix) letters = letters && IsLetter(c);
    if (letters) return true;
  }
  return false;
}

bool HasCallCharactersOnly(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (!IsLetter(c) && !IsDigit(c) && c != '/') return false;
  }
  return true;
}

// The call a word names: after "call:" whatever it is, else a word of the ITU's form, or any
// other that the country file has as an exact call ("GB100ZET", "EF6", "9M9/CCL"). The file is
// asked only for a word that could be a call.
std::optional<std::string_view> CallOfWord(std::string_view word, CountryData& countries) {
  if (word.starts_with(kCallPrefix)) return word.substr(kCallPrefix.size());
  if (FormOfCallsign(word) == CallsignForm::kItu) return word;
  if (HasCallCharactersOnly(word) && countries.IsExactCall(word)) return word;
  return std::nullopt;
}

// "call:" or a '/' says that a text was meant as a callsign: its refusal is the callsign's.
bool MeantAsCall(std::string_view text) {
  return text.starts_with(kCallPrefix) || text.find('/') != std::string_view::npos;
}

}  // namespace

CallsignForm FormOfCallsign(std::string_view text) {
  std::string_view home;
  for (;;) {
    const std::size_t slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    if (part.empty()) return CallsignForm::kNone;
    for (char c : part) {
      if (!IsLetter(c) && !IsDigit(c)) return CallsignForm::kNone;
    }
    if (part.size() > home.size()) home = part;
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  if (HasItuForm(home)) return CallsignForm::kItu;
  bool digit = false;
  for (char c : home) digit = digit || IsDigit(c);
  return digit && IsLetter(home.back()) ? CallsignForm::kLoose : CallsignForm::kNone;
}

std::string CallLabel(const CallStation& call) {
  return call.callsign + " (" + call.entity_name + ")";
}

std::string RefusalOf(std::string_view text, const std::string& position_error,
                      const std::string& call_error) {
  return MeantAsCall(text) ? call_error : position_error + "; nor a callsign: " + call_error;
}

void ResolveCallsigns(std::vector<StationArgument>& stations, CountryData& countries) {
  for (StationArgument& s : stations) {
    if (s.is_city || s.reading.position || s.reading.rule_broken) continue;
    const std::optional<std::string_view> call = CallOfWord(s.text, countries);
    if (!call) continue;
    CallStationReading r = countries.Resolve(*call);
    if (!r.station) {
      s.reading.error = RefusalOf(s.text, s.reading.error, r.error);
      continue;
    }
    s.reading.position = r.station->position;
    s.reading.error.clear();
    s.reading.locator.clear();
    s.label = CallLabel(*r.station);
    s.call = std::move(*r.station);
  }
}

std::optional<CallReading> ReadCallsignAt(std::string_view text, std::size_t start,
                                          std::size_t& end, CountryData& countries) {
  std::size_t stop = start;
  while (stop < text.size() && text[stop] != ' ' && text[stop] != '\t') ++stop;
  const std::optional<std::string_view> call =
      CallOfWord(text.substr(start, stop - start), countries);
  if (!call) return std::nullopt;
  end = stop;
  CallStationReading r = countries.Resolve(*call);
  return CallReading{std::move(r.station), std::move(r.error)};
}

}  // namespace brelix::commands
