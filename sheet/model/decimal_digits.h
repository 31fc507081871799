#pragma once
// Numbers as decimal digit strings, so display and ROUND round the decimal
// value a person sees (2.675 to two places gives 2.68), as spreadsheets do,
// not the binary double below it.
#include <string>

namespace tarvo::sheet::detail {

// |value| = 0.digits x 10^pointPosition; digits carry no leading or trailing
// zeros and are empty for zero.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int pointPosition = 0;

    bool IsZero() const { return digits.empty(); }
};

// The double taken to 15 significant decimal digits.
DecimalDigits ToDecimal15(double value);

// Rounds half away from zero to `decimals` places after the point (may be negative).
void RoundToPlaces(DecimalDigits& number, int decimals);
// Rounds half away from zero to `significant` digits.
void RoundToSignificant(DecimalDigits& number, int significant);

// Fixed notation with exactly `decimals` places; optional thousands separators.
// A number that rounds to zero shows no sign.
std::string FixedText(const DecimalDigits& number, int decimals, bool thousands = false);
// Fixed notation without trailing zeros ("0.5", "12", "-3.25").
std::string PlainText(const DecimalDigits& number);
// "1.23457E+11": mantissa rounded to `significant` digits, trailing zeros dropped.
std::string ScientificText(DecimalDigits number, int significant);

double ToDouble(const DecimalDigits& number);

}  // namespace tarvo::sheet::detail
