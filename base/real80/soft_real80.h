// The x87 80-bit extended format in software: sign, 15-bit exponent, 64-bit significand with an
// explicit integer bit, every operation rounded to nearest with ties to even at 64 bits exactly as
// the x87 unit does at its 64-bit precision, subnormals and infinities included.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace brelix {

namespace real80_detail {

// std::bit_cast where the C++ library has it; the compiler's own where it does not (the C++
// library of Debian's emscripten).
template <typename To, typename From>
constexpr To BitCast(const From& from) {
#ifdef __cpp_lib_bit_cast
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

__extension__ typedef unsigned __int128 U128;

// The exceptions the x87 unit raises; raised into the C library's floating-point environment, so
// that the traps the program enables catch them as they would catch the hardware's.
void RaiseOverflow();
void RaiseInvalid();
void RaiseDivideByZero();

constexpr int kExponentBias = 16383;
constexpr int kMaxBiasedExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// The x87 "indefinite": the quiet NaN an invalid operation gives.
constexpr std::uint64_t kIndefiniteSignificand = std::uint64_t{3} << 62;

constexpr int CountLeadingZeros(U128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return std::countl_zero(high);
  return 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

}  // namespace real80_detail

class SoftReal80 {
 public:
  constexpr SoftReal80() = default;
  template <std::integral T>
  constexpr SoftReal80(T value) {  // NOLINT: exact, as the x87 unit loads an integer
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value);
    *this = RoundPack(negative, 0, magnitude, false);
  }
  constexpr SoftReal80(double value);                                            // NOLINT: exact
  constexpr SoftReal80(float value) : SoftReal80(static_cast<double>(value)) {}  // NOLINT: exact

  static constexpr SoftReal80 FromBits(bool negative, std::uint16_t biased_exponent,
                                       std::uint64_t significand) {
    SoftReal80 x;
    x.sign_exponent_ =
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biased_exponent & 0x7FFF));
    x.significand_ = significand;
    return x;
  }
  // Rounds (m + a nonzero fraction below it when `sticky`) * 2^q to 80 bits.
  static constexpr SoftReal80 RoundPack(bool negative, int q, real80_detail::U128 m, bool sticky);

  constexpr bool Negative() const { return (sign_exponent_ & 0x8000) != 0; }
  constexpr int BiasedExponent() const { return sign_exponent_ & 0x7FFF; }
  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr std::uint16_t SignExponent() const { return sign_exponent_; }
  constexpr bool IsNaN() const {
    return BiasedExponent() == real80_detail::kMaxBiasedExponent && (significand_ << 1) != 0;
  }
  constexpr bool IsInfinite() const {
    return BiasedExponent() == real80_detail::kMaxBiasedExponent && (significand_ << 1) == 0;
  }
  constexpr bool IsFinite() const { return BiasedExponent() != real80_detail::kMaxBiasedExponent; }
  constexpr bool IsZero() const { return IsFinite() && significand_ == 0; }

  explicit constexpr operator double() const;
  explicit constexpr operator float() const;
  template <std::integral T>
  explicit constexpr operator T() const;  // toward zero, as a C++ conversion

  constexpr SoftReal80 operator-() const {
    return FromBits(!Negative(), static_cast<std::uint16_t>(BiasedExponent()), significand_);
  }
  constexpr SoftReal80 operator+() const { return *this; }

  friend constexpr SoftReal80 operator+(SoftReal80 a, SoftReal80 b) { return Add(a, b, false); }
  friend constexpr SoftReal80 operator-(SoftReal80 a, SoftReal80 b) { return Add(a, b, true); }
  friend constexpr SoftReal80 operator*(SoftReal80 a, SoftReal80 b);
  friend constexpr SoftReal80 operator/(SoftReal80 a, SoftReal80 b);
  SoftReal80& operator+=(SoftReal80 b) { return *this = *this + b; }
  SoftReal80& operator-=(SoftReal80 b) { return *this = *this - b; }
  SoftReal80& operator*=(SoftReal80 b) { return *this = *this * b; }
  SoftReal80& operator/=(SoftReal80 b) { return *this = *this / b; }

  friend constexpr bool operator==(SoftReal80 a, SoftReal80 b) { return Compare(a, b) == 0; }
  friend constexpr bool operator<(SoftReal80 a, SoftReal80 b) { return Compare(a, b) == -1; }
  friend constexpr bool operator>(SoftReal80 a, SoftReal80 b) { return Compare(a, b) == 1; }
  friend constexpr bool operator<=(SoftReal80 a, SoftReal80 b) {
    const int c = Compare(a, b);
    return c == -1 || c == 0;
  }
  friend constexpr bool operator>=(SoftReal80 a, SoftReal80 b) {
    const int c = Compare(a, b);
    return c == 1 || c == 0;
  }

  // The square root, correctly rounded (an x87 fsqrt).
  friend constexpr SoftReal80 SquareRoot(SoftReal80 x);

 private:
  static constexpr int kUnordered = 2;
  // A finite nonzero value as m * 2^q with the integer bit of m set.
  struct Unpacked {
    bool negative;
    int q;
    std::uint64_t m;
  };
  constexpr Unpacked Unpack() const {
    int e = BiasedExponent();
    std::uint64_t m = significand_;
    if (e == 0) {  // subnormal: the exponent of the smallest normal, then normalised
      e = 1;
      const int shift = std::countl_zero(m);
      m <<= shift;
      e -= shift;
    }
    return {Negative(), e - real80_detail::kExponentBias - 63, m};
  }
  static constexpr SoftReal80 Indefinite() {
    return FromBits(true, real80_detail::kMaxBiasedExponent, real80_detail::kIndefiniteSignificand);
  }
  static constexpr SoftReal80 Infinity(bool negative) {
    return FromBits(negative, real80_detail::kMaxBiasedExponent, real80_detail::kIntegerBit);
  }
  // The NaN an operation with NaN operands gives: the quiet form of the one with the larger
  // significand, as the x87 unit chooses.
  static constexpr SoftReal80 PropagateNaN(SoftReal80 a, SoftReal80 b) {
    SoftReal80 pick = a;
    if (!a.IsNaN() || (b.IsNaN() && (b.significand_ << 1) > (a.significand_ << 1))) pick = b;
    pick.significand_ |= real80_detail::kIndefiniteSignificand;
    return pick;
  }
  static constexpr SoftReal80 Add(SoftReal80 a, SoftReal80 b, bool negate_b);
  // -1, 0, 1, or kUnordered when either is a NaN.
  static constexpr int Compare(SoftReal80 a, SoftReal80 b);
  // The bits of a binary format of `mantissa_bits` stored bits and `exponent_bits`, rounded.
  template <int kMantissaBits, int kExponentBits>
  constexpr std::uint64_t ToBinary() const;

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

