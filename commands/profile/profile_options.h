// The command line of `brelix profile`.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cli/option_reader.h"
#include "commands/common/station_arguments.h"
#include "model/itm/itm_inputs.h"

namespace brelix::profile {

enum class Form { kText, kTsv, kJson };

struct ProfileOptions {
  std::vector<commands::StationArgument> stations;  // A and B (none with --pfl alone)
  itm::PathInputs itm;
  double power_W = 1.0;
  double gain_a_dBi = 20.0;
  double gain_b_dBi = 20.0;
  double k = 4.0 / 3.0;
  double step_m = 0.0;  // 0: the tiles' own spacing
  std::string dem;      // the tiles' folder given; else $BRELIX_DEM, else the XDG data folder
  bool missing_as_sea = false;
  std::string pfl;  // a profile file in ITM's form, in place of tiles
  std::string cty;
  std::string picture;  // -o FILE: .png, .svg or .pdf
  Form form = Form::kText;
  bool help = false;
  bool version = false;
};

// Reads the options; the reason for a usage error (status 2) when they are wrong.
std::optional<std::string> ParseProfileOptions(std::span<const std::string_view> arguments,
                                               ProfileOptions& o);

std::span<const cli::OptionSpec> ProfileOptionTable();
std::string ProfileUsageText();

// "continental temperate" for the climate.
std::string ClimateText(itm::Climate climate);

}  // namespace brelix::profile
