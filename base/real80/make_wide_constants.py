#!/usr/bin/env python3
"""Writes base/real80/wide_constants.h: the constants of the 80-bit elementary functions at 128 bits,
and the bits of 2/pi for the reduction of large angles. Run from the repository's top folder."""
import mpmath

mpmath.mp.prec = 20000


def wide(x):
    """x as (sign, high 64 bits, low 64 bits, exponent): x = +-sig * 2^exponent, sig rounded to
    128 bits with its top bit set."""
    x = mpmath.mpf(x)
    if x == 0:
        return "{false, 0, 0, 0}"
    negative = x < 0
    x = abs(x)
    e = int(mpmath.floor(mpmath.log(x, 2))) - 127
    sig = int(mpmath.nint(x / mpmath.mpf(2) ** e))
    while sig >= 1 << 128:
        sig = int(mpmath.nint(x / mpmath.mpf(2) ** (e + 1)))
        e += 1
    while sig < 1 << 127:
        e -= 1
        sig = int(mpmath.nint(x / mpmath.mpf(2) ** e))
    return "{%s, 0x%016XULL, 0x%016XULL, %d}" % (
        "true" if negative else "false", sig >> 64, sig & (2**64 - 1), e)


def table(name, values, comment):
    rows = ",\n".join("    " + wide(v) for v in values)
    return "// %s\ninline constexpr WideConstant %s[] = {\n%s};\n" % (comment, name, rows)


ln2 = mpmath.log(2)
ln2_64 = mpmath.nint(ln2 * 2**64) / mpmath.mpf(2) ** 64  # ln 2 at the x87 unit's 64 bits
two_over_pi = 2 / mpmath.pi
words = []
rest = two_over_pi
for _ in range(264):
    rest *= 2**64
    w = int(mpmath.floor(rest))
    words.append(w)
    rest -= w

out = []
out.append("// The constants of the 80-bit elementary functions at 128 bits, written by")
out.append("// base/real80/make_wide_constants.py (mpmath); do not edit by hand.")
out.append("#pragma once\n\n#include <cstdint>\n\nnamespace brelix::real80_detail {\n")
out.append("struct WideConstant {\n  bool negative;\n  std::uint64_t high, low;\n  int exponent;\n};\n")
out.append("inline constexpr WideConstant kHalfPi = %s;" % wide(mpmath.pi / 2))
out.append("inline constexpr WideConstant kLn2 = %s;" % wide(ln2))
out.append("inline constexpr WideConstant kInverseLn2 = %s;" % wide(1 / ln2))
out.append("// ln 2 as the x87 unit holds it over ln 2: its logarithm is log2(x) times the former.")
out.append("inline constexpr WideConstant kX87Ln2OverLn2 = %s;\n" % wide(ln2_64 / ln2))
out.append(table("kInverseFactorial", [1 / mpmath.factorial(n) for n in range(41)], "1/n!"))
out.append(table("kInverseOdd", [mpmath.mpf(1) / (2 * n + 1) for n in range(31)], "1/(2n+1)"))
out.append(table("kArcTanSixteenths", [mpmath.atan(mpmath.mpf(k) / 16) for k in range(17)],
                 "atan(k/16)"))
out.append("// 2/pi in 64-bit words, the most significant bits first (the first word holds 2^-1 ... 2^-64).")
out.append("inline constexpr std::uint64_t kTwoOverPiBits[] = {")
for i in range(0, len(words), 3):
    out.append("    " + " ".join("0x%016XULL," % w for w in words[i:i + 3]))
out.append("};\n\n}  // namespace brelix::real80_detail")
open("base/real80/wide_constants.h", "w").write("\n".join(out) + "\n")
