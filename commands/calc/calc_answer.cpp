// The answer to one pair: the Menu's path, the geodesic on request, written out.
#include "commands/calc/calc_answer.h"

#include "commands/calc/calc_output.h"
#include "commands/calc/geodesic_wgs84.h"
#include "commands/calc/terrain_figures.h"
#include "commands/common/menu_numbers.h"

namespace brelix::commands {

bool AnswerLine(std::size_t line, const LineReading& reading, const CalcOptions& options,
                bool one_pair, std::string& out, std::string& messages) {
  if (!reading.request) {
    messages += kMessagePrefix;
    messages += "line " + std::to_string(line) + ": " + reading.error + "\n";
    AppendRefused(options.form, options.inputs.unit, line, reading.error, out,
                  options.sun_day_s.has_value(), options.terrain.has_value());
    return false;
  }
  const CalcRequest& request = *reading.request;
  // The path made in place: it is most of the result's bytes.
  CalcResult result{.line = line,
                    .inputs = request.inputs,
                    .path = MenuPathBetween(request.from, request.to, request.inputs),
                    .geodesic = std::nullopt,
                    .geodesic_to = std::nullopt,
                    .geodesic_losses = {},
                    .locator_length = options.locator_length,
                    .from_call = request.from_call,
                    .to_call = request.to_call,
                    .sun_day_s = options.sun_day_s,
                    .terrain = std::nullopt};
  if (options.wgs84) {
    result.geodesic = Wgs84Inverse(request.from, request.to);
    if (result.geodesic) {
      result.geodesic_losses = MenuPathLossAt_km(result.geodesic->distance_km, request.inputs);
    }
  }
  bool computed = true;
  if (options.terrain) {
    result.terrain =
        TerrainFiguresOf(*options.terrain, request.from, request.to, request.inputs.frequency_MHz);
    if (result.terrain->tile_fault) {
      // The Menu's answer stands; the line is told as not all computed.
      messages += kMessagePrefix;
      messages += "line " + std::to_string(line) + ": " + result.terrain->not_available + "\n";
      computed = false;
    }
  }
  AppendResult(options.form, one_pair, result, out);
  return computed;
}

}  // namespace brelix::commands
