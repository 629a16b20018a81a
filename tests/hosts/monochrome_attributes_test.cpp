// The attributes a terminal without colours shows the program's colours with: the Menu's green
// box in reverse video, its blue screen plain, bright text bold, the warm colours of emphasis
// underlined, and blanks never underlined.
#include "hosts/terminal/monochrome_attributes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace brelix::platform {
namespace {

// Passes pairs of colours to AttributesWithoutColour and checks the bold, underline and reverse it
// chooses for a terminal without colours. The colours are written as EGA values and go through
// textmode::EgaToRgb first, since the function judges RGB. Each row adds whether the cell holds a
// glyph, because a blank takes only the reverse of its background.
constexpr std::uint8_t kBlack = 0x00, kBlue = 0x11, kGreen = 0x02, kWhite = 0x3F, kGrey = 0x07,
                       kDarkGrey = 0x38, kOrange = 0x26, kLightGreen = 0x3A, kLightRed = 0x3C,
                       kBrown = 0x14, kCyan = 0x03, kMagenta = 0x05, kYellow = 0x3E, kRed = 0x04;

struct Case {
  const char* what;
  std::uint8_t foreground, background;
  // False for a blank cell, which must lose bold and underline but keep reverse, or the box would
  // have holes between its words.
  bool glyph;
  MonochromeAttributes expected;  // bold, underline, reverse
};

// The rows vary one thing at a time. White is bold on green, blue and red, but only green reverses
// it; orange is underlined on both blue and green. Brown and magenta are underlined without being
// bold, light green is bold without a line.
TEST(MonochromeAttributes, FromTheLightnessAndHueOfBothColours) {
  const Case cases[] = {
      {"a label in the Menu's box", kWhite, kGreen, true, {true, false, true}},
      {"the box's blank", kWhite, kGreen, false, {false, false, true}},
      {"the current row's label", kOrange, kBlue, true, {true, true, false}},
      {"a station name's label in the box", kOrange, kGreen, true, {true, true, true}},
      {"the title on the blue screen", kWhite, kBlue, true, {true, false, false}},
      {"a blank of the blue screen", kWhite, kBlue, false, {false, false, false}},
      {"a heading of the city list", kLightGreen, kBlue, true, {true, false, false}},
      {"a blank in orange", kOrange, kBlue, false, {false, false, false}},
      {"grey text on black", kGrey, kBlack, true, {false, false, false}},
      {"dark grey text on black", kDarkGrey, kBlack, true, {false, false, false}},
      {"black text on grey", kBlack, kGrey, true, {false, false, true}},
      {"black text on cyan", kBlack, kCyan, true, {false, false, true}},
      {"white text on red", kWhite, kRed, true, {true, false, false}},
      {"light red text", kLightRed, kBlack, true, {true, true, false}},
      {"yellow text", kYellow, kBlue, true, {true, true, false}},
      {"brown text", kBrown, kBlack, true, {false, true, false}},
      {"magenta text", kMagenta, kBlack, true, {false, true, false}},
      {"cyan text", kCyan, kBlack, true, {false, false, false}},
  };
  for (const Case& c : cases) {
    const MonochromeAttributes got = AttributesWithoutColour(
        textmode::EgaToRgb(c.foreground), textmode::EgaToRgb(c.background), c.glyph);
    // Each attribute has its own check, so a failure tells which of the three is wrong.
    EXPECT_EQ(got.bold, c.expected.bold) << c.what;
    EXPECT_EQ(got.underline, c.expected.underline) << c.what;
    EXPECT_EQ(got.reverse, c.expected.reverse) << c.what;
  }
}

}  // namespace
}  // namespace brelix::platform
