// The conditions that end the program through the exit handler's report, by the code that the
// report shows and the process ends with.
#pragma once

#include <cstdint>

namespace brelix::app {

enum class FatalCondition : std::int16_t {
  kOldDos = 1,         // "Needs DOS 4.0 or later  "
  kNoVgaColour = 2,    // "Needs VGA colour monitor"
  kCityFileError = 3,  // "CITYDATA.TXT file error "
  kCrashed = 5,        // a run-time error: " BRELIX.EXE has crashed "
};

constexpr std::int16_t CodeOf(FatalCondition condition) {
  return static_cast<std::int16_t>(condition);
}

}  // namespace brelix::app
