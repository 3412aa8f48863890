// The honesty of the errors over many synthetic eclipses: a time within 3σ of
// the truth often enough, and (T0 − true)/σ scattering by about 1.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "SyntheticEclipse.h"
#include "timing/KweeVanWoerden.h"
#include "timing/ProfileFit.h"

namespace varitim::timing {
namespace {

using testing::MakeEclipse;
using testing::Random;
using testing::SyntheticEclipse;

struct Tally {
    int curves = 0;
    int results = 0;
    int within = 0;
    double sumZ2 = 0.0;
    void Add(bool ok, double t0, double sigma, double truth) {
        ++curves;
        if (!ok) return;
        ++results;
        const double z = (t0 - truth) / sigma;
        if (std::fabs(z) <= 3.0) ++within;
        sumZ2 += z * z;
    }
    double WithinShare() const { return curves ? static_cast<double>(within) / curves : 0.0; }
    double Rms() const { return results ? std::sqrt(sumZ2 / results) : 0.0; }
    std::string Text() const {
        char text[160];
        std::snprintf(text, sizeof text, "%d of %d with a result, within 3σ: %.1f %%, rms (T0 − true)/σ: %.2f", results,
                      curves, 100.0 * WithinShare(), Rms());
        return text;
    }
};

constexpr int kCurves = 1000;

TEST(SyntheticStatistics, BothMethodsLandWithinTheirErrorsAndTheErrorsAreHonest) {
    Random random(18);
    Tally fit, kvw, unbinned, single;
    for (int k = 0; k < kCurves; ++k) {
        const SyntheticEclipse e = MakeEclipse(random);
        TimingRequest request = WholeCurve(e.curve, ValueKind::Magnitude);
        const FitResult f = FitProfile(e.curve, request);
        fit.Add(f.ok, f.t0, f.sigma, e.trueT0);
        const KvwResult r = KweeVanWoerden(e.curve, request);
        kvw.Add(r.ok, r.t0, r.sigma, e.trueT0);
        request.binDense = false;
        const KvwResult u = KweeVanWoerden(e.curve, request);
        unbinned.Add(u.ok, u.t0, u.sigma, e.trueT0);
        request.singlePass = true;
        request.typedMu = e.noise;
        const KvwResult s = KweeVanWoerden(e.curve, request);
        single.Add(s.ok, s.t0, s.sigma, e.trueT0);
    }
    std::printf("profile fit:                 %s\n", fit.Text().c_str());
    std::printf("Kwee–van Woerden, re-centred: %s\n", kvw.Text().c_str());
    std::printf("Kwee–van Woerden, no bins:    %s\n", unbinned.Text().c_str());
    std::printf("Kwee–van Woerden, one pass:   %s\n", single.Text().c_str());
    EXPECT_GE(fit.WithinShare(), 0.95) << fit.Text();
    EXPECT_GE(kvw.WithinShare(), 0.80) << kvw.Text();
    EXPECT_GT(fit.Rms(), 0.7) << fit.Text();
    EXPECT_LT(fit.Rms(), 1.5) << fit.Text();
    EXPECT_GT(kvw.Rms(), 0.7) << kvw.Text();
    EXPECT_LT(kvw.Rms(), 1.5) << kvw.Text();
}

}  // namespace
}  // namespace varitim::timing
