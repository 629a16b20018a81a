// Cost of the Menu's arithmetic: one full recalculation (distance, azimuth, path loss and every
// text) and the parse of a typed coordinate with the formatting of its row and locator.
#include <benchmark/benchmark.h>

#include "model/calc/angles.h"
#include "model/entry/coord_parse.h"
#include "model/entry/menu_calc.h"
#include "model/menu/menu_state.h"

namespace brelix {
namespace {

menu::Menu DefaultMenu() {
  menu::Menu menu;
  for (int row : {9, 10, 12, 13}) {
    menu.MenuRow = static_cast<std::int16_t>(row);
    menu.WorkValue = menu.StationCoord[row] / calc::DegToRad;
    entry::FormatRow(menu, entry::FormatTarget::CursorRow());
  }
  menu.MenuRow = 9;
  return menu;
}

void BM_FullRecalculation(benchmark::State& state) {
  menu::Menu menu = DefaultMenu();
  for (auto _ : state) {
    entry::Recalculate(menu);
    benchmark::DoNotOptimize(menu.RowText);
  }
}
BENCHMARK(BM_FullRecalculation);

void BM_ParseAndFormatCoordinate(benchmark::State& state) {
  menu::Menu menu = DefaultMenu();
  for (auto _ : state) {
    menu.MenuRow = 10;
    menu.EditBuffer = "151 12 30 E ";
    entry::ParseCoordinates(
        menu);  // ends in FormatRow of the cursor's row: the row, its coordinate, the locator
    benchmark::DoNotOptimize(menu.RowText);
  }
}
BENCHMARK(BM_ParseAndFormatCoordinate);

void BM_FormatRowOnly(benchmark::State& state) {
  menu::Menu menu = DefaultMenu();
  for (auto _ : state) {
    menu.MenuRow = 9;
    menu.WorkValue = -33.872222_r80;
    entry::FormatRow(menu, entry::FormatTarget::CursorRow());
    benchmark::DoNotOptimize(menu.RowText);
  }
}
BENCHMARK(BM_FormatRowOnly);

}  // namespace
}  // namespace brelix
