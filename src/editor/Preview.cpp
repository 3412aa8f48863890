#include "editor/Preview.h"

#include <cstdio>

#include "editor/ReportEditorDlg.h"
#include "report/Cp1252.h"

namespace varitim {

std::u16string BuildPreviewText(const ReportDocument& document) {
    std::u16string preview;
    std::size_t size = 0;
    for (int i = 1; i <= document.m_lastLine; ++i) size += document.m_lines[static_cast<std::size_t>(i)].size() + 8;
    preview.reserve(size);
    for (int i = 1; i <= document.m_lastLine; ++i) {
        char number[16];
        int length = std::snprintf(number, sizeof number, "[%02d] ", i);
        preview.append(number, number + length);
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
