// The 80-bit functions where Real80 is long double: the C library's, with the last few
// arguments of each remembered on each thread. Only arguments for which the library raises no
// fault the program traps (invalid, overflow, division by zero) are remembered, so that a
// remembered value skips nothing but the work.
#include "base/real80/real80.h"

#if BRELIX_REAL80_IS_LONG_DOUBLE

#include <cmath>
#include <cstdint>
#include <cstring>

namespace brelix::real80 {
namespace {

// The 80 bits of a long double (its padding left out), to compare arguments exactly; every NaN
// is passed over before.
struct Bits {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  bool operator==(const Bits&) const = default;
};
Bits BitsOf(long double x) {
  Bits b;
  std::memcpy(&b.significand, &x, sizeof b.significand);
  std::memcpy(&b.sign_exponent, reinterpret_cast<const unsigned char*>(&x) + 8,
              sizeof b.sign_exponent);
  return b;
}

// The last kSize arguments and values of one function, the oldest replaced first.
template <typename Value>
class Memo {
 public:
  const Value* Find(const Bits& key) const {
    for (int i = 0; i < used_; ++i) {
      if (keys_[i] == key) return &values_[i];
    }
    return nullptr;
  }
  const Value& Put(const Bits& key, const Value& value) {
    const int i = next_;
    keys_[i] = key;
    values_[i] = value;
    next_ = (next_ + 1) % kSize;
    if (used_ < kSize) ++used_;
    return values_[i];
  }

 private:
  static constexpr int kSize = 4;
  Bits keys_[kSize] = {};
  Value values_[kSize] = {};
  int used_ = 0, next_ = 0;
};

// Each thread its own: nothing shared, nothing to lock.
thread_local Memo<SinCosResult> sin_cos_memo;
thread_local Memo<long double> arc_tan_memo, ln_memo, exp_memo;

// A finite number in the form arithmetic gives: not an infinity or NaN, and not an unnormal
// (an exponent without the integer bit), which the unit refuses as an invalid operand.
bool Rememberable(const Bits& key) {
  const int exponent = key.sign_exponent & 0x7FFF;
  return exponent != 0x7FFF && (exponent == 0 || (key.significand >> 63) != 0);
}

template <typename Value, typename Compute>
Value Remembered(Memo<Value>& memo, long double x, Compute compute) {
  const Bits key = BitsOf(x);
  if (!Rememberable(key)) return compute(x);
  if (const Value* known = memo.Find(key)) return *known;
  return memo.Put(key, compute(x));
}

SinCosResult LibrarySinCos(long double x) {
  SinCosResult r;
  ::sincosl(x, &r.sin, &r.cos);  // one reduction; the same values as sinl and cosl
  return r;
}

// The ranges where the library raises no trapped fault: the sine and cosine of a finite
// number, the arc tangent of any number but NaN, the logarithm of a positive finite number and
// the exponential well within the range of the format.
constexpr long double kExpQuiet = 11000;

}  // namespace

// The library's sine is odd and its cosine even to the bit (its reduction and its kernels work
// on |x| and put the sign back), so |x| is remembered: a path and its way back meet the same
// longitude difference with both signs.
SinCosResult SinCos(Real80 x) {
  Bits key = BitsOf(x);
  const bool negative = (key.sign_exponent & 0x8000) != 0;
  if (!Rememberable(key)) return LibrarySinCos(x);
  key.sign_exponent &= 0x7FFF;
  const SinCosResult* known = sin_cos_memo.Find(key);
  if (!known) known = &sin_cos_memo.Put(key, LibrarySinCos(std::fabs(x)));
  return {negative ? -known->sin : known->sin, known->cos};
}

Real80 Sin(Real80 x) {
  return SinCos(x).sin;
}

Real80 Cos(Real80 x) {
  return SinCos(x).cos;
}

Real80 ArcTan(Real80 x) {
  if (std::isnan(x)) return ::atanl(x);
  return Remembered(arc_tan_memo, x, [](long double v) { return ::atanl(v); });
}

Real80 Ln(Real80 x) {
  if (!(x > 0) || !std::isfinite(x)) return ::logl(x);
  return Remembered(ln_memo, x, [](long double v) { return ::logl(v); });
}

Real80 Exp(Real80 x) {
  if (!(std::fabs(x) < kExpQuiet)) return ::expl(x);
  return Remembered(exp_memo, x, [](long double v) { return ::expl(v); });
}

}  // namespace brelix::real80

#endif
