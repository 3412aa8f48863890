#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading and writing numbers with a point as the decimal separator, whatever
// the process locale is (the window toolkit sets the C library's locale from
// the environment, and under a German locale atof, strtod and printf would use
// a decimal comma).

namespace varitim {

// Reads a number the way the C library's atof reads it in the "C" locale:
// leading white space is skipped, the longest prefix that forms a decimal
// number (sign, digits, point, exponent; also "inf" and "nan") is taken, and a
// text without such a prefix gives 0. A comma ends the number.
double ReadLeadingNumber(std::u16string_view text);
// The same, but nothing when the text (after its leading white space) does
// not begin with a number.
std::optional<double> ReadLeadingNumberIfAny(std::u16string_view text);

// The data exchange's readers: blanks and tabs around the number, nothing else.
// An integer is a decimal integer with optional sign; a number a finite decimal
// number with optional sign, point and exponent. No value when the text is none.
std::optional<int> ParseExchangeInteger(std::u16string_view text);
std::optional<double> ParseExchangeNumber(std::u16string_view text);

// At most six significant digits, no trailing zeros (as printf's "%g").
std::u16string FormatExchangeFloat(float value);
std::u16string FormatInteger(int value);

// printf's "%.Nf" with a point.
std::string FormatFixed(double value, int decimals);

std::u16string Widen(std::string_view ascii);

}  // namespace varitim
