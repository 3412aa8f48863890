#include <algorithm>
#include <cmath>
#include <iostream>

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include "astro/HeliocentricCorrection.h"

namespace varitim {
namespace {

// The correction against an independent ephemeris: ERFA's eraEpv00 gives the
// Earth's heliocentric position in the ICRS (the J2000 mean equator to well
// under the precision needed here), in which the stars' J2000 coordinates
// also stand. The light time over that position projected on the star's
// direction is the heliocentric correction.
//
// Bound: 0.1 s. The solar theory itself is off by up to about 0.06 s from
// 1950 to 2050, mostly through its light time per au (0.005776 days against
// 499.0048 s); the field shows five decimals, a step of 0.864 s, so 0.1 s
// never moves the shown value by more than one step. A wrong sign or a
// missing precession is worth seconds and fails here; finer slips (a small
// periodic term, a step of Kepler's iteration) are held by the reference
// computation's printed digits instead.
constexpr double kBoundSeconds = 0.1;

struct Star {
    const char* name;
    int raHours, raMinutes;
    double raSeconds;
    char sign;
    int decDegrees, decArcminutes;
    double decArcseconds;
};

// Northern and southern, on the ecliptic and near its poles; J2000.
constexpr Star kStars[] = {
    {"Algol", 3, 8, 10.13, '+', 40, 57, 20.3},
    {"delta Cep", 22, 29, 10.27, '+', 58, 24, 54.7},
    {"Polaris", 2, 31, 49.09, '+', 89, 15, 50.8},
    {"AI Dra", 16, 56, 18.19, '+', 52, 41, 54.0},
    {"zeta Gem", 7, 4, 6.53, '+', 20, 34, 13.1},
    {"R Leo", 9, 47, 33.49, '+', 11, 25, 43.7},
    {"U Sgr", 18, 31, 53.33, '-', 19, 7, 30.3},
    {"R Sct", 18, 47, 28.95, '-', 5, 42, 18.5},
    {"beta Dor", 5, 33, 37.51, '-', 62, 29, 23.4},
    {"l Car", 9, 45, 14.81, '-', 62, 30, 28.5},
};

TEST(HeliocentricCorrectionAccuracy, AgreesWithErfaFrom1950To2050) {
    constexpr double kReducedJd1950 = 33282.5;  // 1950 January 1.0
    constexpr double kReducedJd2050 = 69807.5;  // 2050 January 1.0
    constexpr double kStepDays = 101.37;        // steps through every season over the years
    double largestSeconds = 0.0;
    int comparisons = 0;
    for (const Star& star : kStars) {
        SCOPED_TRACE(star.name);
        double ra = 0.0;
        double dec = 0.0;
        ASSERT_EQ(eraTf2a('+', star.raHours, star.raMinutes, star.raSeconds, &ra), 0);
        ASSERT_EQ(eraAf2a(star.sign, star.decDegrees, star.decArcminutes, star.decArcseconds, &dec), 0);
        double direction[3];
        eraS2c(ra, dec, direction);

        for (double jd = kReducedJd1950; jd <= kReducedJd2050; jd += kStepDays) {
            // The JD taken as TT; TT − UTC is about a minute, which moves the
            // correction by far less than a millisecond.
            double heliocentric[2][3];
            double barycentric[2][3];
            ASSERT_EQ(eraEpv00(2400000.0, jd, heliocentric, barycentric), 0);
            const double referenceDays = eraPdp(heliocentric[0], direction) * ERFA_AULT / ERFA_DAYSEC;

            const double ours = HeliocentricCorrection(jd, ra * ERFA_DR2D, dec * ERFA_DR2D);
            const double seconds = std::abs(ours - referenceDays) * ERFA_DAYSEC;
            EXPECT_LT(seconds, kBoundSeconds) << "reduced JD " << jd;
            largestSeconds = std::max(largestSeconds, seconds);
            ++comparisons;
        }
    }
    EXPECT_GT(comparisons, 3000);
    std::cout << "largest disagreement with ERFA: " << largestSeconds << " s over " << comparisons
              << " comparisons\n";
}

}  // namespace
}  // namespace varitim
