// Copying and removing lines, and the phase buttons.

#include "editor/ReportEditorDlg.h"

namespace varitim {

void CReportEditorDlg::OnNewLineCopy() {
    if (!m_report.InsertCopy()) {
        // The caption's unbalanced parenthesis is the text observers know; keep it.
        m_services.MessageBox(u"Bitte neue Datei anlegen", u"Anzahl der Datensätze (Zeilen ist zu groß (>199)",
                              MessageButtons::Ok);
        return;
    }
    m_shownLastLine = m_report.LastLine();
    UpdateData(false);
    OnRefreshPreview();
}

void CReportEditorDlg::OnClearLine() {
    // The header lines always stay in the report.
    if (m_report.LastLine() < kFirstDataLine) return;
    m_report.RemoveCurrentLine();
    LoadTableLine(m_report.CurrentLine());
    UpdateData(false);
    OnRefreshPreview();
}

void CReportEditorDlg::OnUndo() {
    const std::optional<UndoStep> step = m_report.Undo();
    if (!step) return;
    SetColumns(step->form);
    m_shownLine = step->shownLine;
    m_shownLastLine = step->shownLastLine;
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