constexpr SoftReal80 SoftReal80::RoundPack(bool negative, int q, real80_detail::U128 m,
                                           bool sticky) {
  using real80_detail::U128;
  if (m == 0) return FromBits(negative, 0, 0);
  const int shift = real80_detail::CountLeadingZeros(m);
  m <<= shift;
  q -= shift;
  int e = q + 127 + real80_detail::kExponentBias;
  if (e >= real80_detail::kMaxBiasedExponent) {
    if (!std::is_constant_evaluated()) real80_detail::RaiseOverflow();
    return Infinity(negative);
  }
  if (e <= 0) {  // below the normal range: the significand is shifted into the subnormals
    const int down = 1 - e;
    if (down >= 128) {
      sticky = true;
      m = 0;
    } else {
      sticky = sticky || (m & ((U128{1} << down) - 1)) != 0;
      m >>= down;
    }
    e = 0;
  }
  std::uint64_t kept = static_cast<std::uint64_t>(m >> 64);
  const auto rest = static_cast<std::uint64_t>(m);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const bool up = rest > kHalf || (rest == kHalf && (sticky || (kept & 1) != 0));
  if (up) {
    ++kept;
    if (kept == 0) {  // carried out of the significand
      kept = real80_detail::kIntegerBit;
      ++e;
      if (e >= real80_detail::kMaxBiasedExponent) {
        if (!std::is_constant_evaluated()) real80_detail::RaiseOverflow();
        return Infinity(negative);
      }
    }
  }
  if (e == 0 && (kept & real80_detail::kIntegerBit) != 0) e = 1;  // rounded up into the normals
  return FromBits(negative, static_cast<std::uint16_t>(e), kept);
}

constexpr SoftReal80::SoftReal80(double value) {
  const auto bits = real80_detail::BitCast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int e = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (e == 0x7FF) {
    *this = FromBits(negative, real80_detail::kMaxBiasedExponent,
                     fraction == 0 ? real80_detail::kIntegerBit
                                   : real80_detail::kIndefiniteSignificand | (fraction << 11));
    return;
  }
  if (e == 0) {
    *this = RoundPack(negative, -1074, fraction, false);
    return;
  }
  *this = FromBits(negative, static_cast<std::uint16_t>(e - 1023 + real80_detail::kExponentBias),
                   real80_detail::kIntegerBit | (fraction << 11));
}

