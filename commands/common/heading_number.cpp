// Headings folded into [0, 360) after they are rounded to what is written.
#include "commands/common/heading_number.h"

namespace brelix::commands {

double HeadingNumber_deg(Real80 azimuth_deg) {
  // The whole turns cut off as fmod does: in [0, 540] the quotient's whole part is 0 or 1 and
  // the difference exact.
  Real80 folded = azimuth_deg - 360 * real80::Trunc(azimuth_deg / 360);
  if (folded < 0) folded += 360;
  if (folded >= 360) folded -= 360;
  const double written = static_cast<double>(folded);
  // A value that rounds up to a whole turn, and a negative zero, are written as 0.
  return written >= 360.0 || written == 0.0 ? 0.0 : written;
}

}  // namespace brelix::commands
