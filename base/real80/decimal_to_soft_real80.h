// A decimal number's text read into the 80-bit format, correctly rounded (as strtold does where
// long double is the 80-bit format). Usable at compile time, for the program's constants.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/real80/soft_real80.h"

namespace brelix {

namespace real80_detail {

// An unsigned integer of up to kLimbs 32-bit limbs, the least significant first; large enough
// for 10^5100, past which every decimal exponent has overflowed or vanished.
class BigNumber {
 public:
  static constexpr int kLimbs = 560;

  constexpr bool IsZero() const { return size_ == 0; }
  constexpr int BitLength() const {
    if (size_ == 0) return 0;
    return (size_ - 1) * 32 + (32 - std::countl_zero(limb_[size_ - 1]));
  }
  constexpr bool Bit(int i) const {
    const int word = i / 32;
    return word < size_ && ((limb_[word] >> (i % 32)) & 1) != 0;
  }
  constexpr void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t t = std::uint64_t{limb_[i]} * factor + carry;
      limb_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0 && size_ < kLimbs) limb_[size_++] = static_cast<std::uint32_t>(carry);
  }
  constexpr void ShiftLeft(int bits) {
    const int words = bits / 32, rest = bits % 32;
    const int new_size = size_ + words + 1 > kLimbs ? kLimbs : size_ + words + 1;
    for (int i = new_size - 1; i >= 0; --i) {
      const int from = i - words;
      std::uint64_t v = 0;
      if (from >= 0 && from < size_) v = std::uint64_t{limb_[from]} << rest;
      if (rest != 0 && from - 1 >= 0 && from - 1 < size_) v |= limb_[from - 1] >> (32 - rest);
      limb_[i] = static_cast<std::uint32_t>(v);
    }
    size_ = new_size;
    Trim();
  }
  constexpr void ShiftRightOne() {
    for (int i = 0; i < size_; ++i) {
      limb_[i] = (limb_[i] >> 1) | (i + 1 < size_ ? limb_[i + 1] << 31 : 0);
    }
    Trim();
  }
  constexpr int Compare(const BigNumber& b) const {
    if (size_ != b.size_) return size_ < b.size_ ? -1 : 1;
    for (int i = size_ - 1; i >= 0; --i) {
      if (limb_[i] != b.limb_[i]) return limb_[i] < b.limb_[i] ? -1 : 1;
    }
    return 0;
  }
  constexpr void Subtract(const BigNumber& b) {  // *this >= b
    std::int64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      std::int64_t t = std::int64_t{limb_[i]} - (i < b.size_ ? b.limb_[i] : 0) - borrow;
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      limb_[i] = static_cast<std::uint32_t>(t);
    }
    Trim();
  }
  // The 128 bits from bit `low` up, and whether any bit below `low` is set.
  constexpr U128 Bits(int low, bool& below) const {
    U128 v = 0;
    for (int i = 127; i >= 0; --i) v = (v << 1) | (Bit(low + i) ? 1 : 0);
    below = false;
    for (int i = 0; i < low && !below; ++i) below = Bit(i);
    return v;
  }

 private:
  constexpr void Trim() {
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
  }
  std::uint32_t limb_[kLimbs]{};
  int size_ = 0;
};

constexpr bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

// n times 10^power, nine decimal places at a time.
constexpr void MultiplyByPowerOfTen(BigNumber& n, long power) {
  for (; power >= 9; power -= 9) n.MultiplyAdd(1000000000, 0);
  for (; power > 0; --power) n.MultiplyAdd(10, 0);
}

}  // namespace real80_detail

// Reads [sign][digits][.digits][(e|E)[sign]digits]; digit separators (') are skipped. What does
// not fit that form ends the number. Digits past the 120th significant one count only as a
// nonzero tail, which rounds as they would unless the first 120 lie within a unit of the 120th
// digit of a halfway point.
constexpr SoftReal80 DecimalToSoftReal80(std::string_view text) {
  using real80_detail::BigNumber;
  using real80_detail::IsDecimalDigit;
  constexpr int kKeptDigits = 120;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  BigNumber digits;
  int kept = 0;
  long scale = 0;  // the value is digits * 10^scale
  bool tail = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDecimalDigit(c)) break;
    if (kept == 0 && c == '0') {
      if (point) --scale;
      continue;
    }
    if (kept < kKeptDigits) {
      digits.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
      ++kept;
      if (point) --scale;
    } else {
      tail = tail || c != '0';
      if (!point) ++scale;
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    long exponent = 0;
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    scale += exponent_negative ? -exponent : exponent;
  }
  if (digits.IsZero()) return SoftReal80::FromBits(negative, 0, 0);
  if (tail) {  // one more digit, nonzero, stands for the tail
    digits.MultiplyAdd(10, 1);
    --scale;
  }
  const long order = scale + kept;  // the value lies in [10^(order-1), 10^order)
  if (order > 4940) return SoftReal80::RoundPack(negative, 16500, 1, false);  // overflows
  if (order < -4960) return SoftReal80::FromBits(negative, 0, 0);

  if (scale >= 0) {
    real80_detail::MultiplyByPowerOfTen(digits, scale);
    const int length = digits.BitLength();
    const int low = length > 128 ? length - 128 : 0;
    bool below = false;
    const real80_detail::U128 top = digits.Bits(low, below);
    return SoftReal80::RoundPack(negative, low, top, below);
  }
  BigNumber divisor;
  divisor.MultiplyAdd(1, 1);
  real80_detail::MultiplyByPowerOfTen(divisor, -scale);
  // digits * 2^shift / divisor has 127 or 128 bits (a negative shift moves the divisor instead):
  // taken bit by bit.
  const int shift = divisor.BitLength() - digits.BitLength() + 127;
  if (shift >= 0) {
    digits.ShiftLeft(shift);
  } else {
    divisor.ShiftLeft(-shift);
  }
  divisor.ShiftLeft(127);
  real80_detail::U128 quotient = 0;
  for (int bit = 127; bit >= 0; --bit) {
    quotient <<= 1;
    if (digits.Compare(divisor) >= 0) {
      digits.Subtract(divisor);
      quotient |= 1;
    }
    divisor.ShiftRightOne();
  }
  return SoftReal80::RoundPack(negative, -shift, quotient, !digits.IsZero());
}

}  // namespace brelix
