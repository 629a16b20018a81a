// A software 80-bit number written to a stream.
#include "base/real80/soft_real80_stream.h"

#include <cstdio>

namespace brelix {

std::ostream& operator<<(std::ostream& out, SoftReal80 x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%04x:%016llx)", static_cast<double>(x), x.SignExponent(),
                static_cast<unsigned long long>(x.Significand()));
  return out << text;
}

}  // namespace brelix
