// The shortest text of a double: Dragonbox's digits and decimal exponent, placed as to_chars
// places them.
#include "commands/common/shortest_number.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#ifdef BRELIX_HAVE_DRAGONBOX
#include <dragonbox/dragonbox.h>
#endif

namespace brelix::commands {
namespace {

#ifdef BRELIX_HAVE_DRAGONBOX
// The decimal digits of n (n > 0): the bit length's estimate of the power of ten, corrected.
int DigitCount(std::uint64_t n) {
  static constexpr auto kPowers = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
    return p;
  }();
  const int estimate = (std::bit_width(n) * 1233) >> 12;  // 1233 / 4096 is just below log10(2)
  return estimate + (n >= kPowers[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// The digits of n, `count` of them, from `first`: two at a time.
void WriteDigits(std::uint64_t n, int count, char* first) {
  static constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
      pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
      pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
  }();
  char* p = first + count;
  for (; count >= 2; count -= 2, n /= 100) {
    p -= 2;
    std::memcpy(p, &kPairs[static_cast<std::size_t>(n % 100 * 2)], 2);
  }
  if (count == 1) *--p = static_cast<char>('0' + n);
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
