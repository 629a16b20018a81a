// The number of a heading as the commands write it for programs: a whole turn is 0, so every
// heading written lies in [0, 360).
#pragma once

#include "base/real80/real80.h"

namespace brelix::commands {

// A heading of the Menu's arithmetic, [0, 540] (its [0, 360], or that plus a half turn), as the
// double written: folded into [0, 360) and rounded, then folded again, since a heading a hair
// under 360 rounds to 360 itself. The Menu's arithmetic gives 360 for a direction a hair west of
// north.
double HeadingNumber_deg(Real80 azimuth_deg);

}  // namespace brelix::commands
