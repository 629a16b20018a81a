// Fuzzes the configuration loader with arbitrary bytes as BRELIX.CFG. After each input: the Menu
// holds stations within their limits with well-formed texts, numbers within their limits and a
// valid unit; the Menu then saves as a file of 17 well-formed lines, and loading that file gives
// back the same inputs at the precision shown.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/calc/angles.h"
#include "program/app/menu_screen.h"
#include "program/files/config_file.h"
#include "tests/support/menu_checks.h"
#include "tests/support/program_setup.h"

using brelix::Real80;
using brelix::fuzz::CheckMenu;
using brelix::fuzz::Require;
using brelix::operator""_r80;
namespace real80 = brelix::real80;

namespace {

bool PlainText(std::string_view s) {
  for (char c : s) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

void Load(brelix::app::Program& p) {
  brelix::fuzz::RunTrapped([&] {
    brelix::files::LoadConfig(p.screen, p.menu);
    Require(p.menu.MenuRow == 9, "the load did not leave MenuRow at 9");
    // What the main loop does after a load.
    brelix::app::PaintMenuBox(p.screen, p.menu);
    brelix::app::RefreshMenu(p.screen, p.menu);
  });
  CheckMenu(p.menu);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto machine = brelix::fuzz::MakeMachine();
  static const std::string dir = brelix::fuzz::ScratchDirectory();
  static const std::string path = dir + "/" + brelix::files::kConfigFileName;
  auto& p = machine->program;
  p.pc.dos.SetCurrentDirectory(dir);

  // The screen's labels stay from one input to the next; the load repaints every value.
  static const bool painted = [&] {
    brelix::fuzz::PaintMenu(p);
    return true;
  }();
  (void)painted;
  p.menu = brelix::fuzz::FormattedMenu();
  brelix::fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  Load(p);
  const brelix::menu::Menu first = p.menu;

  bool saved = false;
  brelix::fuzz::RunTrapped([&] {
    saved = brelix::files::SaveToFile(p.screen, p.menu, p.help, brelix::files::FileKind::Menu);
  });
  Require(saved, "the save of a loaded Menu failed");
  const char* fault = brelix::fuzz::SavedMenuFault(brelix::fuzz::ReadFile(path));
  Require(fault == nullptr, fault ? fault : "");

  p.menu = brelix::fuzz::FormattedMenu();
  Load(p);
  // Stations come back to the second of arc they were shown with.
  constexpr Real80 kHalfSecond = 0.5_r80 / 3600 * brelix::calc::DegToRad;
  for (int row : {9, 10, 12, 13}) {
    Require(p.menu.RowText[row].view() == first.RowText[row].view() &&
                real80::Fabs(p.menu.StationCoord[row] - first.StationCoord[row]) <=
                    kHalfSecond * 1.001_r80,
            "a saved station did not load back");
  }
  // With coincident stations the numbers are not shown, so they are not saved either.
  const bool numbers_shown = first.RowText[17].view().find('*') == std::string_view::npos;
  for (int row = 17; row <= 19 && numbers_shown; ++row) {
    Require(
        std::fabs(p.menu.FieldValue[row] - first.FieldValue[row]) <= 1e-3 * first.FieldValue[row],
        "a saved frequency or gain did not load back");
  }
  Require(p.menu.DistanceUnit == first.DistanceUnit, "the saved unit did not load back");
  for (int row : {23, 24}) {
    std::string_view a = p.menu.RowText[row].view(), b = first.RowText[row].view();
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    if (PlainText(b)) Require(a == b, "a saved station name did not load back");
  }
  return 0;
}
