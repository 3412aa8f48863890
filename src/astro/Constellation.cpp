#include "astro/Constellation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/ConstellationTable.h"

namespace varitim {
namespace {

namespace table = constellation_table;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The names as views, made once from the embedded table.
const std::array<ConstellationName, 88>& NameTable() {
    static const std::array<ConstellationName, 88> names = [] {
        std::array<ConstellationName, 88> out{};
        for (std::size_t k = 0; k < out.size() && k < table::kNameCount; ++k)
            out[k] = {table::kNames[k].abbreviation, table::kNames[k].name};
        return out;
    }();
    return names;
}

}  // namespace

std::span<const ConstellationName> Constellations() { return NameTable(); }

std::optional<ConstellationName> FindConstellation(std::string_view text) {
    if (text.size() != 3) return std::nullopt;
    for (const ConstellationName& c : NameTable()) {
        if (Lower(c.abbreviation[0]) == Lower(text[0]) && Lower(c.abbreviation[1]) == Lower(text[1]) &&
            Lower(c.abbreviation[2]) == Lower(text[2]))
            return c;
    }
    return std::nullopt;
}

double B1875Jd() { return BesselianEpochJd(1875.0); }

std::string_view ConstellationAtB1875(EquatorialPosition position) {
    double ra = std::fmod(position.raHours, 24.0);
    if (ra < 0.0) ra += 24.0;
    const double dec = position.decDegrees;
    // Roman's rule: read down the table to the first row whose declination
    // lies at or below the position and whose span of right ascension holds it.
    for (std::size_t k = 0; k < table::kBoundaryCount; ++k) {
        const table::Boundary& row = table::kBoundaries[k];
        if (dec >= row.decLowDegrees && ra >= row.raLowHours && ra < row.raHighHours) return row.abbreviation;
    }
    // Only a NaN gets here: the last row holds the whole sky above −90°.
    return {};
}

std::string_view ConstellationAt(EquatorialPosition position, double epochJd) {
    return ConstellationAtB1875(Precess(position, epochJd, B1875Jd()));
}

}  // namespace varitim
