// Reading, creating and saving report files, and the check before saving.

#include <algorithm>

#include "editor/ReportEditorDlg.h"
#include "report/Cp1252.h"
#include "report/FormCheck.h"
#include "report/LineCodec.h"
#include "report/ReportFile.h"

namespace varitim {
namespace {

const FileDialogRequest kReportFileDialog{FileDialogKind::Open, u".txt", u"Text Files (*.txt)|*.txt|"};

bool IsUsableDelimiter(char c) { return c != '\n' && c != '\r' && c != '\0'; }

std::u16string Shown(const std::u16string& path) { return u"Varitim: " + path; }

// What the observer is told when a save did not fully succeed; never that the
// report was saved when its bytes did not all reach the disk.
std::u16string_view SaveFailureText(WriteStatus status) {
    switch (status) {
        case WriteStatus::Ok: return {};
        case WriteStatus::CannotOpen: return u"File konnte nicht geöffnet werden";
        case WriteStatus::Failed:
            return u"Fehler beim Schreiben: der Bericht wurde nicht gespeichert, die Datei ist unverändert.";
        case WriteStatus::FailedInPlace:
            return u"Fehler beim Schreiben: der Bericht wurde nur zum Teil gespeichert, "
                   u"die Datei kann unvollständig sein.";
        case WriteStatus::NotConfirmed:
            return u"Der Bericht wurde geschrieben, aber das System hat nicht bestätigt, "
                   u"dass er dauerhaft gespeichert ist.";
    }
    return u"Fehler beim Schreiben";
}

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
    const WriteStatus written =
        path ? WriteReportFile(*path, std::span(m_lines).subspan(1, kHeaderLines.size()), m_fileSystem)
             : WriteStatus::CannotOpen;
    if (written != WriteStatus::Ok) {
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
    // Checked before anything is taken from the form: a report that cannot be
    // written changes nothing in memory either.
    ReportFileWriter writer(m_fileSystem);
    if (writer.CheckTarget(m_targetFile) != WriteStatus::Ok) {
        m_services.MessageBox(u"File konnte nicht geöffnet werden", path, MessageButtons::Ok);
        return false;
    }
    UpdateData(true);
    // An observation typed beyond the end of the report (after a folder import
    // or "Clr Zeile" on the last line) would be stored outside it and never
    // written: it becomes the line after the report.
    if (m_currentLine > m_lastLine &&
        Columns() != SplitLineFields(DecodeCp1252(m_lines[static_cast<std::size_t>(m_currentLine)]),
                                     DecodeCp1252(static_cast<unsigned char>(m_delimiter)))) {
        m_currentLine = m_lastLine = std::max(m_lastLine + 1, kFirstDataLine);
        m_shownLine = m_currentLine;
        m_shownLastLine = m_lastLine;
    }
    ValidateForm();
    StoreFormIntoLine(m_currentLine);
    // Only now, with every message of the pull and the check answered, does a
    // file beside the report exist, and only until Write returns.
    const WriteStatus written =
        writer.Write(m_targetFile, std::span(m_lines).subspan(1, static_cast<std::size_t>(m_lastLine)));
    if (written != WriteStatus::Ok)
        m_services.MessageBox(std::u16string(SaveFailureText(written)), path, MessageButtons::Ok);
    OnRefreshPreview();
    return written == WriteStatus::Ok;
}

void CReportEditorDlg::ValidateForm() {
    for (const Finding& finding : CheckForm(*this)) m_services.MessageBox(finding.text, finding.caption, MessageButtons::Ok);
}

}  // namespace varitim
