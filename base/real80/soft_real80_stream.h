// A software 80-bit number written to a stream, for test messages and diagnostics: its value to
// 21 significant digits and its bits.
#pragma once

#include <ostream>

#include "base/real80/soft_real80.h"

namespace brelix {

std::ostream& operator<<(std::ostream& out, SoftReal80 x);

}  // namespace brelix
