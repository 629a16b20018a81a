// ADIF's bands: their names and edges in MHz, in the order of frequency.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace brelix::adif {

struct Band {
  std::string_view name;  // as ADIF spells it, in lower case: "20m", "70cm"
  double lowest_MHz, highest_MHz;
};

// Every band of the format, from 2190m up.
std::span<const Band> Bands();

// The band of a BAND field's text (either case), or none for a name the format does not have.
const Band* BandNamed(std::string_view name);

// The band a frequency in MHz lies in (its edges included), or none.
const Band* BandOfFrequency(double frequency_MHz);

}  // namespace brelix::adif