template <int kMantissaBits, int kExponentBits>
constexpr std::uint64_t SoftReal80::ToBinary() const {
  using real80_detail::U128;
  constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  constexpr int kMaxExponent = (1 << kExponentBits) - 1;
  const std::uint64_t sign = Negative() ? std::uint64_t{1} << (kMantissaBits + kExponentBits) : 0;
  constexpr std::uint64_t kInfinity = std::uint64_t{kMaxExponent} << kMantissaBits;
  if (IsNaN()) {
    const std::uint64_t quiet = std::uint64_t{1} << (kMantissaBits - 1);
    return sign | kInfinity | quiet | ((significand_ << 1) >> (64 - kMantissaBits));
  }
  if (IsInfinite()) return sign | kInfinity;
  if (IsZero()) return sign;
  const Unpacked u = Unpack();
  // The value is m * 2^q = 1.f * 2^(q + 63); the target keeps 1 + kMantissaBits bits.
  int e = u.q + 63 + kBias;
  int drop = 63 - kMantissaBits;  // bits of m below the target's last
  if (e <= 0) {
    drop += 1 - e;
    e = 0;
  }
  std::uint64_t kept = 0;
  bool up = false;
  if (drop >= 65) {
    up = false;
  } else if (drop == 64) {
    up = u.m > (std::uint64_t{1} << 63);  // an exact half of the smallest subnormal goes to 0
  } else {
    kept = u.m >> drop;
    const std::uint64_t rest = u.m & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    up = rest > half || (rest == half && (kept & 1) != 0);
  }
  if (up) ++kept;
  const std::uint64_t hidden = std::uint64_t{1} << kMantissaBits;
  if (e == 0) {
    if (kept >= hidden) e = 1;  // the rounding reached the smallest normal
  } else if (kept >= (hidden << 1)) {
    kept >>= 1;
    ++e;
  }
  if (e >= kMaxExponent) {
    if (!std::is_constant_evaluated()) real80_detail::RaiseOverflow();
    return sign | kInfinity;
  }
  return sign | (std::uint64_t(e) << kMantissaBits) | (kept & (hidden - 1));
}

constexpr SoftReal80::operator double() const {
  return real80_detail::BitCast<double>(ToBinary<52, 11>());
}

constexpr SoftReal80::operator float() const {
  return real80_detail::BitCast<float>(static_cast<std::uint32_t>(ToBinary<23, 8>()));
}

template <std::integral T>
constexpr SoftReal80::operator T() const {
  static_assert(std::is_signed_v<T>, "the program converts to signed integers only");
  if (IsZero()) return 0;
  if (!IsFinite()) {
    if (!std::is_constant_evaluated()) real80_detail::RaiseInvalid();
    return std::numeric_limits<T>::min();
  }
  const Unpacked u = Unpack();
  if (u.q >= 0) {  // |x| >= 2^63: the x87 "integer indefinite"
    if (!std::is_constant_evaluated()) real80_detail::RaiseInvalid();
    return std::numeric_limits<T>::min();
  }
  const std::uint64_t magnitude = u.q <= -64 ? 0 : u.m >> -u.q;
  const auto whole = static_cast<std::int64_t>(magnitude);
  return static_cast<T>(u.negative ? -whole : whole);
}

constexpr SoftReal80 SoftReal80::Add(SoftReal80 a, SoftReal80 b, bool negate_b) {
  using real80_detail::U128;
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (negate_b) b = -b;
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsInfinite() && b.IsInfinite() && a.Negative() != b.Negative()) {
      if (!std::is_constant_evaluated()) real80_detail::RaiseInvalid();
      return Indefinite();
    }
    return a.IsInfinite() ? a : b;
  }
  if (a.IsZero() && b.IsZero()) return FromBits(a.Negative() && b.Negative(), 0, 0);
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  Unpacked x = a.Unpack(), y = b.Unpack();
  if (x.q < y.q || (x.q == y.q && x.m < y.m)) {
    const Unpacked t = x;
    x = y;
    y = t;
  }
  // 62 guard bits below the significand; what is shifted out of the smaller sticks to its
  // last bit, which rounds as the whole tail would.
  const U128 big = U128{x.m} << 62;
  U128 small = U128{y.m} << 62;
  const int d = x.q - y.q;
  if (d >= 126) {
    small = 1;
  } else if (d > 0) {
    const bool lost = (small & ((U128{1} << d) - 1)) != 0;
    small = (small >> d) | (lost ? 1 : 0);
  }
  const U128 sum = x.negative == y.negative ? big + small : big - small;
  if (sum == 0) return FromBits(false, 0, 0);
  return RoundPack(x.negative, x.q - 62, sum, false);
}

