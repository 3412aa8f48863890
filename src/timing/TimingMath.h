#pragma once

// Small numerical helpers the methods share: least-squares lines and
// parabolas, the median, the orientation of a curve, the request's checks.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "timing/KweeVanWoerden.h"

namespace varitim::timing {

// y = α + β·x by least squares, about the mean of x for a well-conditioned sum.
class LineFit {
public:
    void Add(double x, double y) {
        m_x.push_back(x);
        m_y.push_back(y);
    }
    std::pair<double, double> Solve() const {
        const double n = static_cast<double>(m_x.size());
        if (m_x.empty()) return {0.0, 0.0};
        double mx = 0.0, my = 0.0;
        for (std::size_t i = 0; i < m_x.size(); ++i) {
            mx += m_x[i];
            my += m_y[i];
        }
        mx /= n;
        my /= n;
        double sxx = 0.0, sxy = 0.0;
        for (std::size_t i = 0; i < m_x.size(); ++i) {
            sxx += (m_x[i] - mx) * (m_x[i] - mx);
            sxy += (m_x[i] - mx) * (m_y[i] - my);
        }
        const double beta = sxx > 0.0 ? sxy / sxx : 0.0;
        return {my - beta * mx, beta};
    }

private:
    std::vector<double> m_x, m_y;
};

struct Quadratic {
    double a = 0.0, b = 0.0, c = 0.0;  // a·x² + b·x + c
};

// A parabola by least squares through at least three points.
class QuadraticFit {
public:
    void Add(double x, double y) {
        const double x2 = x * x;
        m_s[0] += 1.0;
        m_s[1] += x;
        m_s[2] += x2;
        m_s[3] += x2 * x;
        m_s[4] += x2 * x2;
        m_t[0] += y;
        m_t[1] += x * y;
        m_t[2] += x2 * y;
    }
    std::optional<Quadratic> Solve() const {
        // Normal equations in (c, b, a), by Cramer's rule.
        const double m[3][3] = {{m_s[0], m_s[1], m_s[2]}, {m_s[1], m_s[2], m_s[3]}, {m_s[2], m_s[3], m_s[4]}};
        const auto det3 = [](const double (&k)[3][3]) {
            return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) - k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0]) +
                   k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
        };
        const double det = det3(m);
        if (m_s[0] < 3.0 || !(std::fabs(det) > 1e-300) || !std::isfinite(det)) return std::nullopt;
        double solution[3];
        for (int col = 0; col < 3; ++col) {
            double k[3][3];
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) k[r][c] = c == col ? m_t[r] : m[r][c];
            solution[col] = det3(k) / det;
        }
        return Quadratic{solution[2], solution[1], solution[0]};
    }

private:
    double m_s[5] = {0, 0, 0, 0, 0};
    double m_t[3] = {0, 0, 0};
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(mid), values.end());
    if (values.size() % 2) return values[mid];
    const double upper = values[mid];
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<long>(mid));
    return (lower + upper) / 2.0;
}

// +1 where the sought extremum is the largest value, −1 where it is the smallest.
inline double OrientationSign(ValueKind kind, Extremum extremum) {
    const bool largest = (kind == ValueKind::Magnitude) == (extremum == Extremum::Minimum);
    return largest ? 1.0 : -1.0;
}

inline std::optional<std::string> CheckRequest(const TimingRequest& request) {
    if (request.kind == ValueKind::Unknown)
        return std::string("Ob die Werte Größen (mag) oder Flüsse sind, ist nicht bekannt; bitte angeben.");
    if (request.folds != 3 && request.folds != 5 && request.folds != 7)
        return std::string("Die Zahl der Faltungen muss 3, 5 oder 7 sein.");
    if (!(request.from <= request.to)) return std::string("Das Fenster ist leer: sein Anfang liegt nach seinem Ende.");
    if (request.typedMu && !(*request.typedMu > 0.0 && std::isfinite(*request.typedMu)))
        return std::string("Das eingegebene μ muss eine positive Zahl sein.");
    return std::nullopt;
}

}  // namespace varitim::timing
