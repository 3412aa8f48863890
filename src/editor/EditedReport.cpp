#include "editor/EditedReport.h"

#include <algorithm>

#include "report/Cp1252.h"

namespace varitim {

std::span<const std::string> EditedReport::ReportLines() const {
    return std::span(m_doc.m_lines).subspan(1, static_cast<std::size_t>(m_doc.m_lastLine));
}

void EditedReport::Start() {
    m_doc.m_maxLine = kMaxLine;
    m_doc.m_currentLine = m_doc.m_lastLine = kFirstDataLine;
    for (std::size_t i = 0; i < kHeaderLines.size(); ++i) m_doc.m_lines[i + 1] = kHeaderLines[i];
    m_doc.m_delimiter = '|';
}

void EditedReport::Adopt(const std::filesystem::path& target, std::vector<std::string> lines) {
    m_doc.m_targetFile = target;
    const int tableLines = static_cast<int>(lines.size());
    for (int k = 1; k <= tableLines; ++k)
        m_doc.m_lines[static_cast<std::size_t>(k)] = std::move(lines[static_cast<std::size_t>(k - 1)]);
    // The free line for a further observation, when the table has room for it.
    if (tableLines < m_doc.m_maxLine) {
        m_doc.m_lines[static_cast<std::size_t>(tableLines + 1)].clear();
        m_doc.m_lastLine = tableLines + 1;
    } else {
        m_doc.m_lastLine = m_doc.m_maxLine;
    }
    // The line the form edited may lie beyond the report just read: edit its last line then.
    m_doc.m_currentLine = std::min(m_doc.m_currentLine, m_doc.m_lastLine);
}

void EditedReport::StartNewFile(const std::filesystem::path& target) {
    m_doc.m_lines[kFirstDataLine].clear();
    m_doc.m_targetFile = target;
    m_doc.m_lastLine = m_doc.m_currentLine = kFirstDataLine;
}

LineFields EditedReport::Fields(int n) const {
    return SplitLineFields(DecodeCp1252(Line(n)), DecodeCp1252(static_cast<unsigned char>(m_doc.m_delimiter)));
}

void EditedReport::Store(int n, const LineFields& fields) {
    m_doc.m_lines.at(static_cast<std::size_t>(n)) = BuildDataLine(fields, m_doc.m_delimiter);
}

void EditedReport::ExtendToCurrentLine() {
    m_doc.m_currentLine = m_doc.m_lastLine = std::max(m_doc.m_lastLine + 1, kFirstDataLine);
}

bool EditedReport::InsertCopy() {
    if (m_doc.m_lastLine >= m_doc.m_maxLine) return false;
    const int oldLast = m_doc.m_lastLine;
    m_doc.m_lastLine = oldLast + 1;
    // Moved, not copied: each line's text goes one down, and the current
    // line, the last to move, is copied into its own place again.
    for (int k = oldLast; k > m_doc.m_currentLine; --k)
        m_doc.m_lines[static_cast<std::size_t>(k + 1)].swap(m_doc.m_lines[static_cast<std::size_t>(k)]);
    if (m_doc.m_currentLine <= oldLast)
        m_doc.m_lines[static_cast<std::size_t>(m_doc.m_currentLine + 1)] =
            m_doc.m_lines[static_cast<std::size_t>(m_doc.m_currentLine)];
    return true;
}

void EditedReport::RemoveCurrentLine() {
    m_doc.m_lastLine -= 1;
    for (int k = m_doc.m_currentLine; k <= m_doc.m_lastLine; ++k)
        m_doc.m_lines[static_cast<std::size_t>(k)] = m_doc.m_lines[static_cast<std::size_t>(k + 1)];
}

void EditedReport::FillDown(std::size_t column, const std::u16string& value) {
    for (int i = m_doc.m_currentLine; i <= m_doc.m_lastLine; ++i) {
        LineFields fields = Fields(i);
        fields.at(column) = value;
        Store(i, fields);
    }
}

EditedReport::ImportResult EditedReport::BeginImport() {
    // Started beyond the last line, the import runs as from the line after the
    // report: lines that "Clr Zeile" took out stay out.
    const bool startsBeyondLast = m_doc.m_currentLine > m_doc.m_lastLine;
    const int startLine = startsBeyondLast ? std::max(m_doc.m_lastLine + 1, kFirstDataLine) : m_doc.m_lastLine;
    if (startLine >= m_doc.m_maxLine) return {0, true, false};
    if (startsBeyondLast) m_doc.m_currentLine = m_doc.m_lastLine = startLine;
    m_importStartsOnLast = m_doc.m_currentLine == m_doc.m_lastLine;
    return {};
}

void EditedReport::ImportOne(LineFields& fields) {
    // Each file's line goes into the current line, after a copy of the
    // current line's stored text has been put behind it for the next file.
    InsertCopy();
    Store(m_doc.m_currentLine, fields);
    ++m_doc.m_currentLine;
    fields = Fields(m_doc.m_currentLine);
}

bool EditedReport::EndImport() {
    // Started on the report's last line, the copy left behind is that empty
    // or stored last line once more, and is dropped; started before it, the
    // copy is the start line itself moved down, and stays.
    if (!m_importStartsOnLast) return false;
    --m_doc.m_lastLine;
    return true;
}

}  // namespace varitim
