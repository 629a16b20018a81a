// The path-loss model: line of sight and troposcatter loss and the signal received for 1 W sent,
// and the texts of the distance row and rows 17..22.
#pragma once

#include "entry/menu_rows.h"

namespace brelix::calc {

void PathLoss(entry::Menu& menu);

}  // namespace brelix::calc
