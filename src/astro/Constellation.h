#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "astro/Precession.h"

// The constellation of a position, from the boundaries that Delporte (1930)
// drew for the IAU along the meridians and parallels of the equinox B1875, as
// Roman (1987, PASP 99, 695; CDS catalogue VI/42) arranged them for lookup
// (data/constellations/).

namespace varitim {

struct ConstellationName {
    std::string_view abbreviation;  // as the IAU writes it: "UMa", "CVn"
    std::string_view name;          // Latin name: "Ursa Major"
};

// The 88 constellations, alphabetical by abbreviation.
std::span<const ConstellationName> Constellations();

// The constellation whose abbreviation is text in any case ("uma", "UMA" and
// "UMa" give Ursa Major); none for any other text.
std::optional<ConstellationName> FindConstellation(std::string_view text);

// The abbreviation of the constellation at a position of the equator and
// equinox B1875 (the table's own).
std::string_view ConstellationAtB1875(EquatorialPosition position);

// The abbreviation of the constellation at a position of the mean equator
// and equinox of epochJd (J2000.0 unless given), precessed to B1875 with the
// IAU 1976 precession.
std::string_view ConstellationAt(EquatorialPosition position, double epochJd = kJ2000Jd);

// The Julian Date of B1875.0, the equinox of the boundaries.
double B1875Jd();

}  // namespace varitim
