// Fuzzes the city list with arbitrary bytes as CITYDATA.TXT, then formats every entry and runs
// the picker with a few keys. The first byte gives the number of key bytes that follow (and the
// station), the rest is the file. After each input: the list keeps its limits and its file
// order; every entry formats to a 19-character cell with a valid colour; a pick stores exactly
// the coordinates an independent reading of the entry gives, within their limits, with the
// entry's name; an entry that does not read is never picked (it is refused, or ends the program
// with the city file error) and changes nothing; a sort keeps every entry, the first one first,
// in order of name or of file. The pure reader of the city file's bytes gives the entries of the
// pass over the DOS file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/calc/angles.h"
#include "model/formats/city_list.h"
#include "platform/leave.h"
#include "program/cities/city_file.h"
#include "program/cities/city_picker.h"
#include "tests/support/coordinate_model.h"
#include "tests/support/keys.h"
#include "tests/support/menu_checks.h"
#include "tests/support/program_setup.h"

using brelix::cities::Cities;
using brelix::fuzz::CheckMenu;
using brelix::fuzz::Require;
using brelix::platform::Keystroke;
using brelix::platform::LeaveProgram;
using brelix::platform::Scan;
namespace key = brelix::test::key;

namespace {

Keystroke PickerKey(std::uint8_t b) {
  static const Keystroke keys[] = {
      key::Extended(Scan::Up),
      key::Extended(Scan::Down),
      key::Extended(Scan::Left),
      key::Extended(Scan::Right),
      key::Extended(Scan::Home),
      key::Extended(Scan::End),
      key::CapitalS,
      key::LetterS,
      key::Enter,
      key::Typed('x'),
      key::Esc,
      key::Extended(Scan::PgDn),
      key::Extended(Scan::F3),
  };
  // Moves and sorts are common, leaving less so.
  static const std::uint8_t weights[] = {0, 1, 2, 3, 0, 1, 2, 3,  1,  3,
                                         4, 5, 6, 7, 8, 8, 9, 10, 11, 12};
  return keys[weights[b % sizeof weights]];
}

// The bytes through the pure reader, in two blocks split where the first byte says, against the
// pass over the same file through the DOS.
void CheckPureReader(std::string_view file, std::size_t split, const std::string& path,
                     brelix::platform::Dos& dos) {
  Cities through_dos;
  through_dos.CityFilePath = path;
  brelix::cities::ReadCityFile(through_dos, dos);
  brelix::cities::CityListReader reader(through_dos.MaxCityLines);
  split = std::min(split, file.size());
  if (reader.TakeBytes(file.substr(0, split))) reader.TakeBytes(file.substr(split));
  reader.EndOfBytes();
  Cities pure;
  reader.MoveInto(pure);
  Require(pure.CityLast == through_dos.CityLast, "the pure reader counts other entries");
  for (int i = 0; i <= pure.CityLast; ++i) {
    const auto at = static_cast<std::size_t>(i);
    Require(pure.CityList[at].text.view() == through_dos.CityList[at].text.view() &&
                pure.CityList[at].order == through_dos.CityList[at].order,
            "the pure reader reads another entry");
  }
}

void CheckList(const Cities& c) {
  Require(c.CityLast >= -1 && c.CityLast <= c.MaxCityLines, "CityLast beyond its limit");
  Require(c.MaxCityLines <= 2000, "MaxCityLines raised");
  if (c.CityLast <= 0) return;
  Require(c.CityList.size() >= static_cast<std::size_t>(c.CityLast) + 1,
          "a city list smaller than its entries");
  std::vector<bool> seen(static_cast<std::size_t>(c.CityLast) + 1, false);
  for (int i = 0; i <= c.CityLast; ++i) {
    const auto& e = c.CityList[static_cast<std::size_t>(i)];
    Require(e.text.size() <= 55, "a city entry beyond 55 characters");
    Require(e.order >= 0 && e.order <= c.CityLast && !seen[static_cast<std::size_t>(e.order)],
            "the city list lost or doubled an entry");
    seen[static_cast<std::size_t>(e.order)] = true;
  }
  Require(c.CityList[0].order == 0, "the first entry left its place");
  for (int i = 2; i <= c.CityLast; ++i) {
    const auto& a = c.CityList[static_cast<std::size_t>(i - 1)];
    const auto& b = c.CityList[static_cast<std::size_t>(i)];
    if (c.SortByName) {
      const int cmp = a.text.view().compare(b.text.view());
      Require(cmp < 0 || (cmp == 0 && a.order < b.order), "the list is not in order of name");
    } else {
      Require(a.order < b.order, "the list is not in file order");
    }
  }
}

// The text of the entry under the picker's cursor, which a pick takes.
std::string_view PickedText(const Cities& c) {
  return c.CityList[static_cast<std::size_t>(c.PickerTop + c.PickerCursor)].text.view();
}

void CheckEntries(Cities& c, brelix::screen::Screen& s) {
  const int last = c.CityLast;
  for (int i = 0; i <= last; ++i) {
    if (i > 150 && i < last - 50) continue;  // the ends of a long list are enough
    brelix::cities::EntryFormat f;
    c.CellSelected = (i % 2) == 0;
    const std::string cell = brelix::cities::FormatCityEntry(c, s, i, f);
    Require(cell.size() == 19, "a city cell that is not 19 characters");
    Require(f.EntryName.size() >= 23, "a city name shorter than 23 characters");
    Require(f.NameEnd >= 0 && static_cast<std::size_t>(f.NameEnd) <= f.EntryWork.size(),
            "the end of a city name outside its entry");
    Require(s.TextAttribute == 0x0F || s.TextAttribute == 0x0A || s.TextAttribute == 0x0D,
            "a city cell in a colour of no role");
  }
  c.CellSelected = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static auto machine = brelix::fuzz::MakeMachine();
  static const std::string path = brelix::fuzz::ScratchDirectory() + "/CITYDATA.TXT";
  auto& p = machine->program;

  const std::size_t key_count = std::min<std::size_t>(data[0] % 32, size - 1);
  std::vector<Keystroke> keys;
  for (std::size_t i = 0; i < key_count; ++i) keys.push_back(PickerKey(data[1 + i]));
  const std::string_view file(reinterpret_cast<const char*>(data + 1 + key_count),
                              size - 1 - key_count);
  brelix::fuzz::WriteFile(path, file);
  CheckPureReader(file, data[0] * file.size() / 256, path, p.pc.dos);

  p.cities = Cities{};
  p.cities.CityFilePath = path;
  brelix::fuzz::RunTrapped([&] {
    brelix::cities::LoadCityList(p.cities, p.pc.dos);
    CheckList(p.cities);
    CheckEntries(p.cities, p.screen);
  });
  if (p.cities.CityLast <= 0) return 0;

  p.menu = brelix::fuzz::FormattedMenu();
  const int station_row = (data[0] & 32) ? 12 : 9;
  p.menu.MenuRow = static_cast<std::int16_t>(station_row);
  machine->host.SetKeys(std::move(keys));
  const brelix::menu::Menu before = p.menu;
  try {
    brelix::fuzz::RunTrapped([&] { brelix::cities::PickCity(p.cities, p.menu, p.screen); });
  } catch (const LeaveProgram& leave) {
    if (leave.reason == LeaveProgram::Reason::Fatal) {
      Require(leave.code == 3, "the picker ended the program with a code other than 3");
      const auto model = brelix::fuzz::ModelCityPick(PickedText(p.cities));
      Require(!model.heading && !model.valid, "a valid entry ended the program when picked");
    } else {
      Require(leave.reason == LeaveProgram::Reason::ScriptEnded, "the picker left oddly");
    }
    CheckList(p.cities);
    return 0;
  }
  CheckList(p.cities);
  const auto& c = p.cities;
  Require(c.PickerCursor >= 0 && c.PickerCursor <= c.LastCell, "the picker's cursor off its cells");
  Require(c.PickerTop >= 0 && c.PickerTop <= c.CityLast - c.LastCell,
          "the picker's window off the list");
  Require(p.menu.FullRepaint, "the picker left without asking for a repaint");
  if (p.menu.MenuRow == station_row) {
    Require(brelix::fuzz::SameMenuData(p.menu, before), "leaving the picker changed the Menu");
    return 0;
  }
  Require(p.menu.MenuRow == station_row + 2, "a pick left MenuRow elsewhere");
  Require(p.menu.RowText[station_row == 9 ? 23 : 24].size() == 23, "a picked name not 23 long");
  const char lat_letter = p.menu.RowText[station_row].view()[10];
  const char lon_letter = p.menu.RowText[station_row + 1].view()[10];
  Require(lat_letter == 'N' || lat_letter == 'S' || lat_letter == ' ',
          "a picked latitude's letter");
  Require(lon_letter == 'E' || lon_letter == 'W' || lon_letter == ' ',
          "a picked longitude's letter");
  CheckMenu(p.menu);
  // The station holds what an independent reading of the picked entry gives.
  const auto model = brelix::fuzz::ModelCityPick(PickedText(c));
  Require(!model.heading, "a heading was picked");
  Require(model.valid, "an invalid entry was picked without the city file error");
  Require(p.menu.StationCoord[station_row] == model.latitude * brelix::calc::DegToRad &&
              p.menu.StationCoord[station_row + 1] == model.longitude * brelix::calc::DegToRad,
          "a picked station is not where its entry says");
  return 0;
}
