// Helpers that put a fresh Menu into the states the calculation tests start from.
#pragma once

#include <string_view>

#include "model/calc/angles.h"
#include "model/entry/menu_calc.h"
#include "model/menu/menu_state.h"

namespace brelix::test {

// Formats one station coordinate row from an angle in degrees (N and W positive), the way a
// typed coordinate or the loader stores it.
inline void SetCoordinate(menu::Menu& menu, int row, Real80 degrees) {
  menu.MenuRow = static_cast<std::int16_t>(row);
  menu.WorkValue = degrees;
  entry::FormatRow(menu, entry::FormatTarget::CursorRow());
}

// The Menu as it stands after a start without a configuration file: the default coordinates
// formatted, then the whole Menu recalculated.
inline menu::Menu LoadedDefaultMenu() {
  menu::Menu menu;
  for (int row : {9, 10, 12, 13}) SetCoordinate(menu, row, menu.StationCoord[row] / calc::DegToRad);
  entry::Recalculate(menu);
  menu.MenuRow = 9;
  return menu;
}

inline Real80 Dms(int degrees, int minutes, int seconds) {
  return degrees + minutes / 60.0_r80 + seconds / 3600.0_r80;
}

}  // namespace brelix::test
