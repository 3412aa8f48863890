// The "v" buttons: one column's value from the current line down to the last line.

#include "editor/ReportEditorDlg.h"

namespace varitim {

// The questions stand in the boxes' captions as observers know them ("Dieser
// Fehler ab dieser für alle Zeilen?" included); keep them word for word.
void CReportEditorDlg::OnFillError() { FillDown(&ReportForm::m_error, u"Dieser Fehler ab dieser für alle Zeilen?"); }
void CReportEditorDlg::OnFillPhot() { FillDown(&ReportForm::m_phot, u"Diese Photometrie für alle Zeilen?"); }
void CReportEditorDlg::OnFillCamera() { FillDown(&ReportForm::m_camera, u"Diese Kamera für alle Zeilen?"); }
void CReportEditorDlg::OnFillFilter() { FillDown(&ReportForm::m_filter, u"Dieses Filter für alle Zeilen?"); }
void CReportEditorDlg::OnFillObserver() { FillDown(&ReportForm::m_ob, u"Dieses Kürzel für alle Zeilen?"); }

void CReportEditorDlg::FillDown(std::u16string ReportForm::*field, std::u16string_view question) {
    UpdateData(true);
    const std::u16string value = this->*field;
    if (m_services.MessageBox(value, std::u16string(question), MessageButtons::YesNo) != MessageAnswer::Yes) return;

    StoreFormIntoLine(m_currentLine);  // keeps every edit of the current line
    for (int i = m_currentLine; i <= m_lastLine; ++i) {
        LoadTableLine(i);
        this->*field = value;
        StoreFormIntoLine(i);
    }
    LoadTableLine(m_currentLine);
    m_shownLine = m_currentLine;
    OnRefreshPreview();
}

}  // namespace varitim