constexpr SoftReal80 operator*(SoftReal80 a, SoftReal80 b) {
  using real80_detail::U128;
  if (a.IsNaN() || b.IsNaN()) return SoftReal80::PropagateNaN(a, b);
  const bool negative = a.Negative() != b.Negative();
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsZero() || b.IsZero()) {
      if (!std::is_constant_evaluated()) real80_detail::RaiseInvalid();
      return SoftReal80::Indefinite();
    }
    return SoftReal80::Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return SoftReal80::FromBits(negative, 0, 0);
  const auto x = a.Unpack(), y = b.Unpack();
  return SoftReal80::RoundPack(negative, x.q + y.q, U128{x.m} * y.m, false);
}

constexpr SoftReal80 operator/(SoftReal80 a, SoftReal80 b) {
  using real80_detail::U128;
  if (a.IsNaN() || b.IsNaN()) return SoftReal80::PropagateNaN(a, b);
  const bool negative = a.Negative() != b.Negative();
  if ((a.IsInfinite() && b.IsInfinite()) || (a.IsZero() && b.IsZero())) {
    if (!std::is_constant_evaluated()) real80_detail::RaiseInvalid();
    return SoftReal80::Indefinite();
  }
  if (a.IsInfinite()) return SoftReal80::Infinity(negative);
  if (b.IsInfinite() || a.IsZero()) return SoftReal80::FromBits(negative, 0, 0);
  if (b.IsZero()) {
    if (!std::is_constant_evaluated()) real80_detail::RaiseDivideByZero();
    return SoftReal80::Infinity(negative);
  }
  const auto x = a.Unpack(), y = b.Unpack();
  // Two 64-bit digits of the quotient of (x.m * 2^63) by y.m, and whether anything remains.
  const U128 numerator = U128{x.m} << 63;
  const U128 high = numerator / y.m;
  const U128 remainder = numerator % y.m;
  const U128 low = (remainder << 64) / y.m;
  const bool sticky = (remainder << 64) % y.m != 0;
  return SoftReal80::RoundPack(negative, x.q - y.q - 127, (high << 64) | low, sticky);
}

constexpr SoftReal80 SquareRoot(SoftReal80 x) {
  using real80_detail::U128;
  if (x.IsNaN()) return SoftReal80::PropagateNaN(x, x);
  if (x.IsZero()) return x;
  if (x.Negative()) {
    if (!std::is_constant_evaluated()) real80_detail::RaiseInvalid();
    return SoftReal80::Indefinite();
  }
  if (x.IsInfinite()) return x;
  const auto u = x.Unpack();
  // m * 2^q as M * 2^(2k) with M in [2^126, 2^128): its root has the 64 bits of the result.
  const int shift = (u.q & 1) == 0 ? 64 : 63;
  U128 rest = U128{u.m} << shift;
  const int half_exponent = (u.q - shift) / 2;
  U128 root = 0, remainder = 0;
  for (int i = 0; i < 64; ++i) {
    root <<= 1;
    remainder = (remainder << 2) | (rest >> 126);
    rest <<= 2;
    const U128 trial = (root << 1) | 1;
    if (remainder >= trial) {
      remainder -= trial;
      root |= 1;
    }
  }
  // The exact root lies in [root, root + 1); it is past the half when M - root^2 > root (never
  // exactly on it).
  if (remainder > root) ++root;
  return SoftReal80::RoundPack(false, half_exponent, root, false);
}

constexpr int SoftReal80::Compare(SoftReal80 a, SoftReal80 b) {
  if (a.IsNaN() || b.IsNaN()) return kUnordered;
  if (a.IsZero() && b.IsZero()) return 0;
  if (a.Negative() != b.Negative()) return a.Negative() ? -1 : 1;
  // The encodings of magnitudes order as the magnitudes do.
  const int ea = a.BiasedExponent(), eb = b.BiasedExponent();
  int c = 0;
  if (ea != eb) {
    c = ea < eb ? -1 : 1;
  } else if (a.significand_ != b.significand_) {
    c = a.significand_ < b.significand_ ? -1 : 1;
  }
  return a.Negative() ? -c : c;
}

}  // namespace brelix
