#pragma once

#include <cstddef>

// The tables of data/constellations/, compiled into the library at build time
// (cmake/EmbedConstellations.cmake writes their definitions).

namespace varitim::constellation_table {

// One southern edge of a constellation in the equator and equinox of B1875
// (Roman 1987): the constellation holds the points from raLow (inclusive) to
// raHigh (exclusive) above decLow that no earlier row holds. The rows run by
// falling decLow.
struct Boundary {
    double raLowHours;
    double raHighHours;
    double decLowDegrees;
    const char* abbreviation;
};

struct Name {
    const char* abbreviation;  // as the IAU writes it: "UMa", "CVn"
    const char* name;          // Latin name
};

extern const Boundary kBoundaries[];
extern const std::size_t kBoundaryCount;
extern const Name kNames[];  // alphabetical by abbreviation
extern const std::size_t kNameCount;

}  // namespace varitim::constellation_table
