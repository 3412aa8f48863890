#include "app/LightCurvePlot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace varitim {
namespace {

constexpr double kMargin = 8.0;
constexpr double kAxisSpace = 18.0;

// Points that land on the same pixel are painted once: with 10,000 points on
// a few hundred pixels most of them do, and painting stays quick however
// dense the series is.
QPolygonF OnePointPerPixel(const std::vector<QPointF>& points) {
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(points.size());
    QPolygonF kept;
    kept.reserve(static_cast<qsizetype>(points.size()));
    for (const QPointF& p : points) {
        const auto x = static_cast<std::uint32_t>(std::lround(std::clamp(p.x(), -1e6, 1e6) + 1e6));
        const auto y = static_cast<std::uint32_t>(std::lround(std::clamp(p.y(), -1e6, 1e6) + 1e6));
        if (seen.insert((std::uint64_t{x} << 32) | y).second) kept.append(p);
    }
    return kept;
}

}  // namespace

LightCurvePlot::LightCurvePlot(QWidget* parent) : QWidget(parent) {
    setMinimumSize(360, 200);
    setMouseTracking(false);
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("Mit gedrückter linker Maustaste das Fenster der Auswertung aufziehen"));
}

void LightCurvePlot::SetCurve(const timing::LightCurve& curve, timing::ValueKind kind) {
    m_curve = curve;
    m_kind = kind;
    m_mirrored.reset();
    m_t0.reset();
    m_profile.clear();
    if (!curve.t.empty()) {
        m_tMin = curve.t.front();
        m_tMax = curve.t.back();
        const auto [lo, hi] = std::minmax_element(curve.v.begin(), curve.v.end());
        m_vMin = *lo;
        m_vMax = *hi;
        if (m_tMax <= m_tMin) m_tMax = m_tMin + 1.0;
        if (m_vMax <= m_vMin) m_vMax = m_vMin + 1.0;
        const double pad = 0.05 * (m_vMax - m_vMin);
        m_vMin -= pad;
        m_vMax += pad;
    }
    update();
}

void LightCurvePlot::SetWindow(const timing::TimeWindow& window) {
    m_window = window;
    update();
}

void LightCurvePlot::SetMirror(std::optional<timing::LightCurve> mirrored, std::optional<double> t0) {
    m_mirrored = std::move(mirrored);
    m_t0 = t0;
    update();
}

void LightCurvePlot::SetProfile(std::vector<QPointF> profile) {
    m_profile = std::move(profile);
    update();
}

QRectF LightCurvePlot::PlotArea() const {
    return QRectF(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin - kAxisSpace);
}

double LightCurvePlot::XAt(double t) const {
    const QRectF area = PlotArea();
    return area.left() + (t - m_tMin) / (m_tMax - m_tMin) * area.width();
}

double LightCurvePlot::TimeAt(double x) const {
    const QRectF area = PlotArea();
    return m_tMin + (x - area.left()) / area.width() * (m_tMax - m_tMin);
}

double LightCurvePlot::YAt(double v) const {
    const QRectF area = PlotArea();
    const double f = (v - m_vMin) / (m_vMax - m_vMin);
    // Magnitudes: the fainter, the lower.
    return m_kind == timing::ValueKind::Flux ? area.bottom() - f * area.height() : area.top() + f * area.height();
}

void LightCurvePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRectF area = PlotArea();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area);
    if (m_curve.t.empty()) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Keine Messreihe geladen"));
        return;
    }
    painter.setClipRect(area);

    // The window, shaded.
    const double wx0 = XAt(m_window.from), wx1 = XAt(m_window.to);
    painter.fillRect(QRectF(QPointF(wx0, area.top()), QPointF(wx1, area.bottom())), QColor(255, 244, 200));

    std::vector<QPointF> inside, outside;
    inside.reserve(m_curve.size());
    for (std::size_t i = 0; i < m_curve.size(); ++i) {
        const QPointF p(XAt(m_curve.t[i]), YAt(m_curve.v[i]));
        (m_curve.t[i] >= m_window.from && m_curve.t[i] <= m_window.to ? inside : outside).push_back(p);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(160, 160, 160), 3));
    painter.drawPoints(OnePointPerPixel(outside));
    painter.setPen(QPen(QColor(20, 60, 160), 3));
    painter.drawPoints(OnePointPerPixel(inside));

    if (m_profile.size() > 1) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPolygonF line;
        for (const QPointF& p : m_profile) line.append({XAt(p.x()), YAt(p.y())});
        painter.setPen(QPen(QColor(20, 140, 60), 1.2));
        painter.drawPolyline(line);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // The mirrored curve as open rings over the whole plot, so that both
    // branches show where they part from the original dots.
    if (m_mirrored) {
        std::vector<QPointF> mirrored;
        mirrored.reserve(m_mirrored->size());
        for (std::size_t i = 0; i < m_mirrored->size(); ++i)
            mirrored.push_back({XAt(m_mirrored->t[i]), YAt(m_mirrored->v[i])});
        painter.setPen(QPen(QColor(210, 40, 40), 1));
        painter.setBrush(Qt::NoBrush);
        for (const QPointF& p : OnePointPerPixel(mirrored)) painter.drawEllipse(p, 2.5, 2.5);
    }
    if (m_t0) {
        painter.setPen(QPen(QColor(210, 40, 40), 1, Qt::DashLine));
        painter.drawLine(QPointF(XAt(*m_t0), area.top()), QPointF(XAt(*m_t0), area.bottom()));
    }
    if (m_dragFrom) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        painter.drawRect(QRectF(QPointF(XAt(*m_dragFrom), area.top()), QPointF(XAt(m_dragTo), area.bottom())));
    }

    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::Text));
    const QRectF axis(area.left(), area.bottom() + 2, area.width(), kAxisSpace);
    painter.drawText(axis, Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_tMin, 'f', 4));
    painter.drawText(axis, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_tMax, 'f', 4));
    painter.drawText(axis, Qt::AlignHCenter | Qt::AlignVCenter,
                     m_kind == timing::ValueKind::Flux ? QStringLiteral("Zeit · Fluss nach oben")
                                                       : QStringLiteral("Zeit · Größenklassen nach unten"));
}

void LightCurvePlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_curve.t.empty()) return;
    m_dragFrom = TimeAt(event->position().x());
    m_dragTo = *m_dragFrom;
    update();
}

void LightCurvePlot::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragFrom) return;
    m_dragTo = TimeAt(event->position().x());
    update();
}

void LightCurvePlot::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragFrom || event->button() != Qt::LeftButton) return;
    m_dragTo = TimeAt(event->position().x());
    const double from = std::max(std::min(*m_dragFrom, m_dragTo), m_tMin);
    const double to = std::min(std::max(*m_dragFrom, m_dragTo), m_tMax);
    m_dragFrom.reset();
    // A click without a drag leaves the window as it was.
    if (XAt(to) - XAt(from) >= 3.0) {
        m_window = {from, to};
        emit WindowSelected(from, to);
    }
    update();
}

FoldPlot::FoldPlot(QWidget* parent) : QWidget(parent) { setMinimumSize(200, 140); }

void FoldPlot::SetFolds(const timing::KvwResult& result) {
    m_result = result;
    update();
}

void FoldPlot::Clear() {
    m_result.reset();
    update();
}

void FoldPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -24);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRectF(area.left(), area.bottom() + 2, area.width(), 20), Qt::AlignCenter,
                     QStringLiteral("S gegen T mit Parabel"));
    if (!m_result || m_result->folds.size() < 2) return;
    const auto& folds = m_result->folds;
    double t0 = folds.front().t, t1 = folds.back().t;
    for (const auto& f : folds) {
        t0 = std::min(t0, f.t);
        t1 = std::max(t1, f.t);
    }
    const double pad = 0.1 * (t1 - t0);
    t0 -= pad;
    t1 += pad;
    double s0 = 0.0, s1 = 0.0;
    for (const auto& f : folds) s1 = std::max(s1, f.s);
    for (int i = 0; i <= 40; ++i) s1 = std::max(s1, m_result->ParabolaAt(t0 + (t1 - t0) * i / 40.0));
    if (s1 <= s0) s1 = s0 + 1.0;
    const auto at = [&](double t, double s) {
        return QPointF(area.left() + (t - t0) / (t1 - t0) * area.width(),
                       area.bottom() - (s - s0) / (s1 - s0) * area.height());
    };
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF parabola;
    for (int i = 0; i <= 60; ++i) {
        const double t = t0 + (t1 - t0) * i / 60.0;
        parabola.append(at(t, m_result->ParabolaAt(t)));
    }
    painter.setPen(QPen(QColor(20, 140, 60), 1.5));
    painter.drawPolyline(parabola);
    painter.setPen(QPen(QColor(20, 60, 160), 1.5));
    painter.setBrush(QColor(20, 60, 160));
    for (const auto& f : folds) painter.drawEllipse(at(f.t, f.s), 3.0, 3.0);
    painter.setPen(QPen(QColor(210, 40, 40), 1, Qt::DashLine));
    const double x = at(m_result->t0, 0).x();
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
}

}  // namespace varitim
