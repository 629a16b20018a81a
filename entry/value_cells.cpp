// The value column of a row: the first twelve characters of its text, then the unit label.
#include "entry/value_cells.h"

#include <algorithm>

namespace brelix::entry {

calc::Text ValueCells(const menu::Menu& menu, int row) {
  return ValueCells(menu.RowText[static_cast<std::size_t>(row)].view(), row, menu.DistanceUnit);
}

calc::Text ValueCells(std::string_view text, int row, std::int16_t distance_unit) {
  constexpr std::size_t kUnitLabelCell = 6;  // column 50
  return calc::Text::Written(kValueCells, [&](char* cells) {
    const std::size_t kept = text.copy(cells, kValueCells);
    std::fill(cells + kept, cells + kValueCells, ' ');
    if (row == menu::kDistance) {
      const std::string_view label = menu::UnitLabel[menu::UnitIndex(distance_unit)];
      label.copy(cells + kUnitLabelCell, kValueCells - kUnitLabelCell);
    }
  });
}

}  // namespace brelix::entry
