// Reading, creating and saving report files, and the check before saving.

#include <algorithm>

#include "editor/ReportEditorDlg.h"
#include "report/Cp1252.h"
#include "report/FormCheck.h"
#include "report/LineCodec.h"
#include "report/ReportFile.h"
#include "report/ReportFormat.h"

namespace varitim {
namespace {

const FileDialogRequest kReportFileDialog{FileDialogKind::Open, u".txt", u"Text Files (*.txt)|*.txt|"};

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
    if (!HasReportKeyword(firstLine)) {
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

    const std::optional<char> delimiter =
        DelimiterOfSecondLine(file.lines.size() >= 2 ? std::string_view(file.lines[1]) : std::string_view());
    if (delimiter)
        m_report.SetDelimiter(*delimiter);
    else
        m_services.MessageBox(u"Zweite Zeile muss ein '=' enthalten", u"Fehler in zweiter Zeile:", MessageButtons::Ok);
    m_report.Adopt(*path, CompleteHeader(std::move(file.lines), m_report.Delimiter()));

    LoadTableLine(m_report.CurrentLine());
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
        path ? WriteReportFile(*path, m_report.ReportLines().first(kHeaderLines.size()), m_fileSystem)
             : WriteStatus::CannotOpen;
    if (written != WriteStatus::Ok) {
        m_services.MessageBox(u"Datei konnte nicht angelegt werden", *chosen, MessageButtons::Ok);
        return;
    }

    m_report.StartNewFile(*path);
    m_pathShown = Shown(*chosen);
    LoadTableLine(kFirstDataLine);
    UpdateData(false);
    OnRefreshPreview();
}

bool CReportEditorDlg::OnSaveChanges() {
    const std::filesystem::path target = m_report.Target();
    const std::u16string path = target.u16string();
    if (target.empty()) {
        m_services.MessageBox(u"Ziel-File nicht festgelegt", u"File konnte nicht geöffnet werden", MessageButtons::Ok);
        return false;
    }
    // Checked before anything is taken from the form: a report that cannot be
    // written changes nothing in memory either.
    ReportFileWriter writer(m_fileSystem);
    if (writer.CheckTarget(target) != WriteStatus::Ok) {
        m_services.MessageBox(u"File konnte nicht geöffnet werden", path, MessageButtons::Ok);
        return false;
    }
    UpdateData(true);
    // An observation typed beyond the end of the report (after a folder import
    // or "Clr Zeile" on the last line) would be stored outside it and never
    // written: it becomes the line after the report.
    if (m_report.CurrentLine() > m_report.LastLine() && Columns() != m_report.Fields(m_report.CurrentLine())) {
        m_report.ExtendToCurrentLine();
        m_shownLine = m_report.CurrentLine();
        m_shownLastLine = m_report.LastLine();
    }
    ValidateForm();
    StoreFormIntoLine(m_report.CurrentLine());
    // Only now, with every message of the pull and the check answered, does a
    // file beside the report exist, and only until Write returns.
    const WriteStatus written = writer.Write(target, m_report.ReportLines());
    if (written != WriteStatus::Ok)
        m_services.MessageBox(std::u16string(SaveFailureText(written)), path, MessageButtons::Ok);
    OnRefreshPreview();
    return written == WriteStatus::Ok;
}

void CReportEditorDlg::ValidateForm() {
    for (const Finding& finding : CheckForm(*this)) m_services.MessageBox(finding.text, finding.caption, MessageButtons::Ok);
}

}  // namespace varitim
