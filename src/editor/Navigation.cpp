// Stepping through the report: each move first stores the form into the current line.

#include "editor/ReportEditorDlg.h"

namespace varitim {

void CReportEditorDlg::OnFirstDataLine() { NavigateTo(Move::FirstDataLine); }
void CReportEditorDlg::OnPreviousLine() { NavigateTo(Move::Previous); }
void CReportEditorDlg::OnNextLine() { NavigateTo(Move::Next); }

void CReportEditorDlg::NavigateTo(Move move) {
    UpdateData(true);  // a failed check has been shown; the move goes on with what was read
    StoreFormIntoLine(m_currentLine);

    int target = 0;
    switch (move) {
        case Move::FirstDataLine:
            // "Das bereits" (not "Das ist", as for "Vorherige Zeile") is the
            // text observers know; keep it. Both captions have two blanks.
            if (m_currentLine <= kFirstDataLine) {
                m_services.MessageBox(u"Das bereits die erste Zeile mit Daten (Zeile 4).\r\nDavor geht nicht",
                                      u"Achtung!  Erste Zeile", MessageButtons::Ok);
                return;
            }
            target = kFirstDataLine;
            break;
        case Move::Previous:
            if (m_currentLine <= kFirstDataLine) {
                m_services.MessageBox(u"Das ist die erste Zeile mit Daten (Zeile 4).\r\nDavor geht nicht",
                                      u"Achtung!  Erste Zeile", MessageButtons::Ok);
                return;
            }
            target = m_currentLine - 1;
            break;
        case Move::Next:
            if (m_currentLine >= m_lastLine) {
                m_services.MessageBox(u"Dateiende, das ist die letzte Zeile.\r\nÄnderungen werden gespeichert",
                                      u"Achtung!  Letzte Zeile", MessageButtons::Ok);
                return;
            }
            target = m_currentLine + 1;
            break;
    }
    m_currentLine = target;
    LoadTableLine(m_currentLine);
    UpdateData(false);
    OnRefreshPreview();
}

}  // namespace varitim
