// The texts of the Menu's numbers: a constant count of significant digits, right-aligned.
#pragma once

#include <string_view>

#include "model/calc/text.h"

namespace brelix::calc {

// The text shown where a number cannot be: a result outside its model's validity, or a value
// too large for its text.
inline constexpr std::string_view kNotAvailableText = "  N/A ";

// Decimals that keep `significant_digits` (0..4) significant digits in x: digits - n for n the
// decimal order of |x| lifted by 5 parts in a million (so 9.99996 counts as 10 and is shown
// "10.00", not "10.000"), held within 0..digits. Zero, NaN and infinities get `digits`.
int DecimalsFor(double x, int significant_digits);

// x rounded to `decimals` decimals, to nearest with an exact tie to even, right-aligned in at
// least six characters: "318.63", " 432.0". kNotAvailableText when the text would exceed 38
// characters (|x| from about 1e30 with three decimals); a NaN or an infinity, which no Menu value
// is, gives "   nan" or "   inf".
Text FixedText(double x, int decimals);

// FixedText with the decimals of DecimalsFor: "318.63" (4 digits), " 20.00" (3 digits).
Text NumberText(double x, int significant_digits);

}  // namespace brelix::calc
