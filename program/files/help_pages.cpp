// The help pages: laid out once from the stored text, shown 27 lines at a time, and written to
// BRELIX.DOC on S.
#include "program/files/help_pages.h"

#include <string>
#include <string_view>

#include "platform/bios_keyboard.h"
#include "program/files/config_file.h"
#include "program/files/help_text.h"
#include "program/screen/key_reading.h"
#include "program/screen/text_screen.h"

namespace brelix::files {
namespace {

using platform::Scan;

inline constexpr std::int16_t kLastHelpTop = 33;  // the top that shows the last line, 59
inline constexpr std::int16_t kPageLines = 26;
inline constexpr int kShownLines = 27;
inline constexpr std::uint8_t kHighlight = screen::attr::Emphasis;

std::string FilledTo77(std::string_view text) {
  std::string line(text.substr(0, kHelpLineChars));
  line.resize(kHelpLineChars, ' ');
  return line;
}

// The title and the four headings.
bool IsHighlighted(int line) {
  return line == 0 || line == 8 || line == 33 || line == 49 || line == 59;
}

void ShowPage(const Help& help, screen::Screen& s) {
  for (int row = 0; row < kShownLines; ++row) {
    const int line = help.HelpTop + row;
    if (IsHighlighted(line)) {
      s.TextAttribute = kHighlight;
      screen::PutColouredText(s, 1, row, help.HelpPages[line].view());
    } else {
      screen::PutText(s, 1, row, help.HelpPages[line].view());
    }
  }
}

// Acts on one key of the viewer; false for a key that leaves it.
bool ActOnKey(Help& help, menu::Menu& menu, screen::Screen& s, std::uint8_t key) {
  if (platform::IsExtendedKey(key)) {
    switch (static_cast<Scan>(s.LastScanCode)) {
      case Scan::Up:
        help.HelpTop -= 1;
        return true;
      case Scan::Down:
        help.HelpTop += 1;
        return true;
      case Scan::PgUp:
        help.HelpTop -= kPageLines;
        return true;
      case Scan::PgDn:
        help.HelpTop += kPageLines;
        return true;
      case Scan::Home:
        help.HelpTop = 0;
        return true;
      case Scan::End:
        help.HelpTop = kLastHelpTop;
        return true;
      default:
        return false;
    }
  }
  switch (key) {
    case ' ':
      // Pages 0, 26, 33 and round again to 0.
      help.HelpTop += kPageLines;
      if (help.HelpTop == kLastHelpTop + kPageLines) help.HelpTop = 0;
      return true;
    case 'S':
    case 's':
      SaveToFile(s, menu, help, FileKind::HelpDocument);
      return true;
    default:
      return false;
  }
}

}  // namespace

void BuildHelpPages(Help& help) {
  const std::string blank(kHelpLineChars, ' ');
  for (HelpLine& line : help.HelpPages) line = blank;
  int shift = 0;
  int heading = 0;
  for (int i = 0; i < kHelpTextLines; ++i) {
    help.HelpPages[i + shift] = FilledTo77(HelpText[i]);
    // A blank line after the title and after the editing keys.
    if (i == 0 || i == 36) shift += 1;
    // A blank line, then the heading of the next section (after the last, the sign-off).
    if (i == 5 || i == 28 || i == 41 || i == 49) {
      shift += 2;
      HelpLine& line = help.HelpPages[i + shift];
      line = FilledTo77(std::string(HelpHeading[heading]) + line.str());
      heading += 1;
    }
  }
}

void ShowHelp(Help& help, menu::Menu& menu, screen::Screen& s) {
  screen::ClearScreen(s);
  screen::ShowClock(s);
  s.TextAttribute = kHighlight;
  screen::PutColouredText(s, 5, 28,
                          "Use Page Up/Down, Home/End, \x18\x19 or Space Bar, other key to exit");
  for (;;) {
    ShowPage(help, s);
    screen::WaitKey(s, 0, screen::kHiddenRow);
    const std::uint8_t key = screen::ReadKey(s);
    screen::ClearWindow(s, 0, 29, 27, 47, 27);  // the save message of the previous key
    if (!ActOnKey(help, menu, s, key)) break;
    if (help.HelpTop > kLastHelpTop) help.HelpTop = kLastHelpTop;
    if (help.HelpTop < 0) help.HelpTop = 0;
  }
  menu.FullRepaint = true;
}

}  // namespace brelix::files
