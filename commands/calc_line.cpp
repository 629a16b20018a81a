// One line of the `brelix calc` filter, field by field.
#include "commands/calc_line.h"

#include <array>

#include "commands/calc_options.h"
#include "commands/position_text.h"

namespace brelix::commands {
namespace {

// Splits a line into at most five fields and makes a CalcRequest of them, starting from the
// defaults for the inputs that the line leaves out. Both readers take positions through
// ReadStation, so a pair from the command line and a line of the filter are refused in the same
// words. Reading stops at the first field at fault, and `request` is set only after the last one
// has passed.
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

bool ReadStation(std::size_t index, std::string_view text, Position& station, std::string& error) {
  const PositionReading reading = ReadPosition(text);
  if (!reading.position) {
    error = FieldName(index, text) + ": " + reading.error;
    return false;
  }
  station = *reading.position;
  return true;
}

}  // namespace

LineReading ReadCalcLine(std::string_view line, const PathInputs& defaults) {
  LineReading result;
  // A line from a file with CRLF endings still has its carriage return here; left on, it would
  // become part of the last field.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::array<std::string_view, 5> fields;
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Tested only when a further field has been found, so blanks after the fifth one do no harm.
    if (count == fields.size()) {
      result.error = "more than five fields (FROM TO FREQ_MHZ GAIN_A_DBI GAIN_B_DBI)";
      return result;
    }
    fields[count++] = line.substr(start, i - start);
  }
  // The count is tested first: with no fields, fields[0] is an empty view, and front() on it is
  // undefined.
  if (count == 0 || fields[0].front() == '#') {
    result.passed_over = true;
    return result;
  }
  if (count == 1) {
    result.error = "field 2 (TO): missing position";
    return result;
  }
  CalcRequest request;
  request.inputs = defaults;
  if (!ReadStation(0, fields[0], request.from, result.error)) return result;
  if (!ReadStation(1, fields[1], request.to, result.error)) return result;
  if (count > 2) {
    const auto f = ReadFrequency_MHz(fields[2]);
    if (!f) {
      result.error = FieldName(2, fields[2]) + ": not a frequency above 29.99 and below 100000.1";
      return result;
    }
    request.inputs.frequency_MHz = *f;
  }
  // The gains go by place: in `JO62QM JN58 1296 23` the count is 4, so 23 sets gain A and gain B
  // keeps its default.
  for (std::size_t k = 3; k < count; ++k) {
    const auto g = ReadGain_dBi(fields[k]);
    if (!g) {
      result.error = FieldName(k, fields[k]) + ": not a gain above 5.99 and below 60.001";
      return result;
    }
    (k == 3 ? request.inputs.gain_a_dBi : request.inputs.gain_b_dBi) = *g;
  }
  result.request = request;
  return result;
}

LineReading ReadCalcPair(std::string_view from, std::string_view to, const PathInputs& inputs) {
  LineReading result;
  CalcRequest request;
  request.inputs = inputs;
  if (!ReadStation(0, from, request.from, result.error)) return result;
  if (!ReadStation(1, to, request.to, result.error)) return result;
  result.request = request;
  return result;
}

}  // namespace brelix::commands
