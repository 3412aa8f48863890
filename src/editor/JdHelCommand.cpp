// "JD hel berechnen": the heliocentric JD from the form's geocentric JD and
// the star's coordinates.

#include <cmath>
#include <string_view>

#include "astro/HeliocentricCorrection.h"
#include "editor/ReportEditorDlg.h"
#include "report/NumberText.h"

namespace varitim {
namespace {

constexpr double kJdReduction = 2400000.0;
// Only the first 39 characters of the JD text count: the most that the
// field's text buffer has ever held.
constexpr std::size_t kJdTextCharacters = 39;

constexpr std::u16string_view kOutOfRangeCaption = u"JD hel berechnen";
constexpr std::u16string_view kOutOfRangeText =
    u"Für dieses JD geozentrisch lässt sich das heliozentrische JD nicht berechnen.\r\n"
    u"Das Datum muss zwischen den Jahren -1000 und 5000 liegen; "
    u"JD heliozentrisch bleibt unverändert.";

}  // namespace

void CReportEditorDlg::OnComputeJdHel() {
    UpdateData(true);

    // The coordinates are formed in single precision, as the fields hold them.
    const float raDegrees = static_cast<float>(m_raMinutes) * 0.25f + static_cast<float>(m_raHours) * 15.0f;
    // The arcminutes take the sign of the degrees, as catalogues write a
    // southern declination: −66° 33′ is −66.55°, and "-0" with 18′ is −0.3°.
    const float arcDegrees = m_deMinutes / 60.0f;
    const float decDegrees = std::signbit(m_deDegrees) ? m_deDegrees - arcDegrees : m_deDegrees + arcDegrees;

    // Reads like atof but always with a point: a comma ends the number, a text
    // without a leading number gives 0.
    double jd = ReadLeadingNumber(std::u16string_view(m_jdGeo).substr(0, kJdTextCharacters));
    if (jd > kJdReduction) jd -= kJdReduction;

    const double correction =
        IsWithinSolarTheoryRange(jd)
            ? HeliocentricCorrection(jd, static_cast<double>(raDegrees), static_cast<double>(decDegrees))
            : std::nan("");
    const double heliocentric = correction + jd;
    if (!std::isfinite(heliocentric)) {
        m_services.MessageBox(std::u16string(kOutOfRangeText), std::u16string(kOutOfRangeCaption), MessageButtons::Ok);
        return;
    }

    m_jdHel = Widen(FormatFixed(heliocentric, 5));
    UpdateData(false);
    OnRefreshPreview();
}

}  // namespace varitim
