// Paints the Menu: the background and title rows, the box with its labels and frame, and the
// value column drawn from the stored row texts.
#include "program/app/menu_screen.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "model/entry/menu_calc.h"
#include "program/screen/key_reading.h"
#include "program/screen/text_screen.h"

namespace brelix::app {
namespace {

using screen::ClearWindow;
using screen::PutColouredText;
using screen::PutText;

// Colour indices of the Menu: the box inside is 0 (green on the Menu), the screen around it 1.
constexpr std::uint8_t kBoxColour = 0;
constexpr std::uint8_t kScreenColour = 1;
constexpr std::uint8_t kBoxGreen = 0x02;  // palette value of colour 0 while the Menu shows

constexpr std::string_view kTitle = "PATH LOSS CALCULATOR and GREAT CIRCLE CALCULATOR";
constexpr std::string_view kBanner = "BRELIX  great circle and path loss for radio amateurs";
constexpr std::string_view kFunctionKeys = " F1 Help/info  F3 Change unit  F5 Save..F7 Load .CFG ";
// The four code page 437 arrows: left, up, down, right.
constexpr std::string_view kKeyLine =
    "Use keys 0-9 A-X : Tab \x1B\x18\x19\x1A <Enter>  Alt X to end";
constexpr std::string_view kColumnHeading = "deg:mm:ss";
constexpr std::string_view kSideBar = "\xBA";
constexpr std::string_view kBeepShown = "\x0E";  // the musical note
constexpr std::string_view kBeepHidden = " ";

static_assert(kBanner.size() <= 57, "the banner fits between column 11 and the screen's edge");
static_assert(kKeyLine.size() == 49);
static_assert(kFunctionKeys.size() == 53);

std::string Frame(char left, char right) {
  std::string frame(37, '\xCD');
  frame.front() = left;
  frame.back() = right;
  return frame;
}

// The three lowest pixel lines of text row 6 under the box, columns 20..58, become colour 0:
// the box seems to start half a cell higher than its frame.
void PaintPixelBand(screen::Screen& s) {
  constexpr int kFirstLine = 109;
  constexpr int kLastLine = 111;
  constexpr int kFirstByte = 20;
  constexpr int kBytes = 39;
  for (int line = kFirstLine; line <= kLastLine; ++line) {
    for (int b = 0; b < kBytes; ++b) {
      s.pc.video.WriteAllPlanes(
          static_cast<std::size_t>(line * platform::Video::kBytesPerLine + kFirstByte + b), 0);
    }
  }
}

}  // namespace

void PaintMenuScreen(screen::Screen& s) {
  ClearWindow(s, kScreenColour, 0, 0, 79, 29);
  screen::SetPalette(s, 0, kBoxGreen);
  screen::ShowClock(s);
  PutText(s, 13, 5, kFunctionKeys);
  s.TextAttribute = screen::attr::Banner;
  PutColouredText(s, 11, 3, kBanner);
  s.TextAttribute = screen::attr::Title;
  PutColouredText(s, 16, 1, kTitle);
  PutColouredText(s, 15, 29, kKeyLine);
}

void PaintMenuBox(screen::Screen& s, const menu::Menu& menu) {
  if (menu.FullRepaint) ClearWindow(s, kBoxColour, 20, 7, 58, 25);
  for (int row = 24; row >= 8; --row) {
    s.TextAttribute = screen::attr::Text;
    PutColouredText(s, 21, row, kSideBar);
    PutColouredText(s, 57, row, kSideBar);
    if (row >= 23) s.TextAttribute = screen::attr::Emphasis;
    PutColouredText(s, menu::kLabelColumn, row, menu::RowLabel[static_cast<std::size_t>(row)]);
  }
  PutText(s, menu::kValueColumn, 8, kColumnHeading);
  PaintPixelBand(s);
  PutText(s, 21, 7, Frame('\xC9', '\xBB'));
  PutText(s, 21, 25, Frame('\xC8', '\xBC'));
}

void RepaintValues(screen::Screen& s, menu::Menu& menu) {
  for (int row = 9; row <= 24; ++row) {
    const auto& text = menu.RowText[static_cast<std::size_t>(row)];
    PutText(s, row <= 22 ? menu::kValueColumn : menu::kNameColumn, row, text.view());
    if (text.empty()) ClearWindow(s, kBoxColour, menu::kNameColumn, row, menu::kLineEndColumn, row);
    if (row == menu::kDistance) {
      PutText(s, 50, menu::kDistance, menu::UnitLabel[menu::UnitIndex(menu.DistanceUnit)]);
    }
  }
  PutText(s, 55, 8, menu.BeepOn ? kBeepShown : kBeepHidden);
  menu.EditPending = false;
}

void RefreshMenu(screen::Screen& s, menu::Menu& menu) {
  entry::Recalculate(menu);
  RepaintValues(s, menu);
}

}  // namespace brelix::app
