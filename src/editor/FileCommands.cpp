// Reading, creating and saving report files, and the check before saving.

#include <algorithm>

#include "editor/ReportEditorDlg.h"
#include "report/FormCheck.h"
#include "report/ReportFile.h"

namespace varitim {
namespace {

const FileDialogRequest kReportFileDialog{FileDialogKind::Open, u".txt", u"Text Files (*.txt)|*.txt|"};

bool IsUsableDelimiter(char c) { return c != '\n' && c != '\r' && c != '\0'; }

std::u16string Shown(const std::u16string& path) { return u"Varitim: " + path; }

}  // namespace

void CReportEditorDlg::OnReadFile() {
    std::optional<std::u16string> chosen = m_services.FileDialog(kReportFileDialog);
    if (!chosen) return;
    std::optional<std::filesystem::path> path = ToFileSystemPath(*chosen);
    ReadOutcome file = path ? ReadReportFile(*path) : ReadOutcome{};

    // Nothing of the report in memory changes until the file is accepted, so
    // that a later save can never write it over a file that was refused.
    if (file.status == ReadOutcome::Status::CannotOpen) {
        m_services.MessageBox(u"Datei nicht lesbar", *chosen, MessageButtons::Ok);
        return;
    }
    const std::string firstLine = file.lines.empty() ? std::string() : file.lines.front();
    if (firstLine.find("VarTim") == std::string::npos && firstLine.find("Varitim") == std::string::npos) {
        m_services.MessageBox(u"Erste Zeile muss Varitim oder VarTim enthalten", u"Fehler in ersten Zeile:",
                              MessageButtons::Ok);
        return;
    }
    if (file.status == ReadOutcome::Status::TooManyLines) {
        m_services.MessageBox(u"Die Datei hat mehr als 199 Zeilen. Ein Bericht kann höchstens 199 Zeilen haben; "
                              u"die Datei wurde nicht gelesen.",
                              *chosen, MessageButtons::Ok);
        return;
    }

    m_targetFile = *path;
    const int fileLines = static_cast<int>(file.lines.size());
    for (int k = 1; k <= fileLines; ++k) m_lines[static_cast<std::size_t>(k)] = std::move(file.lines[static_cast<std::size_t>(k - 1)]);

    const std::string secondLine = fileLines >= 2 ? m_lines[2] : std::string();
    const auto equals = secondLine.find('=');
    if (equals == std::string::npos || equals + 1 >= secondLine.size() || !IsUsableDelimiter(secondLine[equals + 1]))
        m_services.MessageBox(u"Zweite Zeile muss ein '=' enthalten", u"Fehler in zweiter Zeile:", MessageButtons::Ok);
    else
        m_delimiter = secondLine[equals + 1];

    // A file of one or two lines still makes a whole report: the header lines
    // it lacks come from the start-up header, so that the first observation
    // typed lands in a data line and not in a header slot.
    if (fileLines < 2) m_lines[2] = "#DELIM=" + std::string(1, m_delimiter) + "\n";
    if (fileLines < 3) m_lines[3] = kHeaderLines[2];
    const int tableLines = std::max(fileLines, kFirstDataLine - 1);
    // The free line for a further observation, when the table has room for it.
    if (tableLines < m_maxLine) {
        m_lines[static_cast<std::size_t>(tableLines + 1)].clear();
        m_lastLine = tableLines + 1;
    } else {
        m_lastLine = m_maxLine;
    }

    // The line the form edited may lie beyond the report just read: edit its last line then.
    if (m_currentLine > m_lastLine) m_currentLine = m_lastLine;
    LoadTableLine(m_currentLine);
    m_pathShown = Shown(*chosen);
    UpdateData(false);
    OnRefreshPreview();
}

void CReportEditorDlg::OnNewFile() {
    m_services.MessageBox(u"Varitim_Datum_KSO-Kürzel.txt", u"Empfehlung für den Dateinamen", MessageButtons::Ok);
    FileDialogRequest request = kReportFileDialog;
    request.kind = FileDialogKind::Save;
    std::optional<std::u16string> chosen = m_services.FileDialog(request);
    if (!chosen) return;

    std::optional<std::filesystem::path> path = ToFileSystemPath(*chosen);
    const auto written = path ? WriteReportFile(*path, std::span(m_lines).subspan(1, kHeaderLines.size()))
                              : ReportFileWriter::Status::CannotOpen;
    if (written != ReportFileWriter::Status::Ok) {
        m_services.MessageBox(u"Datei konnte nicht angelegt werden", *chosen, MessageButtons::Ok);
        return;
    }

    m_lines[kFirstDataLine].clear();
    m_targetFile = *path;
    m_lastLine = m_shownLastLine = m_currentLine = m_shownLine = kFirstDataLine;
    m_pathShown = Shown(*chosen);
    LoadTableLine(kFirstDataLine);
    UpdateData(false);
    OnRefreshPreview();
}

bool CReportEditorDlg::OnSaveChanges() {
    const std::u16string path = m_targetFile.u16string();
    if (m_targetFile.empty()) {
        m_services.MessageBox(u"Ziel-File nicht festgelegt", u"File konnte nicht geöffnet werden", MessageButtons::Ok);
        return false;
    }
    ReportFileWriter writer;
    if (writer.Open(m_targetFile) != ReportFileWriter::Status::Ok) {
        m_services.MessageBox(u"File konnte nicht geöffnet werden", path, MessageButtons::Ok);
        return false;
    }
    UpdateData(true);
    ValidateForm();
    StoreFormIntoLine(m_currentLine);
    const bool written = writer.Commit(std::span(m_lines).subspan(1, static_cast<std::size_t>(m_lastLine))) ==
                         ReportFileWriter::Status::Ok;
    if (!written)
        m_services.MessageBox(u"Fehler beim Schreiben: der Bericht wurde nicht gespeichert, "
                              u"die Datei ist unverändert.",
                              path, MessageButtons::Ok);
    OnRefreshPreview();
    return written;
}

void CReportEditorDlg::ValidateForm() {
    for (const Finding& finding : CheckForm(*this)) m_services.MessageBox(finding.text, finding.caption, MessageButtons::Ok);
}

}  // namespace varitim
