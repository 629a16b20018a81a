// One line of the `brelix calc` filter, field by field.
#include "commands/calc/calc_line.h"

#include <array>
#include <tuple>
#include <vector>

#include "commands/calc/calc_options.h"
#include "commands/common/callsign_stations.h"
#include "commands/common/position_text.h"

namespace brelix::commands {
namespace {

// Turns one line of text, or two stations already read from the command line, into a request or a
// refusal. ReadCalcLine moves one index along the line: FROM and TO are read where it stands, and
// what is left is split at blanks into frequency and gains. The first field that fails ends the
// reading with `error` set and no request, so a request is there only when all fields were good.
// The names below are indexed from 0 and serve the messages.
constexpr std::array<std::string_view, 5> kFieldNames = {"FROM", "TO", "FREQ_MHZ", "GAIN_A_DBI",
                                                         "GAIN_B_DBI"};
constexpr std::size_t kLongestShownField = 40;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// "field 2 (TO) "ZZ"": the field as the message names it, cut when it is long.
std::string FieldName(std::size_t index, std::string_view text) {
  std::string shown(text.substr(0, kLongestShownField));
  if (text.size() > kLongestShownField) shown += "...";
  return "field " + std::to_string(index + 1) + " (" + std::string(kFieldNames[index]) + ") \"" +
         shown + "\"";
}

// Stores a good position, or words the refusal; `station` keeps its old value when the reading
// failed.
bool Take(std::size_t index, std::string_view text, const PositionReading& reading,
          Position& station, std::string& error) {
  if (!reading.position) {
    error = FieldName(index, text) + ": " + reading.error;
    return false;
  }
  station = *reading.position;
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The numbers after the stations: frequency and gains.
bool ReadNumbers(const std::vector<std::string_view>& numbers, CalcRequest& request,
                 std::string& error) {
  // The caller stops collecting at a fourth number, so that one stands for however many follow.
  if (numbers.size() > 3) {
    error = "more than five fields (FROM TO FREQ_MHZ GAIN_A_DBI GAIN_B_DBI)";
    return false;
  }
  // A number left out keeps the default that ReadCalcLine put into the request beforehand.
  if (!numbers.empty()) {
    const auto f = ReadFrequency_MHz(numbers[0]);
    if (!f) {
      error = FieldName(2, numbers[0]) + ": not a frequency " + FrequencyLimitsPhrase("below");
      return false;
    }
    request.inputs.frequency_MHz = *f;
  }
  for (std::size_t k = 1; k < numbers.size(); ++k) {
    const auto g = ReadGain_dBi(numbers[k]);
    if (!g) {
      // The numbers follow two stations: numbers[1] has index 3 and is named "field 4
      // (GAIN_A_DBI)".
      error = FieldName(k + 2, numbers[k]) + ": not a gain " +
              LimitsPhrase(MenuGainLimits_dBi(), "above", "below");
      return false;
    }
    (k == 1 ? request.inputs.gain_a_dBi : request.inputs.gain_b_dBi) = *g;
  }
  return true;
}

}  // namespace

LineReading ReadCalcLine(std::string_view line, const PathInputs& defaults,
                         CountryData* countries) {
  // IsBlank does not count a carriage return, so one left here would stick to the last field, and
  // an empty line ending in CR LF would not be passed over.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  LineReading result;
  std::size_t pos = 0;
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  if (pos == line.size() || line[pos] == '#') {
    result.passed_over = true;
    return result;
  }
  CalcRequest request;
  request.inputs = defaults;
  for (std::size_t station = 0; station < 2; ++station) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    // Only TO can be missing here: the test above has already found a character for FROM.
    if (pos == line.size()) {
      result.error = "field 2 (TO): missing position";
      return result;
    }
    std::size_t end = pos;
    PositionReading reading = ReadPositionAt(line, pos, end);
    Position& where = station == 0 ? request.from : request.to;
    // A callsign is tried only after the text failed as a position, so what reads as a locator
    // stays one. A reading with `rule_broken` set keeps its own error.
    if (!reading.position && !reading.rule_broken && countries != nullptr) {
      std::size_t call_end = pos;
      if (std::optional<CallReading> call = ReadCallsignAt(line, pos, call_end, *countries)) {
        // The position is copied out before the callsign is moved into the request.
        if (call->call) {
          where = call->call->position;
          (station == 0 ? request.from_call : request.to_call) = std::move(call->call);
          pos = call_end;
          continue;
        }
        reading.error = RefusalOf(line.substr(pos, call_end - pos), reading.error, call->error);
        end = call_end;
      }
    }
    // When the reading ended where it began, the rest of the line is shown instead, and FieldName
    // cuts it after 40 characters.
    const std::string_view shown = end > pos ? line.substr(pos, end - pos) : line.substr(pos);
    if (!Take(station, Trimmed(shown), reading, where, result.error)) return result;
    pos = end;
  }
  std::vector<std::string_view> numbers;
  while (pos < line.size()) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos == line.size()) break;
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    numbers.push_back(line.substr(start, pos - start));
    // A fourth number is enough for the refusal, so the rest of a long line is not split.
    if (numbers.size() > 3) break;
  }
  if (!ReadNumbers(numbers, request, result.error)) return result;
  result.request = request;
  return result;
}

LineReading ReadCalcPair(const StationArgument& from, const StationArgument& to,
                         const PathInputs& inputs) {
  LineReading result;
  CalcRequest request;
  request.inputs = inputs;
  // Named as the command line gives them: FROM "51.5 181".
  for (const auto& [name, station, where] :
       {std::tuple{"FROM", &from, &request.from}, std::tuple{"TO", &to, &request.to}}) {
    // FROM is looked at first, so when both stations are bad only FROM is named.
    if (!station->reading.position) {
      result.error = std::string(name) + " \"" + station->text + "\": " + station->reading.error;
      return result;
    }
    *where = *station->reading.position;
  }
  request.from_call = from.call;
  request.to_call = to.call;
  result.request = request;
  return result;
}

}  // namespace brelix::commands
