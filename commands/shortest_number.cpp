// The shortest text of a double: Dragonbox's digits and decimal exponent, placed as to_chars
// places them.
#include "commands/shortest_number.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#ifdef BRELIX_HAVE_DRAGONBOX
#include <dragonbox/dragonbox.h>
#endif

namespace brelix::commands {
namespace {

#ifdef BRELIX_HAVE_DRAGONBOX
int DigitCount(std::uint64_t n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

// The digits of n, `count` of them, ending at `last`.
void WriteDigits(std::uint64_t n, int count, char* first) {
  for (char* p = first + count; p != first; n /= 10) *--p = static_cast<char>('0' + n % 10);
}

// x = digits * 10^exponent, with `count` digits and none of them trailing zeros: printf's %e form
// (d.ddde+XX) or its %f form, whichever is shorter, as to_chars chooses; null where the %f form
// would end in zeros, which to_chars fills with the exact digits of the whole number instead
// (72476524414585151488, not 72476524414585150000).
char* Laid(std::uint64_t digits, int exponent, bool negative, char* out) {
  const int count = DigitCount(digits);
  const int scientific_exponent = exponent + count - 1;
  const int magnitude = scientific_exponent < 0 ? -scientific_exponent : scientific_exponent;
  const int exponent_digits = magnitude >= 100 ? 3 : 2;
  const int scientific_length = count + (count > 1 ? 1 : 0) + 2 + exponent_digits;
  const int fixed_length = exponent >= 0          ? count + exponent
                           : count + exponent > 0 ? count + 1
                                                  : 2 - exponent;
  if (fixed_length <= scientific_length && exponent > 0) {
    return nullptr;  // a whole number with zeros after its digits: to_chars writes it exactly
  }
  if (negative) *out++ = '-';
  if (fixed_length <= scientific_length) {
    if (exponent == 0) {
      WriteDigits(digits, count, out);
      return out + count;
    }
    const int before_point = count + exponent;
    if (before_point > 0) {
      WriteDigits(digits, count, out + 1);
      std::memmove(out, out + 1, static_cast<std::size_t>(before_point));
      out[before_point] = '.';
      return out + fixed_length;
    }
    out[0] = '0';
    out[1] = '.';
    std::memset(out + 2, '0', static_cast<std::size_t>(-before_point));
    WriteDigits(digits, count, out + 2 - before_point);
    return out + fixed_length;
  }
  WriteDigits(digits, count, out + 1);
  out[0] = out[1];
  if (count > 1) {
    out[1] = '.';
    out += count + 1;
  } else {
    out += 1;
  }
  *out++ = 'e';
  *out++ = scientific_exponent < 0 ? '-' : '+';
  WriteDigits(static_cast<std::uint64_t>(magnitude), exponent_digits, out);
  return out + exponent_digits;
}
#endif

}  // namespace

char* ShortestText(double x, char* first) {
#ifdef BRELIX_HAVE_DRAGONBOX
  if (x != 0 && x - x == 0) {  // finite and not zero, which Dragonbox leaves to its caller
    const auto decimal = jkj::dragonbox::to_decimal(x);
    if (char* end = Laid(decimal.significand, decimal.exponent, decimal.is_negative, first)) {
      return end;
    }
  }
#endif
  return std::to_chars(first, first + kShortestTextRoom, x).ptr;
}

}  // namespace brelix::commands
