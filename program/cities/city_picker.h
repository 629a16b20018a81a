// The full-screen list of places that picks a station's position and name.
#pragma once

#include <string>

#include "model/menu/menu_state.h"
#include "program/cities/city_file.h"
#include "program/screen/screen.h"

namespace brelix::cities {

// What FormatCityEntry leaves for the pick.
struct EntryFormat {
  std::string EntryWork;
  int NameEnd = 0;
  std::string EntryName;
};

void PickCity(Cities& c, menu::Menu& menu, screen::Screen& s);
std::string FormatCityEntry(Cities& c, screen::Screen& s, int index, EntryFormat& out);
void DrawCell(Cities& c, screen::Screen& s, int cell);
void SortCityList(Cities& c);

}  // namespace brelix::cities
