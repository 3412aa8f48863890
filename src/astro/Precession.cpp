#include "astro/Precession.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace varitim {
namespace {

constexpr double kArcsecond = std::numbers::pi / (180.0 * 3600.0);
constexpr double kDaysPerCentury = 36525.0;

using Vector = std::array<double, 3>;

}  // namespace

double BesselianEpochJd(double year) { return 2415020.31352 + (year - 1900.0) * 365.242198781; }

EquatorialPosition Precess(EquatorialPosition position, double fromJd, double toJd) {
    // Lieske et al. (1977), Table 5: T from J2000.0 to the starting epoch, t
    // the interval, both in Julian centuries; the angles in arcseconds.
    const double T = (fromJd - kJ2000Jd) / kDaysPerCentury;
    const double t = (toJd - fromJd) / kDaysPerCentury;
    const double linear = 2306.2181 + 1.39656 * T - 0.000139 * T * T;
    const double zeta = (linear + ((0.30188 - 0.000344 * T) + 0.017998 * t) * t) * t * kArcsecond;
    const double z = (linear + ((1.09468 + 0.000066 * T) + 0.018203 * t) * t) * t * kArcsecond;
    const double theta =
        ((2004.3109 - 0.85330 * T - 0.000217 * T * T) + (-(0.42665 + 0.000217 * T) - 0.041833 * t) * t) * t *
        kArcsecond;

    const double ra = position.raHours * (std::numbers::pi / 12.0);
    const double dec = position.decDegrees * (std::numbers::pi / 180.0);
    const Vector v = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};

    // P = R3(−z) · R2(θ) · R3(−ζ).
    const double cZeta = std::cos(zeta), sZeta = std::sin(zeta);
    const double cZ = std::cos(z), sZ = std::sin(z);
    const double cTheta = std::cos(theta), sTheta = std::sin(theta);
    const std::array<Vector, 3> p = {{
        {cZ * cTheta * cZeta - sZ * sZeta, -cZ * cTheta * sZeta - sZ * cZeta, -cZ * sTheta},
        {sZ * cTheta * cZeta + cZ * sZeta, -sZ * cTheta * sZeta + cZ * cZeta, -sZ * sTheta},
        {sTheta * cZeta, -sTheta * sZeta, cTheta},
    }};
    Vector w{};
    for (std::size_t i = 0; i < 3; ++i) w[i] = p[i][0] * v[0] + p[i][1] * v[1] + p[i][2] * v[2];

    EquatorialPosition out;
    double raOut = std::atan2(w[1], w[0]) * (12.0 / std::numbers::pi);
    if (raOut < 0.0) raOut += 24.0;
    if (raOut >= 24.0) raOut -= 24.0;
    out.raHours = raOut;
    out.decDegrees = std::asin(std::clamp(w[2], -1.0, 1.0)) * (180.0 / std::numbers::pi);
    return out;
}

}  // namespace varitim
