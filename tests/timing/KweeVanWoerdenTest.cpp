// Kwee & van Woerden with Deeg's error: the published single pass against a
// literal transcription of the paper, the re-centring, the refusals, the
// noise sources and what the result tells the dialog.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <vector>

#include "SyntheticEclipse.h"
#include "timing/KweeVanWoerden.h"
#include "timing/ProfileFit.h"

namespace varitim::timing {
namespace {

using testing::EclipseRanges;
using testing::MakeEclipse;
using testing::Random;

// A curve of n points `step` apart starting at 59000.0, value f(t).
LightCurve Curve(int n, double step, const std::function<double(double)>& f) {
    LightCurve c;
    for (int i = 0; i < n; ++i) {
        c.t.push_back(59000.0 + i * step);
        c.v.push_back(f(c.t.back()));
    }
    return c;
}

// A symmetric dip in magnitudes: depth 0.5, half width `width` days.
std::function<double(double)> Dip(double t0, double width) {
    return [=](double t) {
        const double u = (t - t0) / width;
        return 10.0 + 0.5 * std::exp(-u * u);
    };
}

// The published method written out as Kwee & van Woerden (1956) and Deeg
// (2021) describe it, for equidistant points: F folds half a point apart about
// the extreme point, Z pairs common to all, S the sum of squared differences,
// the folds balanced about the smallest S (at most one more on one side), a
// least-squares parabola S(T) = aT² + bT + c, T0 = −b/2a, σ² = 2μ²/a.
struct Published {
    double t0 = 0.0, sigma = 0.0;
};
Published PublishedMethod(const LightCurve& c, int folds, double mu) {
    const int n = static_cast<int>(c.size());
    int centre = 0;
    for (int i = 1; i < n; ++i)
        if (c.v[i] > c.v[centre]) centre = i;
    const double dt = (c.t.back() - c.t.front()) / (n - 1);
    int z = n;
    for (int j = -(folds - 1) / 2; j <= (folds - 1) / 2; ++j) {
        const int twice = 2 * centre + j;
        z = std::min({z, (twice + 1) / 2, n - 1 - twice / 2});
    }
    std::vector<double> sums, times;
    for (int j = -(folds - 1) / 2; j <= (folds - 1) / 2; ++j) {
        const int twice = 2 * centre + j;
        double sum = 0.0;
        for (int k = 1; k <= z; ++k) {
            const double d = c.v[(twice + 1) / 2 - k] - c.v[twice / 2 + k];
            sum += d * d;
        }
        sums.push_back(sum);
        times.push_back((twice / 2.0) * dt);
    }
    const int least = static_cast<int>(std::min_element(sums.begin(), sums.end()) - sums.begin());
    int first = 0, last = folds - 1;
    while (least - first > last - least + 1) ++first;
    while (last - least > least - first + 1) --last;
    // Normal equations of the parabola in T (days from the first point), summed directly.
    double s[5] = {}, r[3] = {};
    for (int j = first; j <= last; ++j) {
        for (int p = 0; p < 5; ++p) s[p] += std::pow(times[j], p);
        for (int p = 0; p < 3; ++p) r[p] += sums[j] * std::pow(times[j], p);
    }
    // Solve [[s0 s1 s2][s1 s2 s3][s2 s3 s4]]·(c b a) = r by elimination.
    double m[3][4] = {{s[0], s[1], s[2], r[0]}, {s[1], s[2], s[3], r[1]}, {s[2], s[3], s[4], r[2]}};
    for (int i = 0; i < 3; ++i)
        for (int k = i + 1; k < 3; ++k) {
            const double f = m[k][i] / m[i][i];
            for (int j = i; j < 4; ++j) m[k][j] -= f * m[i][j];
        }
    const double a = m[2][3] / m[2][2];
    const double b = (m[1][3] - m[1][2] * a) / m[1][1];
    return {c.t.front() - b / (2.0 * a), std::sqrt(2.0 * mu * mu / a)};
}

TEST(KweeVanWoerden, SinglePassIsThePublishedMethod) {
    // Equidistant, eclipse-only curves well sampled, as the published method expects.
    Random random(1956);
    EclipseRanges ranges;
    ranges.jitter = false;
    ranges.allowOneSided = false;
    ranges.maxPoints = 300;
    int compared = 0;
    for (int k = 0; k < 200; ++k) {
        const testing::SyntheticEclipse e = MakeEclipse(random, ranges);
        for (int folds : {3, 5, 7}) {
            TimingRequest request = WholeCurve(e.curve, ValueKind::Magnitude);
            request.singlePass = true;
            request.folds = folds;
            request.typedMu = e.noise;
            const KvwResult r = KweeVanWoerden(e.curve, request);
            if (!r.ok) continue;  // the published method has no answer either: its vertex lies off its folds
            const Published p = PublishedMethod(e.curve, folds, e.noise);
            EXPECT_LE(std::fabs(r.t0 - p.t0), 0.1 * p.sigma) << "curve " << k << ", " << folds << " folds";
            EXPECT_NEAR(r.sigma / p.sigma, 1.0, 0.05) << "curve " << k << ", " << folds << " folds";
            EXPECT_FALSE(r.resampled);
            EXPECT_EQ(r.binned, 1);
            EXPECT_EQ(r.passes, 1);
            EXPECT_EQ(r.muSource, MuSource::Typed);
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

TEST(KweeVanWoerden, FindsTheTimeOfANoiseFreeDipOffTheGrid) {
    for (double offset : {0.0, 0.13, 0.5, 0.77}) {
        const double truth = 59000.0 + (40.0 + offset) * 0.002;
        const LightCurve c = Curve(81, 0.002, Dip(truth, 0.02));
        for (bool single : {true, false}) {
            TimingRequest request = WholeCurve(c, ValueKind::Magnitude);
            request.singlePass = single;
            const KvwResult r = KweeVanWoerden(c, request);
            ASSERT_TRUE(r.ok) << r.refusal;
            EXPECT_NEAR(r.t0, truth, 2e-6) << offset;
            EXPECT_EQ(r.n, 81);
            EXPECT_GE(r.z, 38);  // pairs up to the nearer end from the centre point (40 or 41)
            // The small plot: the parabola's least value lies at T0.
            EXPECT_NEAR(-r.b / (2.0 * r.a) + r.tRef, r.t0, 1e-9);
            EXPECT_LE(r.ParabolaAt(r.t0), r.ParabolaAt(r.t0 + 0.001));
            EXPECT_LE(r.ParabolaAt(r.t0), r.ParabolaAt(r.t0 - 0.001));
        }
    }
}

TEST(KweeVanWoerden, MaximaAndFluxAreTheSameFoldsTheOtherWayRound) {
    const double truth = 59000.0 + 30.3 * 0.002;
    const LightCurve mag = Curve(61, 0.002, Dip(truth, 0.015));
    LightCurve flux = mag, bright = mag;
    for (double& v : flux.v) v = std::pow(10.0, -0.4 * (v - 10.0));
    for (double& v : bright.v) v = 20.0 - v;  // a maximum in magnitudes
    const struct {
        const LightCurve* curve;
        ValueKind kind;
        Extremum extremum;
    } cases[] = {{&mag, ValueKind::Magnitude, Extremum::Minimum},
                 {&flux, ValueKind::Flux, Extremum::Minimum},
                 {&bright, ValueKind::Magnitude, Extremum::Maximum},
                 {&mag, ValueKind::Flux, Extremum::Maximum}};
    for (const auto& c : cases) {
        const KvwResult r = KweeVanWoerden(*c.curve, WholeCurve(*c.curve, c.kind, c.extremum));
        ASSERT_TRUE(r.ok) << r.refusal;
        EXPECT_NEAR(r.t0, truth, 2e-6);
    }
}

TEST(KweeVanWoerden, ReCentringRightsWhatTheFaintestPointMisleads) {
    // A flat-bottomed eclipse whose faintest point, by a millimagnitude, lies
    // six points after the minimum: the published pass folds about it, finds
    // its smallest S at the edge and has no answer. The default starts in the
    // middle of the deep part and folds again about the time it finds.
    ProfileParameters profile{10.0, 0.5, 59000.0 + 40.2 * 0.002, 0.02, 2.2};
    const LightCurve c = [&] {
        LightCurve curve = Curve(81, 0.002, [&](double t) { return ProfileAt(profile, t); });
        curve.v[46] = curve.v[40] + 0.001;
        return curve;
    }();
    TimingRequest request = WholeCurve(c, ValueKind::Magnitude);
    request.singlePass = true;
    const KvwResult single = KweeVanWoerden(c, request);
    EXPECT_FALSE(single.ok);
    EXPECT_EQ(single.refusal,
              "Das kleinste S liegt am Rand der Faltungen: die Zeit des Extremums liegt außerhalb ihrer Spanne.");
    request.singlePass = false;
    request.typedMu = 0.001;
    const KvwResult r = KweeVanWoerden(c, request);
    ASSERT_TRUE(r.ok) << r.refusal;
    EXPECT_NEAR(r.t0, profile.t0, 3.0 * r.sigma);
}

TEST(KweeVanWoerden, BalancesTheFoldsAboutTheSmallestS) {
    // The smallest S on the second of five folds: the fifth is dropped, so
    // that one side has at most one fold more.
    const double truth = 59000.0 + 39.55 * 0.002;  // between points 39 and 40, nearer 40
    const LightCurve c = Curve(81, 0.002, Dip(truth, 0.02));
    TimingRequest request = WholeCurve(c, ValueKind::Magnitude);
    request.singlePass = true;
    const KvwResult r = KweeVanWoerden(c, request);
    ASSERT_TRUE(r.ok) << r.refusal;
    ASSERT_EQ(r.folds.size(), 4u);
    EXPECT_NEAR(r.folds.front().t, 59000.0 + 39.0 * 0.002, 1e-9);
    EXPECT_NEAR(r.folds.back().t, 59000.0 + 40.5 * 0.002, 1e-9);
    EXPECT_NEAR(r.t0, truth, 2e-6);
}

TEST(KweeVanWoerden, ResamplesUnevenSpacingAndSaysSo) {
    const double truth = 59000.05;
    LightCurve even = Curve(101, 0.001, Dip(truth, 0.015));
    LightCurve uneven;
    for (std::size_t i = 0; i < even.size(); ++i)
        if (i % 7 != 3) {  // every seventh point missing: gaps of two spacings
            uneven.t.push_back(even.t[i]);
            uneven.v.push_back(even.v[i]);
        }
    LightCurve jittered = even;
    for (std::size_t i = 0; i < jittered.size(); ++i) jittered.t[i] += (i % 2 ? 0.004 : -0.004) * 0.001;
    const KvwResult a = KweeVanWoerden(uneven, WholeCurve(uneven, ValueKind::Magnitude));
    ASSERT_TRUE(a.ok) << a.refusal;
    EXPECT_TRUE(a.resampled);
    EXPECT_EQ(a.n, static_cast<int>(uneven.size()));
    EXPECT_NEAR(a.t0, truth, 1e-5);
    const KvwResult b = KweeVanWoerden(jittered, WholeCurve(jittered, ValueKind::Magnitude));
    ASSERT_TRUE(b.ok) << b.refusal;
    EXPECT_FALSE(b.resampled);  // 0.8 % is within the 1 %
}

TEST(KweeVanWoerden, TakesTheNoiseFromOutsideTheWindowTypedOrFromS) {
    Random random(7);
    const double truth = 59000.1;
    LightCurve c = Curve(201, 0.001, Dip(truth, 0.012));
    for (double& v : c.v) v += 0.004 * random.Normal();
    TimingRequest request = WholeCurve(c, ValueKind::Magnitude);
    request.from = 59000.07;
    request.to = 59000.13;
    const KvwResult outside = KweeVanWoerden(c, request);
    ASSERT_TRUE(outside.ok) << outside.refusal;
    EXPECT_EQ(outside.muSource, MuSource::Outside);
    EXPECT_EQ(outside.n, 61);
    EXPECT_NEAR(outside.mu, 0.004, 0.0006);

    request.typedMu = 0.01;
    const KvwResult typed = KweeVanWoerden(c, request);
    ASSERT_TRUE(typed.ok);
    EXPECT_EQ(typed.muSource, MuSource::Typed);
    EXPECT_EQ(typed.mu, 0.01);
    EXPECT_NEAR(typed.sigma / outside.sigma, 0.01 / outside.mu, 1e-9);  // σ is proportional to μ

    // Nine points outside are too few: μ from the smallest S.
    request.typedMu.reset();
    request.from = c.t[5];
    request.to = c.t[196];
    const KvwResult fromS = KweeVanWoerden(c, request);
    ASSERT_TRUE(fromS.ok);
    EXPECT_EQ(fromS.muSource, MuSource::FromS);
    EXPECT_NEAR(fromS.mu, 0.004, 0.0008);
    EXPECT_EQ(MuSourceName(MuSource::Outside), "Streuung außerhalb des Fensters");
    EXPECT_EQ(MuSourceName(MuSource::Typed), "eingegeben");
    EXPECT_EQ(MuSourceName(MuSource::FromS), "aus dem kleinsten S geschätzt");
}

TEST(KweeVanWoerden, NoiseOutsideTheDeepPartIsNotTheBranches) {
    // The window of the points deeper than half the depth: outside it lie the
    // eclipse's steep branches, which are no noise.
    Random random(23);
    LightCurve c = Curve(401, 0.0005, Dip(59000.1, 0.03));
    for (double& v : c.v) v += 0.002 * random.Normal();
    TimingRequest request = WholeCurve(c, ValueKind::Magnitude);
    request.from = 59000.1 - 0.025;
    request.to = 59000.1 + 0.025;
    const std::optional<double> mu = NoiseOutsideWindow(c, request.from, request.to);
    ASSERT_TRUE(mu);
    EXPECT_NEAR(*mu, 0.002, 0.0003);
    const KvwResult r = KweeVanWoerden(c, request);
    ASSERT_TRUE(r.ok) << r.refusal;
    EXPECT_EQ(r.muSource, MuSource::Outside);
    EXPECT_EQ(r.mu, *mu);
}

TEST(KweeVanWoerden, ClassicErrorIsUndefinedWhereItsRootIsNotReal) {
    // Noise-free with a pointed bottom (depth ∝ |t − t0|^1.5): the parabola
    // through S falls below zero, and Kwee & van Woerden's own error has no
    // real root, while Deeg's stays finite.
    const double truth = 59000.0 + 20.1 * 0.002;
    const LightCurve c = Curve(41, 0.002, [&](double t) { return 10.5 - 0.5 * std::pow(std::fabs(t - truth) / 0.02, 1.5); });
    TimingRequest request = WholeCurve(c, ValueKind::Magnitude);
    request.typedMu = 0.001;
    const KvwResult r = KweeVanWoerden(c, request);
    ASSERT_TRUE(r.ok) << r.refusal;
    EXPECT_FALSE(r.sigmaClassic);
    EXPECT_GT(r.sigma, 0.0);

    Random random(3);
    LightCurve noisy = Curve(41, 0.002, Dip(truth, 0.01));
    for (double& v : noisy.v) v += 0.003 * random.Normal();
    const KvwResult n = KweeVanWoerden(noisy, WholeCurve(noisy, ValueKind::Magnitude));
    ASSERT_TRUE(n.ok) << n.refusal;
    ASSERT_TRUE(n.sigmaClassic);
    EXPECT_GT(*n.sigmaClassic, 0.0);
}

TEST(KweeVanWoerden, BinsDenseNoisyWindowsOnly) {
    Random random(11);
    const double truth = 59000.0 + 1000.4 * 0.0003;
    LightCurve dense = Curve(2001, 0.0003, Dip(truth, 0.06));
    for (double& v : dense.v) v += 0.02 * random.Normal();
    const KvwResult r = KweeVanWoerden(dense, WholeCurve(dense, ValueKind::Magnitude));
    ASSERT_TRUE(r.ok) << r.refusal;
    EXPECT_GT(r.binned, 1);
    EXPECT_EQ(r.n, 2001);
    EXPECT_NEAR(r.t0, truth, 3.0 * r.sigma);
    EXPECT_NEAR(r.mu, 0.02, 0.003);  // the noise of one point, not of a bin

    const LightCurve sparse = Curve(41, 0.002, Dip(59000.04, 0.01));
    EXPECT_EQ(KweeVanWoerden(sparse, WholeCurve(sparse, ValueKind::Magnitude)).binned, 1);
}

TEST(KweeVanWoerden, Refusals) {
    const LightCurve dip = Curve(81, 0.002, Dip(59000.08, 0.02));
    const LightCurve flat = Curve(21, 0.002, [](double) { return 10.0; });
    // Every other point brighter: S vanishes on the points and peaks between them.
    LightCurve zigzag = Curve(23, 0.002, [](double t) { return 10.0 + 0.01 * (std::lround((t - 59000.0) / 0.002) % 2); });
    zigzag.v[11] += 1e-4;
    TimingRequest zigzagSingle = WholeCurve(zigzag, ValueKind::Magnitude);
    zigzagSingle.singlePass = true;
    const LightCurve edge = Curve(21, 0.002, Dip(59000.002, 0.01));  // the minimum on the second point
    TimingRequest fine = WholeCurve(dip, ValueKind::Magnitude);
    TimingRequest unknown = fine, fourFolds = fine, sixPoints = fine, backwards = fine, zeroMu = fine;
    unknown.kind = ValueKind::Unknown;
    fourFolds.folds = 4;
    sixPoints.from = 59000.07;
    sixPoints.to = 59000.08;
    backwards.from = 59000.1;
    backwards.to = 59000.0;
    zeroMu.typedMu = 0.0;
    TimingRequest edgeSingle = WholeCurve(edge, ValueKind::Magnitude);
    edgeSingle.singlePass = true;
    const struct {
        const char* name;
        const LightCurve* curve;
        TimingRequest request;
        const char* message;
    } cases[] = {
        {"kind unknown", &dip, unknown, "Ob die Werte Größen (mag) oder Flüsse sind, ist nicht bekannt; bitte angeben."},
        {"four folds", &dip, fourFolds, "Die Zahl der Faltungen muss 3, 5 oder 7 sein."},
        {"six points", &dip, sixPoints, "Im Fenster liegen nur 6 Punkte; mindestens 7 werden gebraucht."},
        {"window backwards", &dip, backwards, "Das Fenster ist leer: sein Anfang liegt nach seinem Ende."},
        {"typed μ zero", &dip, zeroMu, "Das eingegebene μ muss eine positive Zahl sein."},
        {"flat", &flat, WholeCurve(flat, ValueKind::Magnitude),
         "Zu wenige Punktpaare für die Faltungen (Z = 0, mindestens 3): das Extremum liegt zu nah am Rand des Fensters."},
        {"zigzag", &zigzag, zigzagSingle,
         "Die Parabel durch S(T) öffnet sich nicht nach oben (a ≤ 0): die Kurve ist um das Extremum nicht symmetrisch "
         "genug."},
        {"at the edge", &edge, edgeSingle,
         "Zu wenige Punktpaare für die Faltungen (Z = 0, mindestens 3): das Extremum liegt zu nah am Rand des Fensters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KvwResult r = KweeVanWoerden(*c.curve, c.request);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.refusal, c.message);
    }
}

}  // namespace
}  // namespace varitim::timing
