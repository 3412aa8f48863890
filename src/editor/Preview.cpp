#include "editor/Preview.h"

#include "editor/ReportEditorDlg.h"
#include "report/Cp1252.h"

namespace varitim {

std::u16string BuildPreviewText(const ReportDocument& document) {
    std::u16string preview;
    std::size_t size = 0;
    for (int i = 1; i <= document.m_lastLine; ++i) size += document.m_lines[static_cast<std::size_t>(i)].size() + 8;
    preview.reserve(size);
    for (int i = 1; i <= document.m_lastLine; ++i) {
        // "[%02d] ": at least two digits, zero-padded.
        preview.push_back(u'[');
        if (i >= 100) preview.push_back(static_cast<char16_t>(u'0' + i / 100));
        preview.push_back(static_cast<char16_t>(u'0' + i / 10 % 10));
        preview.push_back(static_cast<char16_t>(u'0' + i % 10));
        preview += u"] ";
        for (char byte : document.m_lines[static_cast<std::size_t>(i)]) preview.push_back(DecodeCp1252(static_cast<unsigned char>(byte)));
        preview += u"\r\n";
    }
    return preview;
}

void CReportEditorDlg::OnRefreshPreview() {
    m_preview = BuildPreviewText(*this);
    UpdateData(false);
}

}  // namespace varitim
