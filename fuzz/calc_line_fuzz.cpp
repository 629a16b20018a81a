// Fuzzes the line reader of `brelix calc` with one line of any bytes, and writes the answer in
// every output form. After each input: the reader refuses with a reason or gives stations inside
// the globe and inputs inside the Menu's limits (or a frequency below the Menu's, down to 1.8
// MHz, without losses); the Menu's arithmetic raises no floating-point fault; every answer is one
// line, the JSON one an object, and each Menu text twelve cells (but those left empty below the
// Menu's frequencies).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/calc/calc_line.h"
#include "commands/calc/calc_output.h"
#include "commands/common/menu_numbers.h"
#include "tests/support/menu_checks.h"

using brelix::fuzz::Require;
using namespace brelix::commands;

namespace {

void RequireOneLine(const std::string& answer, const char* what) {
  Require(!answer.empty() && answer.back() == '\n', what);
  Require(answer.find('\n') == answer.size() - 1, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos) return 0;  // the filter splits lines before this
  const LineReading reading = ReadCalcLine(line, PathInputs{});
  if (reading.passed_over) {
    Require(!reading.request && reading.error.empty(), "a passed-over line has an answer");
    return 0;
  }
  if (!reading.request) {
    Require(!reading.error.empty(), "a refused line without a reason");
    for (OutputForm form : {OutputForm::kPeople, OutputForm::kTsv, OutputForm::kJson}) {
      std::string answer;
      AppendRefused(form, DistanceUnit::kKilometres, 7, reading.error, answer);
      RequireOneLine(answer, "a refusal is not one line");
    }
    return 0;
  }
  const CalcRequest& request = *reading.request;
  for (const Position& p : {request.from, request.to}) {
    Require(p.latitude_deg >= -90 && p.latitude_deg <= 90, "a latitude off the globe");
    Require(p.longitude_deg >= -180 && p.longitude_deg <= 180, "a longitude off the globe");
  }
  const bool below_menu = BelowMenuFrequencies(request.inputs.frequency_MHz);
  Require(MenuAcceptsFrequency(request.inputs.frequency_MHz) || below_menu,
          "a frequency past the limits");
  Require(MenuAcceptsGain(request.inputs.gain_a_dBi) && MenuAcceptsGain(request.inputs.gain_b_dBi),
          "a gain past the limits");

  CalcResult result;
  result.line = 7;
  result.inputs = request.inputs;
  result.locator_length = 6 + 2 * (size % 3);  // 6, 8 or 10 characters, by the input's length
  brelix::fuzz::RunTrapped(
      [&] { result.path = MenuPathBetween(request.from, request.to, request.inputs); });
  for (std::size_t i = 0; i < result.path.cells.size(); ++i) {
    // Below the Menu's frequencies the frequency's and the losses' texts are empty.
    const bool left_out = below_menu && (i == 8 || i >= 11);
    Require(result.path.cells[i].size() == (left_out ? 0u : 12u),
            "a Menu text is not twelve cells");
  }
  if (below_menu) {
    Require(!result.path.losses.line_of_sight_dB && !result.path.losses.received_dBm,
            "a loss below the Menu's frequencies");
  }
  for (OutputForm form : {OutputForm::kPeople, OutputForm::kTsv, OutputForm::kJson}) {
    std::string answer;
    AppendResult(form, false, result, answer);
    RequireOneLine(answer, "an answer is not one line");
    if (form == OutputForm::kJson) {
      Require(answer.starts_with("{\"line\":7,") && answer.ends_with("}}\n"),
              "the JSON answer is not one object");
    }
  }
  return 0;
}
