// The decimal-number reader: the text checked by hand, then read correctly rounded to 80 bits.
#include "model/entry/decimal_number.h"

#include <limits>
#include <optional>
#include <string>

#include "base/real80/library_floating_point.h"
#include "base/real80/real80.h"
#include "base/real80/short_decimal.h"
#include "model/menu/characters.h"

namespace brelix::entry {
namespace {

// Decimal numbers: exponents are read up to this size; a number of a higher order of magnitude
// than the last is beyond the 64-bit range (whose largest value is about 1.8E308) and refused
// without being read.
constexpr long kExponentCap = 100000;
constexpr long kLargestOrder = 308;

}  // namespace

std::optional<Real80> ReadDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  // The decimal order of the first digit that is not 0, to keep clear of overflow below.
  int order = 0;
  bool significant = false;
  std::size_t mantissa_digits = 0;
  for (; i < text.size() && menu::IsDigit(text[i]); ++i, ++mantissa_digits) {
    if (significant) {
      ++order;
    } else if (text[i] != '0') {
      significant = true;
    }
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && menu::IsDigit(text[i]); ++i, ++mantissa_digits) {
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
    for (; i < text.size() && menu::IsDigit(text[i]); ++i, ++exponent_digits) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent_digits == 0) return std::nullopt;
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  if (!significant) return 0.0_r80;
  // A number beyond the range of the 64-bit slots is not a number here: every use stores or
  // compares it at 64 bits, and each limit lies far inside that range. Every number within it
  // is one, up to the largest 64-bit value.
  if (order + exponent > kLargestOrder) return std::nullopt;
  // The text is a plain decimal number now, read correctly rounded to 80 bits (by strtold with
  // the full stop of the program's C locale where long double is 80-bit); it runs without the
  // program's floating-point traps, since it may still raise an underflow for a tiny number as
  // part of its work.
  // A short number is read exactly by one operation, which raises no fault.
  std::optional<Real80> value = real80::ShortDecimal(text.substr(start));
  if (!value) {
    const std::string digits(text.substr(start));
    const real80::LibraryFloatingPoint library_call;
    value = real80::FromDecimal(digits.c_str());
  }
  if (*value > static_cast<Real80>(std::numeric_limits<double>::max())) return std::nullopt;
  return value;
}

}  // namespace brelix::entry
