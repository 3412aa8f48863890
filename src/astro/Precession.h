#pragma once

// Precession of equatorial coordinates between two mean equinoxes with the
// IAU 1976 precession (Lieske, Lederle, Fricke & Morando 1977, A&A 58, 1):
// the angles ζ, z and θ as polynomials in the starting epoch and the interval.

namespace varitim {

inline constexpr double kJ2000Jd = 2451545.0;

// The Julian Date of the Besselian epoch B<year> (Lieske 1979, A&A 73, 282):
// 2415020.31352 + (year − 1900) · 365.242198781.
double BesselianEpochJd(double year);

struct EquatorialPosition {
    double raHours = 0.0;     // [0, 24)
    double decDegrees = 0.0;  // [−90, 90]
};

// The position of the mean equinox of toJd for one of the mean equinox of fromJd.
EquatorialPosition Precess(EquatorialPosition position, double fromJd, double toJd);

}  // namespace varitim
