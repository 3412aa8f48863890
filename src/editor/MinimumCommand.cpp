// "Minimum aus Messreihe …": the time of a minimum or maximum, its error and
// the number of points, determined from a photometry file in the dialog, go
// into the form in the report's own terms.

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "astro/HeliocentricCorrection.h"
#include "editor/MinimumCommand.h"
#include "editor/ReportEditorDlg.h"
#include "report/NumberText.h"
#include "timing/BarycentricTime.h"

namespace varitim {
namespace {

constexpr double kJdReduction = 2400000.0;
constexpr std::u16string_view kCaption = u"Minimum aus Messreihe";

}  // namespace

std::u16string FromUtf8(std::string_view text) {
    // The timing library's messages are UTF-8; a broken sequence becomes U+FFFD.
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The bytes that follow the lead byte; 4 marks a byte no sequence starts with.
        std::size_t extra = 4;
        if (lead < 0x80) extra = 0;
        else if ((lead & 0xE0) == 0xC0) extra = 1;
        else if ((lead & 0xF0) == 0xE0) extra = 2;
        else if ((lead & 0xF8) == 0xF0) extra = 3;
        char32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
        bool good = extra < 4 && i + extra < text.size();
        for (std::size_t k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (!good) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += extra + 1;
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::optional<double> GeocentricFromHeliocentric(double hjdReduced, double raDegrees, double decDegrees) {
    // Δt changes by at most some 1e-6 d per day, so the fixed point settles
    // within three steps; the cap guards against inputs outside the theory.
    double jd = hjdReduced;
    for (int step = 0; step < 20; ++step) {
        if (!IsWithinSolarTheoryRange(jd)) return std::nullopt;
        const double next = hjdReduced - HeliocentricCorrection(jd, raDegrees, decDegrees);
        if (!std::isfinite(next)) return std::nullopt;
        if (std::abs(next - jd) < 1e-9) return next;
        jd = next;
    }
    return std::nullopt;
}

std::u16string TimingErrorText(double sigma) {
    // The field keeps five decimals; an error that would round to zero
    // claims a precision no photometry has.
    const double shown = std::isfinite(sigma) && sigma > 0.00001 ? sigma : 0.00001;
    return Widen(FormatFixed(shown, 5));
}

std::pair<double, double> CReportEditorDlg::FormCoordinates() const {
    // As "JD hel berechnen" forms them: single precision, the arcminutes
    // taking the sign of the degrees.
    const float raDegrees = static_cast<float>(m_raMinutes) * 0.25f + static_cast<float>(m_raHours) * 15.0f;
    const float arcDegrees = m_deMinutes / 60.0f;
    const float decDegrees = std::signbit(m_deDegrees) ? m_deDegrees - arcDegrees : m_deDegrees + arcDegrees;
    return {static_cast<double>(raDegrees), static_cast<double>(decDegrees)};
}

void CReportEditorDlg::OnMinimumFromSeries() {
    // Coordinates typed but not yet pulled would give the dialog the old star.
    UpdateData(true);
    const auto [raDegrees, decDegrees] = FormCoordinates();
    const std::optional<TimingChoice> choice = m_services.RunTimingDialog({raDegrees, decDegrees});
    if (!choice) return;
    // Whatever was typed while the dialog was open counts before the fill.
    UpdateData(true);
    const auto [ra, dec] = FormCoordinates();

    // The report's lines hold JD geo as a full Julian Date and JD hel reduced
    // by 2400000, as "JD hel berechnen" writes it.
    double time = choice->time;
    TimingScale scale = choice->scale;
    if (scale == TimingScale::BjdTdb) {
        const timing::TimeConversion converted = timing::BjdTdbToJdUtc(time, ra, dec);
        if (!converted.jd) {
            m_services.MessageBox(FromUtf8(converted.refusal), std::u16string(kCaption), MessageButtons::Ok);
            return;
        }
        time = *converted.jd;
        scale = TimingScale::JdUtc;
    }
    if (scale == TimingScale::HjdUtc) {
        const double hjdReduced = time - kJdReduction;
        const std::optional<double> geo = GeocentricFromHeliocentric(hjdReduced, ra, dec);
        if (!geo) {
            m_services.MessageBox(u"Für dieses HJD lässt sich das geozentrische JD nicht berechnen.\r\n"
                                  u"Das Datum muss zwischen den Jahren -1000 und 5000 liegen; "
                                  u"das Formular bleibt unverändert.",
                                  std::u16string(kCaption), MessageButtons::Ok);
            return;
        }
        m_jdHel = Widen(FormatFixed(hjdReduced, 5));
        m_jdGeo = Widen(FormatFixed(*geo + kJdReduction, 5));
    } else {
        m_jdGeo = Widen(FormatFixed(time, 5));
    }
    m_error = TimingErrorText(choice->sigma);
    m_count = FormatInteger(choice->n);
    m_phase = choice->maximum ? u"max" : u"min";
    UpdateData(false);
    OnRefreshPreview();
}

}  // namespace varitim
