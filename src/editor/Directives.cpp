// The directive buttons put a keyword in front of the remark.

#include "editor/ReportEditorDlg.h"

namespace varitim {

void CReportEditorDlg::OnDirectiveTyp() { PrependDirective(u"#TYP "); }
void CReportEditorDlg::OnDirectivePer() { PrependDirective(u"#PER "); }
void CReportEditorDlg::OnDirectiveEpo() { PrependDirective(u"#EPO "); }
void CReportEditorDlg::OnDirectiveRedu() { PrependDirective(u"#REDU "); }

void CReportEditorDlg::PrependDirective(std::u16string_view keyword) {
    UpdateData(true);
    m_remark.insert(0, keyword);
    UpdateData(false);
}

}  // namespace varitim
