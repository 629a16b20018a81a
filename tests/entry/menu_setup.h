// Helpers that put a fresh Menu into the states the calculation tests start from.
#pragma once

#include <string_view>

#include "calc/angles.h"
#include "entry/menu_calc.h"
#include "entry/menu_rows.h"

namespace brelix::test {

// Formats one station coordinate row from an angle in degrees (N and W positive), the way a
// typed coordinate or the loader stores it.
inline void SetCoordinate(entry::Menu& menu, int row, long double degrees) {
  menu.MenuRow = static_cast<std::int16_t>(row);
  menu.WorkValue = degrees;
  entry::FormatRow(menu, 0);
}

// The Menu as it stands after a start without a configuration file: the default coordinates
// formatted, then the whole Menu recalculated.
inline entry::Menu LoadedDefaultMenu() {
  entry::Menu menu;
  for (int row : {9, 10, 12, 13}) SetCoordinate(menu, row, menu.StationCoord[row] / calc::DegToRad);
  entry::Recalculate(menu);
  menu.MenuRow = 9;
  return menu;
}

inline long double Dms(int degrees, int minutes, int seconds) {
  return degrees + minutes / 60.0L + seconds / 3600.0L;
}

}  // namespace brelix::test
