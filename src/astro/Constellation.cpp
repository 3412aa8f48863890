#include "astro/Constellation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "astro/ConstellationTable.h"

namespace varitim {
namespace {

namespace table = constellation_table;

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
    // The report check asks this for every line: a table of every three
    // letters answers at once.
    constexpr int kLetters = 26;
    const auto letter = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' : c >= 'A' && c <= 'Z' ? c - 'A' : -1; };
    static const std::array<std::uint8_t, kLetters * kLetters * kLetters> index = [&] {
        std::array<std::uint8_t, kLetters * kLetters * kLetters> out{};
        const auto& names = NameTable();
        for (std::size_t k = 0; k < names.size(); ++k) {
            const std::string_view a = names[k].abbreviation;
            out[static_cast<std::size_t>((letter(a[0]) * kLetters + letter(a[1])) * kLetters + letter(a[2]))] =
                static_cast<std::uint8_t>(k + 1);
        }
        return out;
    }();
    if (text.size() != 3) return std::nullopt;
    const int a = letter(text[0]), b = letter(text[1]), c = letter(text[2]);
    if (a < 0 || b < 0 || c < 0) return std::nullopt;
    const std::uint8_t found = index[static_cast<std::size_t>((a * kLetters + b) * kLetters + c)];
    if (found == 0) return std::nullopt;
    return NameTable()[found - 1u];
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
