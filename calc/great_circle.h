// Great-circle distance and azimuth on a spherical Earth, and the destination point.
#pragma once

#include "entry/menu_rows.h"

namespace brelix::calc {

// Arc cosine from the arc tangent and the square root; |x| < 1, result in [0, pi].
long double ArcCos(long double x);

// Distance and azimuth from station A to B: writes CentralAngle, the azimuth row 16 and the
// path-loss rows, or " *******  " on rows 15..22 for coincident or antipodal stations.
void Recalculate(entry::Menu& menu);

// The commit of a typed distance (row 15; WorkValue holds it in the display unit) and of a
// typed azimuth (row 16; WorkValue in degrees). Each places station B from A; false on failure.
bool CommitDistance(entry::Menu& menu);
bool CommitAzimuth(entry::Menu& menu);

// Places B from A along EnteredAzimuth at CentralAngle; false when B would lie on a pole.
bool DestinationPoint(entry::Menu& menu);

}  // namespace brelix::calc
