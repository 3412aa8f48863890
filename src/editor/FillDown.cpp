// The "v" buttons: one column's value from the current line down to the last line.

#include "editor/ReportEditorDlg.h"

namespace varitim {

// The questions stand in the boxes' captions as observers know them ("Dieser
// Fehler ab dieser für alle Zeilen?" included); keep them word for word.
void CReportEditorDlg::OnFillError() { FillDown(kColumnError, u"Dieser Fehler ab dieser für alle Zeilen?"); }
void CReportEditorDlg::OnFillPhot() { FillDown(kColumnPhot, u"Diese Photometrie für alle Zeilen?"); }
void CReportEditorDlg::OnFillCamera() { FillDown(kColumnCamera, u"Diese Kamera für alle Zeilen?"); }
void CReportEditorDlg::OnFillFilter() { FillDown(kColumnFilter, u"Dieses Filter für alle Zeilen?"); }
void CReportEditorDlg::OnFillObserver() { FillDown(kColumnOb, u"Dieses Kürzel für alle Zeilen?"); }

void CReportEditorDlg::FillDown(std::size_t column, std::u16string_view question) {
    UpdateData(true);
    const std::u16string value = this->*kColumnFields[column];
    if (m_services.MessageBox(value, std::u16string(question), MessageButtons::YesNo) != MessageAnswer::Yes) return;

    StoreFormIntoLine(m_report.CurrentLine());  // keeps every edit of the current line
    m_report.FillDown(column, value);
    LoadTableLine(m_report.CurrentLine());
    OnRefreshPreview();
}

}  // namespace varitim
