// The value column of a row: the first twelve characters of its text, then the unit label.
#include "entry/value_cells.h"

namespace brelix::entry {

std::string ValueCells(const menu::Menu& menu, int row) {
  return ValueCells(menu.RowText[static_cast<std::size_t>(row)].view(), row, menu.DistanceUnit);
}

std::string ValueCells(std::string_view text, int row, std::int16_t distance_unit) {
  constexpr std::size_t kUnitLabelCell = 6;  // column 50
  std::string cells(text.substr(0, kValueCells));
  cells.resize(kValueCells, ' ');
  if (row == menu::kDistance) {
    cells.replace(kUnitLabelCell, kValueCells - kUnitLabelCell,
                  menu::UnitLabel[menu::UnitIndex(distance_unit)]);
  }
  return cells;
}

}  // namespace brelix::entry
