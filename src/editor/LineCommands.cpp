// Copying and removing lines, and the phase buttons.

#include "editor/ReportEditorDlg.h"

namespace varitim {

void CReportEditorDlg::OnNewLineCopy() {
    if (m_lastLine >= m_maxLine) {
        // The caption's unbalanced parenthesis is the text observers know; keep it.
        m_services.MessageBox(u"Bitte neue Datei anlegen", u"Anzahl der Datensätze (Zeilen ist zu groß (>199)",
                              MessageButtons::Ok);
        return;
    }
    const int oldLast = m_lastLine;
    m_lastLine = m_shownLastLine = oldLast + 1;
    for (int k = oldLast; k >= m_currentLine; --k)
        m_lines[static_cast<std::size_t>(k + 1)] = m_lines[static_cast<std::size_t>(k)];
    UpdateData(false);
    OnRefreshPreview();
}

void CReportEditorDlg::OnClearLine() {
    // The header lines always stay in the report.
    if (m_lastLine < kFirstDataLine) return;
    m_lastLine = m_shownLastLine = m_lastLine - 1;
    for (int k = m_currentLine; k <= m_lastLine; ++k)
        m_lines[static_cast<std::size_t>(k)] = m_lines[static_cast<std::size_t>(k + 1)];
    LoadTableLine(m_currentLine);
    UpdateData(false);
    OnRefreshPreview();
}

void CReportEditorDlg::OnPhaseMax() { SetPhase(u"max"); }
void CReportEditorDlg::OnPhaseMin() { SetPhase(u"min"); }

void CReportEditorDlg::SetPhase(std::u16string_view phase) {
    UpdateData(true);
    m_phase = phase;
    UpdateData(false);
}

}  // namespace varitim
