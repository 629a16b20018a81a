// Code page 437 for a terminal with or without Unicode.
#include "hosts/terminal/terminal_glyphs.h"

#include <string_view>

#include "base/textmode/cp437.h"

namespace brelix::platform {
namespace {

// The VT100 line-drawing letter of each box-drawing glyph 0xB3..0xDA, by the lines that leave
// the cell (double lines become single ones: the alternate set has no others).
constexpr std::string_view kLineLetters =
    "xuuukkux"              // 0xB3..0xBA: │┤╡╢╖╕╣║
    "kjjjk"                 // 0xBB..0xBF: ╗╝╜╛┐
    "mvwtqntt"              // 0xC0..0xC7: └┴┬├─┼╞╟
    "mlvwtqnvvwwmmllnnjl";  // 0xC8..0xDA: ╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌

// The nearest ASCII character of the other glyphs: 0x00..0x1F, 0x80..0xB2 and 0xDB..0xFF.
constexpr std::string_view kLow = " ooooooo.oooo**o><|!PS-|^v><L-^v";
constexpr std::string_view kAccents = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>###";
constexpr std::string_view kHigh = "#####aBGpSsutFTOd8fen=+><()/~o..vn2# ";

static_assert(kLineLetters.size() == 0xDA - 0xB3 + 1);
static_assert(kLow.size() == 0x20 && kAccents.size() == 0xB2 - 0x80 + 1);
static_assert(kHigh.size() == 0xFF - 0xDB + 1);

char32_t NearestAscii(std::uint8_t code) {
  if (code < 0x20) return static_cast<unsigned char>(kLow[code]);
  if (code == 0x7F) return '^';
  if (code < 0x7F) return code;
  if (code <= 0xB2) return static_cast<unsigned char>(kAccents[code - 0x80]);
  return static_cast<unsigned char>(kHigh[code - 0xDB]);
}

}  // namespace

TerminalGlyph GlyphForTerminal(std::uint8_t code, bool unicode) {
  if (unicode) return {textmode::Cp437ToUnicode(code), false};
  if (code >= 0xB3 && code <= 0xDA) {
    return {static_cast<unsigned char>(kLineLetters[code - 0xB3]), true};
  }
  return {NearestAscii(code), false};
}

}  // namespace brelix::platform
