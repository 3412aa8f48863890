#pragma once

// The arithmetic of "Minimum aus Messreihe …" that the form's fields need.

#include <optional>
#include <string>
#include <string_view>

namespace varitim {

// The reduced geocentric JD (JD − 2400000) whose heliocentric JD is the given
// reduced HJD, by the solar theory of "JD hel berechnen": JDgeo = HJD − Δt(JDgeo)
// iterated until it is stable. Nothing outside the theory's years.
std::optional<double> GeocentricFromHeliocentric(double hjdReduced, double raDegrees, double decDegrees);

// UTF-8 as UTF-16.
std::u16string FromUtf8(std::string_view text);

// "Fehler": five decimals, at least 0.00001.
std::u16string TimingErrorText(double sigma);

}  // namespace varitim
