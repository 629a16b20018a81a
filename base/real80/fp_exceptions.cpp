// The x87 unit's exceptions, raised for the software type into the C library's environment.
#include <cfenv>

#include "base/real80/soft_real80.h"

namespace brelix::real80_detail {

#ifdef FE_OVERFLOW
void RaiseOverflow() {
  std::feraiseexcept(FE_OVERFLOW | FE_INEXACT);
}
void RaiseInvalid() {
  std::feraiseexcept(FE_INVALID);
}
void RaiseDivideByZero() {
  std::feraiseexcept(FE_DIVBYZERO);
}
#else
// WebAssembly has neither floating-point exception flags nor traps: nothing to raise.
void RaiseOverflow() {}
void RaiseInvalid() {}
void RaiseDivideByZero() {}
#endif

}  // namespace brelix::real80_detail
