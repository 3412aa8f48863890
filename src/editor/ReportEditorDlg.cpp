#include "editor/ReportEditorDlg.h"

#include "report/Cp1252.h"
#include "report/LineCodec.h"

namespace varitim {

CReportEditorDlg::CReportEditorDlg(IPlatformServices& services, FileSystem& fileSystem)
    : m_services(services), m_fileSystem(fileSystem) {}

void CReportEditorDlg::OnInitDialog() {
    UpdateData(false);  // the window's first push, with every member empty or zero
    m_maxLine = kMaxLine;
    m_shownLine = m_currentLine = m_shownLastLine = m_lastLine = kFirstDataLine;
    for (std::size_t i = 0; i < kHeaderLines.size(); ++i) m_lines[i + 1] = kHeaderLines[i];
    m_delimiter = '|';
    UpdateData(false);
}

bool CReportEditorDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) return PullForm(*this, m_services);
    PushForm(*this, m_services);
    return true;
}

void CReportEditorDlg::LoadLineIntoForm(std::u16string_view lineText) {
    SetColumns(SplitLineFields(lineText, DecodeCp1252(static_cast<unsigned char>(m_delimiter))));
    m_shownLine = m_currentLine;
    m_shownLastLine = m_lastLine;
}

void CReportEditorDlg::LoadTableLine(int n) { LoadLineIntoForm(DecodeCp1252(m_lines.at(static_cast<std::size_t>(n)))); }

void CReportEditorDlg::StoreFormIntoLine(int n) {
    m_lines.at(static_cast<std::size_t>(n)) = BuildDataLine(Columns(), m_delimiter);
}

std::optional<std::filesystem::path> ToFileSystemPath(const std::u16string& text) {
    if (text.empty()) return std::nullopt;
    try {
        return std::filesystem::path(text);
    } catch (const std::exception&) {
        return std::nullopt;  // not representable in the file system's encoding
    }
}

}  // namespace varitim
