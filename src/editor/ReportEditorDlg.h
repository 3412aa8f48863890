#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditedReport.h"
#include "editor/PlatformServices.h"
#include "report/FileSystem.h"
#include "report/ReportDocument.h"

namespace varitim {

inline constexpr std::u16string_view kApplicationName = u"VaritimCreator";
inline constexpr std::u16string_view kWindowTitle = u"VaritimCreator 0.73";

// The editor: owns the report and the form for the whole run and carries out
// every command. It knows nothing of the window; it meets it only through the
// platform services (message boxes, file dialogs, the controls' texts). Each
// handler pulls the form where it needs what was typed, calls the operations
// of the edited report, pushes the form and rebuilds the preview.
class CReportEditorDlg : public ReportForm {
public:
    // Report files are read and written through fileSystem.
    explicit CReportEditorDlg(IPlatformServices& services, FileSystem& fileSystem = NativeFileSystem());

    // Start-up: header lines, delimiter, counters, then a push.
    void OnInitDialog();

    // The report: its table, counters, delimiter and target, read-only.
    const ReportDocument& Report() const { return m_report.View(); }
    // Puts a whole report in place and loads its current line into the form.
    void ReplaceReport(ReportDocument document);

    // TRUE pulls the controls into the members (with the checks), FALSE pushes
    // the members into the controls. Answers whether every check passed.
    bool UpdateData(bool saveAndValidate = true);


    // Sets the sixteen fields from the text of a line and the shown counters
    // from the document's counters.
    void LoadLineIntoForm(std::u16string_view lineText);
    // Loads table line n (decoded from Windows-1252).
    void LoadTableLine(int n);
    // Overwrites table line n with the data line built from the form.
    void StoreFormIntoLine(int n);

    // Report files.
    void OnReadFile();
    void OnNewFile();
    // Answers whether the report reached the disk.
    bool OnSaveChanges();
    void ValidateForm();

    // Heliocentric Julian Date.
    void OnComputeJdHel();

    // Light-curve files.
    void OnFromLightCurveName();
    void OnFromAllLightCurves();
    void OnOpenLightCurve();

    // Line editing.
    void OnFirstDataLine();
    void OnPreviousLine();
    void OnNextLine();
    void OnNewLineCopy();
    void OnClearLine();
    void OnPhaseMax();
    void OnPhaseMin();
    void OnFillError();
    void OnFillPhot();
    void OnFillCamera();
    void OnFillFilter();
    void OnFillObserver();
    void OnDirectiveTyp();
    void OnDirectivePer();
    void OnDirectiveEpo();
    void OnDirectiveRedu();
    void OnRefreshPreview();

    // The shell's own commands. OnOK answers whether the window may close.
    bool OnOK();
    void OnHelp();

    // Runs the handler of a command button; answers false for a control that
    // is no command of the editor ("OK, Ende" and "Abbrechen" belong to the
    // window, which asks OnOK or closes at once).
    bool OnCommand(ControlId id);

private:
    // The pull of UpdateData(true); answers the controls whose check failed.
    std::vector<ControlId> Pull();
    // The star whose coordinates the form holds: constellation and star name
    // with the blanks around them trimmed. Both empty: no star.
    struct Star {
        std::u16string constellation;
        std::u16string name;
        bool Empty() const { return constellation.empty() && name.empty(); }
        bool operator==(const Star&) const = default;
    };
    Star FormStar() const;

    enum class Move { FirstDataLine, Previous, Next };
    void NavigateTo(Move move);
    void FillDown(std::size_t column, std::u16string_view question);
    void PrependDirective(std::u16string_view keyword);
    void SetPhase(std::u16string_view phase);

    IPlatformServices& m_services;
    FileSystem& m_fileSystem;
    EditedReport m_report;
    // The star the coordinates were typed for; none until they are first changed.
    std::optional<Star> m_coordinatesStar;
};

// The text of the "Hilfe" button.
extern const std::u16string_view kHelpText;

}  // namespace varitim
