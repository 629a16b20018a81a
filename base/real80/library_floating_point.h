// For a call from the program into a library routine that raises floating-point exceptions as
// part of its normal work (strtold signals an out-of-range number by overflowing on purpose):
// the program's traps are off for the duration, and whatever the routine raised is dropped.
#pragma once

#include <cfenv>

namespace brelix::real80 {

class LibraryFloatingPoint {
 public:
  LibraryFloatingPoint() {
    std::fegetenv(&saved_);
#ifndef __EMSCRIPTEN__  // WebAssembly has no floating-point traps
    fedisableexcept(FE_ALL_EXCEPT);
#endif
  }
  ~LibraryFloatingPoint() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&saved_);
  }
  LibraryFloatingPoint(const LibraryFloatingPoint&) = delete;
  LibraryFloatingPoint& operator=(const LibraryFloatingPoint&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace brelix::real80
