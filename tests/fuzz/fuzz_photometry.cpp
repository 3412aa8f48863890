// A photometry file of any bytes, read and timed as varitim-minimum would.
//
// Input: the file's bytes, all of them (so that the reader fixtures of
// tests/timing/data are seeds as they are). The input's length chooses the
// request: magnitudes or flux, minimum or maximum, 3, 5 or 7 folds, single
// pass or re-centring.
//
// Checks: the reader answers points or a German refusal (UTF-8, not empty);
// the points are finite and strictly increasing; each method, on the whole
// curve and on the starting window, answers a finite T0 inside the window with
// a finite σ ≥ 0, or a refusal; and every call ends within a second of processor time.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "timing/KweeVanWoerden.h"
#include "timing/MinimumTiming.h"
#include "timing/Photometry.h"
#include "timing/ProfileFit.h"

using namespace varitim::timing;

namespace {

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz_photometry: %s\n", what.c_str());
    std::abort();
}

void Require(bool condition, const std::string& what) {
    if (!condition) Broken(what);
}

bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

// The processor time of the call: a machine busy with other work must not
// make a quick call look like a hang (a first run kept such an input).
template <typename F>
auto WithinASecond(const char* what, F&& call) {
    const std::clock_t start = std::clock();
    auto result = call();
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    Require(seconds < 1.0, std::string(what) + " took " + std::to_string(seconds) + " s");
    return result;
}

void CheckRefusal(const std::string& refusal, const char* what) {
    Require(!refusal.empty(), std::string(what) + ": neither a result nor a refusal");
    Require(ValidUtf8(refusal), std::string(what) + ": refusal is not UTF-8");
}

void Time(const LightCurve& curve, const TimingRequest& request) {
    const KvwResult kvw = WithinASecond("Kwee–van Woerden", [&] { return KweeVanWoerden(curve, request); });
    if (kvw.ok) {
        Require(std::isfinite(kvw.t0) && std::isfinite(kvw.sigma) && kvw.sigma >= 0.0, "Kwee–van Woerden: T0 or σ not finite");
        Require(kvw.t0 >= request.from && kvw.t0 <= request.to, "Kwee–van Woerden: T0 outside the window");
        Require(!kvw.sigmaClassic || std::isfinite(*kvw.sigmaClassic), "Kwee–van Woerden: classic σ not finite");
        Require(kvw.z >= 3 && kvw.folds.size() >= 3, "Kwee–van Woerden: fewer than 3 pairs or folds");
    } else {
        CheckRefusal(kvw.refusal, "Kwee–van Woerden");
    }
    const FitResult fit = WithinASecond("profile fit", [&] { return FitProfile(curve, request); });
    if (fit.ok) {
        Require(std::isfinite(fit.t0) && std::isfinite(fit.sigma) && fit.sigma >= 0.0, "profile fit: T0 or σ not finite");
        Require(fit.t0 >= request.from && fit.t0 <= request.to, "profile fit: T0 outside the window");
    } else {
        CheckRefusal(fit.refusal, "profile fit");
    }
    (void)ProposeResult(kvw, fit, TimingMethod::KweeVanWoerden);
    (void)DisagreementWarning(kvw, fit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PhotometryReading reading =
        WithinASecond("reading", [&] { return ParsePhotometry(bytes, "messung.txt"); });
    if (!reading.photometry) {
        CheckRefusal(reading.refusal, "reading");
        return 0;
    }
    const LightCurve& curve = reading.photometry->curve;
    Require(curve.size() >= kMinPhotometryPoints && curve.v.size() == curve.size(), "reading: too few points");
    for (std::size_t i = 0; i < curve.size(); ++i) {
        Require(std::isfinite(curve.t[i]) && std::isfinite(curve.v[i]), "reading: a point not finite");
        Require(i == 0 || curve.t[i] > curve.t[i - 1], "reading: times not strictly increasing");
    }
    const ValueKind kind = size % 2 ? ValueKind::Flux : ValueKind::Magnitude;
    const Extremum extremum = (size / 2) % 2 ? Extremum::Maximum : Extremum::Minimum;
    TimingRequest request = WholeCurve(curve, kind, extremum);
    request.folds = 3 + 2 * static_cast<int>((size / 4) % 3);
    request.singlePass = (size / 12) % 2;
    Time(curve, request);
    if (const std::optional<TimeWindow> window = DefaultWindow(curve, kind, extremum)) {
        request.from = window->from;
        request.to = window->to;
        Time(curve, request);
    }
    return 0;
}
