#pragma once

// Synthetic eclipses with the truth known: the profile of Mikulášek (2015)
// with random depth, width, shape, cadence and noise, covered completely or
// on one side only. The generator is the same on every platform (its own
// random numbers), so a curve's number names the same curve everywhere.

#include <cmath>
#include <cstdint>
#include <numbers>

#include "timing/Photometry.h"
#include "timing/ProfileFit.h"

namespace varitim::timing::testing {

class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform(double low, double high) { return low + (high - low) * (static_cast<double>(Next() >> 11) * 0x1.0p-53); }
    double LogUniform(double low, double high) { return std::exp(Uniform(std::log(low), std::log(high))); }
    int Integer(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1)); }
    // Box–Muller.
    double Normal() {
        const double u1 = Uniform(1e-300, 1.0), u2 = Uniform(0.0, 1.0);
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    std::uint64_t m_state;
};

struct SyntheticEclipse {
    LightCurve curve;  // magnitudes
    double trueT0 = 0.0;
    ProfileParameters profile;
    double noise = 0.0;
    double cadence = 0.0;  // days
    bool oneSided = false;
};

struct EclipseRanges {
    int minPoints = 15;
    int maxPoints = 2000;
    bool allowOneSided = true;
    bool jitter = true;  // times off the grid by up to 0.2 % of the cadence
};

inline SyntheticEclipse MakeEclipse(Random& random, const EclipseRanges& ranges = {}) {
    SyntheticEclipse e;
    const int n = random.Integer(ranges.minPoints, ranges.maxPoints);
    e.cadence = random.Uniform(20.0, 300.0) / 86400.0;
    e.noise = random.LogUniform(0.0004, 0.02);
    e.oneSided = ranges.allowOneSided && random.Uniform(0.0, 1.0) < 0.5;
    // The extent of each side in units of D: the eclipse is over at |u| ≈ 3.
    double left = random.Uniform(2.5, 4.0), right = random.Uniform(2.5, 4.0);
    if (e.oneSided) (random.Uniform(0.0, 1.0) < 0.5 ? left : right) = random.Uniform(1.0, 2.0);
    const double span = (n - 1) * e.cadence;
    const double start = 59000.0 + random.Uniform(0.0, 1000.0);
    e.profile.a = random.Uniform(9.0, 14.0);
    e.profile.b = random.Uniform(0.05, 0.9);
    e.profile.d = span / (left + right);
    e.profile.gamma = random.Uniform(0.7, 2.2);
    e.trueT0 = start + left * e.profile.d;
    e.profile.t0 = e.trueT0;
    for (int i = 0; i < n; ++i) {
        const double t = start + i * e.cadence + (ranges.jitter ? random.Uniform(-0.002, 0.002) * e.cadence : 0.0);
        e.curve.t.push_back(t);
        e.curve.v.push_back(ProfileAt(e.profile, t) + e.noise * random.Normal());
    }
    return e;
}

}  // namespace varitim::timing::testing
