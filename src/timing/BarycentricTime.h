#pragma once

// Barycentric Julian Date (TDB) and the geocentric Julian Date (UTC) of the
// same moment, through the ERFA library: the Earth's barycentric position
// (eraEpv00), the Rømer delay towards the star, and TDB → TT → TAI → UTC.
// Where the program was built without ERFA, every conversion is refused.

#include <optional>
#include <string>

namespace varitim::timing {

struct TimeConversion {
    std::optional<double> jd;  // the converted full Julian Date
    std::string refusal;       // German, when there is none
};

// Whether this build can convert at all.
bool BarycentricConversionAvailable();

// The geocentric JD (UTC) of a BJD (TDB), for a star at right ascension and
// declination (degrees, J2000). Iterates until stable to 1e-9 d.
TimeConversion BjdTdbToJdUtc(double bjdTdb, double raDegrees, double decDegrees);

// The BJD (TDB) of a geocentric JD (UTC): the forward direction, for checks.
TimeConversion JdUtcToBjdTdb(double jdUtc, double raDegrees, double decDegrees);

}  // namespace varitim::timing
