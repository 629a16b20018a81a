// The x87 unit's exceptions, raised for the software type into the C library's environment.
#include <cfenv>

#include "real80/soft_real80.h"

namespace brelix::real80_detail {

void RaiseOverflow() {
  std::feraiseexcept(FE_OVERFLOW | FE_INEXACT);
}
void RaiseInvalid() {
  std::feraiseexcept(FE_INVALID);
}
void RaiseDivideByZero() {
  std::feraiseexcept(FE_DIVBYZERO);
}

}  // namespace brelix::real80_detail
