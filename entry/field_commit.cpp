// The commit of an edited Menu field: the text as the screen shows it is read back, checked by
// the rules of its row, stored and recalculated; a refused text shows the error text with the
// beep, and the row returns to its previous value.
#include "entry/field_commit.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "app/menu_screen.h"
#include "entry/characters.h"
#include "entry/coord_parse.h"
#include "entry/menu_calc.h"
#include "platform/library_floating_point.h"
#include "screen/text_screen.h"

namespace brelix::entry {
namespace {

constexpr std::string_view kErrorText = "   Error    ";  // covers the field, columns 44..55
constexpr int kFieldWidth = 12;

// The error tone: PIT channel 2, low byte then high byte, mode 3 (square wave), binary count;
// 1193182 / 1440 is about 828.6 Hz.
constexpr std::uint16_t kPitControlPort = 0x43;
constexpr std::uint16_t kPitChannel2Port = 0x42;
constexpr std::uint16_t kSpeakerPort = 0x61;
constexpr std::uint8_t kChannel2SquareWave = 0xB6;
constexpr std::uint16_t kToneDivisor = 0x05A0;
constexpr std::uint8_t kSpeakerGateBits = 0x03;
constexpr std::uint16_t kToneOffAfterTicks = 9;  // difference from the start that ends the tone
constexpr std::uint16_t kErrorTextTicks = 16;    // difference from the start that ends the wait

// Decimal numbers: exponents are read up to this size; a number of a higher order of magnitude
// than the last is beyond the 64-bit range (whose largest value is about 1.8E308) and refused
// without being read.
constexpr long kExponentCap = 100000;
constexpr long kLargestOrder = 308;

void DropTrailingNonDigits(EditBufferType& text) {
  while (!text.empty() && !IsDigit(text.back())) text.PopBack();
}

// Rows 17..19: a number strictly inside the row's limits becomes its value, and the path-loss
// rows are computed from it.
bool CommitNumberField(Menu& menu, std::size_t row) {
  const auto number = ReadDecimalNumber(menu.EditBuffer.view());
  if (!number) return false;
  const auto value = static_cast<double>(*number);  // the slot and its limits are 64-bit
  if (value <= FieldMin[row] || value >= FieldMax[row]) return false;
  menu.FieldValue[row] = value;
  entry::FormatRow(menu, static_cast<std::int16_t>(row));
  return true;
}

// Checks and stores the row's text from menu.EditBuffer; false when it is refused.
bool StoreField(Menu& menu) {
  const int row = menu.MenuRow;
  switch (row) {
    case 11:
    case 14:
      return entry::DecodeLocator(menu);
    case 9:
    case 10:
    case 12:
    case 13:
      ParseCoordinates(menu);
      return true;  // a refused coordinate leaves ParseError set
    case 15: {
      DropTrailingNonDigits(menu.EditBuffer);
      const auto distance = ReadDecimalNumber(menu.EditBuffer.view());
      if (!distance) return false;
      menu.WorkValue = *distance;
      return entry::CommitDistance(menu);
    }
    case 16:
      DropTrailingNonDigits(menu.EditBuffer);
      ParseCoordinates(menu);
      if (menu.ParseError) return false;
      return entry::CommitAzimuth(menu);
    case 17:
    case 18:
    case 19:
      DropTrailingNonDigits(menu.EditBuffer);
      return CommitNumberField(menu, static_cast<std::size_t>(row));
    default:
      return false;
  }
}

}  // namespace

std::optional<long double> ReadDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  // The decimal order of the first digit that is not 0, to keep clear of overflow below.
  int order = 0;
  bool significant = false;
  std::size_t mantissa_digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++mantissa_digits) {
    if (significant) {
      ++order;
    } else if (text[i] != '0') {
      significant = true;
    }
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++mantissa_digits) {
      if (!significant) {
        --order;
        significant = text[i] != '0';
      }
    }
  }
  if (mantissa_digits == 0) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t exponent_digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponent_digits) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent_digits == 0) return std::nullopt;
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  if (!significant) return 0.0L;
  // A number beyond the range of the 64-bit slots is not a number here: every use stores or
  // compares it at 64 bits, and each limit lies far inside that range. Every number within it
  // is one, up to the largest 64-bit value.
  if (order + exponent > kLargestOrder) return std::nullopt;
  // The text is a plain decimal number now, which strtold reads with the full stop of the
  // program's C locale; it runs without the program's floating-point traps, since it may
  // still raise an underflow for a tiny number as part of its work.
  const std::string digits(text.substr(start));
  long double value = 0;
  {
    const platform::LibraryFloatingPoint library_call;
    value = std::strtold(digits.c_str(), nullptr);
  }
  if (value > static_cast<long double>(std::numeric_limits<double>::max())) return std::nullopt;
  return value;
}

void ErrorBeep(Menu& menu, screen::Screen& s) {
  auto& timer = s.pc.timer;
  const auto start = static_cast<std::uint16_t>(s.LastTick - 1);
  if (menu.BeepOn) {
    timer.OutPort(kPitControlPort, kChannel2SquareWave);
    timer.OutPort(kPitChannel2Port, static_cast<std::uint8_t>(kToneDivisor & 0xFF));
    timer.OutPort(kPitChannel2Port, static_cast<std::uint8_t>(kToneDivisor >> 8));
    timer.OutPort(kSpeakerPort,
                  static_cast<std::uint8_t>(timer.InPort(kSpeakerPort) | kSpeakerGateBits));
  }
  // Tick differences are 16-bit, like the counter word they come from, so the wait survives the
  // counter's wrap. The wait ends at a difference of 16 or more rather than only while its bit 4
  // is set: the same when the counter moves one tick at a time, and still bounded when a host's
  // clock jumps ahead. The idle step comes between two readings, never after the last one.
  bool first_pass = true;
  while (static_cast<std::uint16_t>(s.LastTick - start) < kErrorTextTicks) {
    if (!first_pass) s.pc.Idle();
    first_pass = false;
    s.LastTick = timer.TickCountLow();
    if (static_cast<std::uint16_t>(s.LastTick - start) >= kToneOffAfterTicks) {
      timer.OutPort(kSpeakerPort,
                    static_cast<std::uint8_t>(timer.InPort(kSpeakerPort) & ~kSpeakerGateBits));
    }
  }
}

void CommitField(Menu& menu, screen::Screen& s) {
  menu.EditBuffer = screen::ReadBack(s, kValueColumn, menu.MenuRow, kFieldWidth);
  const bool stored = StoreField(menu);
  if (stored && !menu.ParseError) {
    // A station's new position no longer belongs to its old name; rows 15 and 16 move B.
    if (menu.MenuRow < 12) {
      menu.RowText[23] = "";
    } else if (menu.MenuRow < 17) {
      menu.RowText[24] = "";
    }
  } else {
    screen::PutText(s, kValueColumn, menu.MenuRow, kErrorText);
    ErrorBeep(menu, s);
  }
  // Either way the row shows its stored value again: the new one, or the one it kept.
  app::RefreshMenu(s, menu);
}

}  // namespace brelix::entry
