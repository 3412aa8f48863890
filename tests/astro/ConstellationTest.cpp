#include "astro/Constellation.h"
#include "astro/Precession.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <locale>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varitim {
namespace {

// Meeus, Astronomical Algorithms (2nd ed., 1998), example 21.b: θ Persei,
// its mean place of J2000.0 with the proper motion already applied, precessed
// to 2028 November 13.19 TD (JD 2462088.69) with the IAU 1976 angles.
TEST(Precession, ReproducesTheWorkedExampleOfMeeus) {
    const EquatorialPosition p = Precess({41.054063 / 15.0, 49.227750}, kJ2000Jd, 2462088.69);
    EXPECT_NEAR(p.raHours * 15.0, 41.547214, 0.0000005);
    EXPECT_NEAR(p.decDegrees, 49.348483, 0.0000005);
}

TEST(Precession, ThereAndBackGivesThePositionAgain) {
    for (const EquatorialPosition start : {EquatorialPosition{0.0, 0.0}, EquatorialPosition{23.99, -89.5},
                                           EquatorialPosition{6.5, 89.9}, EquatorialPosition{18.2, 23.4}}) {
        const EquatorialPosition there = Precess(start, kJ2000Jd, B1875Jd());
        const EquatorialPosition back = Precess(there, B1875Jd(), kJ2000Jd);
        const double dRa = std::remainder(back.raHours - start.raHours, 24.0) * 15.0 * std::cos(start.decDegrees * std::numbers::pi / 180);
        EXPECT_NEAR(dRa, 0.0, 1e-9) << start.raHours << " " << start.decDegrees;
        EXPECT_NEAR(back.decDegrees, start.decDegrees, 1e-9);
    }
}

TEST(Precession, BesselianEpochs) {
    EXPECT_NEAR(BesselianEpochJd(1950.0), 2433282.4235, 0.0001);  // Lieske 1979
    EXPECT_NEAR(B1875Jd(), 2405889.258550475, 1e-6);
}

// The example output of the catalogue's own description (Roman 1987, CDS
// VI/42, ReadMe): eight positions of the equinox 1950.0 and their constellations.
TEST(Constellation, GivesTheConstellationsOfTheCataloguesExamples) {
    struct Case {
        double raHours, decDegrees;
        const char* expected;
    };
    const Case cases[] = {
        {9.0000, 65.0000, "UMa"},    {23.5000, -20.0000, "Aqr"}, {5.1200, 9.1200, "Ori"},
        {9.4555, -19.9000, "Hya"},   {12.8888, 22.0000, "Com"},  {15.6687, -12.1234, "Lib"},
        {19.0000, -40.0000, "CrA"},  {6.2222, -81.1234, "Men"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConstellationAt({c.raHours, c.decDegrees}, BesselianEpochJd(1950.0)), c.expected)
            << c.raHours << " " << c.decDegrees;
}

TEST(Constellation, KnowsRZCassiopeiaeAndThePoles) {
    EXPECT_EQ(ConstellationAt({2.0 + 49.0 / 60.0, 69.0 + 38.0 / 60.0}), "Cas");
    EXPECT_EQ(ConstellationAt({0.0, 90.0}), "UMi");
    EXPECT_EQ(ConstellationAt({0.0, -90.0}), "Oct");
    // Right ascensions outside [0, 24) are taken around the circle.
    EXPECT_EQ(ConstellationAtB1875({-1.0, 0.0}), ConstellationAtB1875({23.0, 0.0}));
    EXPECT_EQ(ConstellationAtB1875({25.0, 0.0}), ConstellationAtB1875({1.0, 0.0}));
}

// Whether a position of B1875 lies within one arcsecond of a boundary: the
// boundaries run along meridians and parallels, so one step of 1″ north,
// south, east or west crosses any that near.
bool WithinOneArcsecondOfABoundary(EquatorialPosition p) {
    const std::string_view here = ConstellationAtB1875(p);
    const double step = 1.0 / 3600.0;
    const double raStep = step / 15.0 / std::max(std::cos(p.decDegrees * std::numbers::pi / 180.0), 1e-9);
    for (const EquatorialPosition q : {EquatorialPosition{p.raHours, std::min(p.decDegrees + step, 90.0)},
                                       EquatorialPosition{p.raHours, std::max(p.decDegrees - step, -90.0)},
                                       EquatorialPosition{p.raHours + raStep, p.decDegrees},
                                       EquatorialPosition{p.raHours - raStep, p.decDegrees}})
        if (ConstellationAtB1875(q) != here) return true;
    return false;
}

TEST(Constellation, TellsPositionsNearABoundary) {
    // At 2 h the parallel of +88° (B1875) parts Ursa Minor from Cepheus.
    EXPECT_TRUE(WithinOneArcsecondOfABoundary({2.0, 88.0 + 0.5 / 3600.0}));
    EXPECT_TRUE(WithinOneArcsecondOfABoundary({2.0, 88.0 - 0.5 / 3600.0}));
    EXPECT_FALSE(WithinOneArcsecondOfABoundary({2.0, 88.0 + 2.0 / 3600.0}));
    EXPECT_FALSE(WithinOneArcsecondOfABoundary({2.0, 87.0}));
}

// The committed table of data/constellations/astropy-positions.txt: random
// positions of J2000.0 with the constellation of astropy's get_constellation.
TEST(Constellation, AgreesWithAstropyExceptWithinOneArcsecondOfABoundary) {
    std::ifstream file(VARITIM_DATA_DIR "/constellations/astropy-positions.txt");
    ASSERT_TRUE(file) << "astropy-positions.txt not found";
    std::string line;
    int positions = 0, agree = 0, nearBoundary = 0;
    std::set<std::string> seen;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        EquatorialPosition p;
        std::string expected;
        ASSERT_TRUE(fields >> p.raHours >> p.decDegrees >> expected) << line;
        ++positions;
        seen.insert(expected);
        const std::string_view found = ConstellationAt(p);
        if (found == expected) {
            ++agree;
            continue;
        }
        const bool near = WithinOneArcsecondOfABoundary(Precess(p, kJ2000Jd, B1875Jd()));
        nearBoundary += near ? 1 : 0;
        EXPECT_TRUE(near) << line << ": found " << found;
    }
    EXPECT_GE(positions, 500);
    EXPECT_EQ(seen.size(), 88u);  // the table reaches every constellation
    std::cout << positions << " positions, " << agree << " agree, " << nearBoundary
              << " differ within 1\" of a boundary\n";
}

TEST(Constellation, FindsAbbreviationsInAnyCaseAndNothingElse) {
    ASSERT_EQ(Constellations().size(), 88u);
    EXPECT_EQ(Constellations().front().abbreviation, "And");
    EXPECT_EQ(Constellations().back().abbreviation, "Vul");
    for (const ConstellationName& c : Constellations()) {
        ASSERT_EQ(c.abbreviation.size(), 3u);
        const auto found = FindConstellation(c.abbreviation);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->abbreviation, c.abbreviation);
    }
    struct Case {
        const char* text;
        const char* expected;  // nullptr: none
    };
    const Case cases[] = {
        {"UMA", "UMa"}, {"uma", "UMa"}, {"cvn", "CVn"}, {"Cas", "Cas"}, {"CAS", "Cas"},
        {"Hre", nullptr}, {"", nullptr}, {"Ca", nullptr}, {"Cass", nullptr}, {"C s", nullptr},
    };
    for (const Case& c : cases) {
        const auto found = FindConstellation(c.text);
        if (c.expected == nullptr)
            EXPECT_FALSE(found) << c.text;
        else
            EXPECT_EQ(found ? found->abbreviation : "-", c.expected) << c.text;
    }
    EXPECT_EQ(FindConstellation("UMa")->name, "Ursa Major");
}

}  // namespace
}  // namespace varitim
