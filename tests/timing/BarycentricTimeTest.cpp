// BJD (TDB) and geocentric JD (UTC), against a table of astropy's conversions
// (data/bjd-tdb-astropy.txt; data/README.md says how it was made).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "timing/BarycentricTime.h"

namespace varitim::timing {
namespace {

struct Row {
    double ra, dec, jdUtc, bjdTdb;
};

std::vector<Row> AstropyTable() {
    std::ifstream in(std::string(VARITIM_TIMING_DATA_DIR) + "/bjd-tdb-astropy.txt");
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        Row row{};
        fields >> row.ra >> row.dec >> row.jdUtc >> row.bjdTdb;
        rows.push_back(row);
    }
    return rows;
}

constexpr double kTenthOfASecond = 0.1 / 86400.0;

TEST(BarycentricTime, AgreesWithAstropyBothWays) {
    if (!BarycentricConversionAvailable()) GTEST_SKIP() << "built without ERFA (BJD (TDB) is refused in this build)";
    const std::vector<Row> rows = AstropyTable();
    ASSERT_EQ(rows.size(), 64u);
    double worst = 0.0;
    for (const Row& row : rows) {
        const TimeConversion back = BjdTdbToJdUtc(row.bjdTdb, row.ra, row.dec);
        ASSERT_TRUE(back.jd) << back.refusal;
        EXPECT_NEAR(*back.jd, row.jdUtc, kTenthOfASecond) << row.ra << " " << row.dec << " " << row.jdUtc;
        const TimeConversion forth = JdUtcToBjdTdb(row.jdUtc, row.ra, row.dec);
        ASSERT_TRUE(forth.jd) << forth.refusal;
        EXPECT_NEAR(*forth.jd, row.bjdTdb, kTenthOfASecond) << row.ra << " " << row.dec << " " << row.jdUtc;
        worst = std::max({worst, std::fabs(*back.jd - row.jdUtc), std::fabs(*forth.jd - row.bjdTdb)});
    }
    std::printf("largest difference from astropy: %.1f ms\n", worst * 86400e3);
}

TEST(BarycentricTime, RefusesWhatItCannotConvert) {
    const struct {
        double jd, ra, dec;
        const char* message;
    } cases[] = {
        {2400000.5, 10.0, 10.0, "Die Zeit liegt nicht zwischen 1900 und 2100; sie lässt sich nicht umrechnen."},
        {NAN, 10.0, 10.0, "Die Zeit liegt nicht zwischen 1900 und 2100; sie lässt sich nicht umrechnen."},
        {2459000.5, 360.0, 10.0, "Die Rektaszension muss zwischen 0° und 360° liegen."},
        {2459000.5, 10.0, -90.5, "Die Deklination muss zwischen −90° und +90° liegen."},
    };
    for (const auto& c : cases) {
        const TimeConversion conversion = BjdTdbToJdUtc(c.jd, c.ra, c.dec);
        EXPECT_FALSE(conversion.jd);
        if (BarycentricConversionAvailable()) {
            EXPECT_EQ(conversion.refusal, c.message);
        }
    }
}

TEST(BarycentricTime, WithoutErfaEveryConversionIsRefused) {
    if (BarycentricConversionAvailable()) GTEST_SKIP() << "this build has ERFA";
    const TimeConversion conversion = BjdTdbToJdUtc(2459000.5, 10.0, 10.0);
    EXPECT_FALSE(conversion.jd);
    EXPECT_EQ(conversion.refusal,
              "BJD (TDB) lässt sich hier nicht umrechnen: das Programm wurde ohne die ERFA-Bibliothek gebaut. Bitte die "
              "Zeiten als JD (UTC) oder HJD (UTC) ausgeben lassen.");
}

}  // namespace
}  // namespace varitim::timing
