#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/ReportCheck.h"
#include "editor/EditedReport.h"
#include "editor/PlatformServices.h"
#include "report/FileSystem.h"
#include "report/ReportFile.h"
#include "report/ReportDocument.h"

namespace varitim {

inline constexpr std::u16string_view kApplicationName = u"VaritimCreator";
inline constexpr std::u16string_view kWindowTitle = u"VaritimCreator 0.73";

// What the editor's preview and findings were last made from.
struct ShownReport {
    std::vector<std::string> lines;
    char delimiter = '\0';
    std::uint64_t revision = 0;  // the report's revision when its lines were last found equal to these
    CheckContext context;
};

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
    // The report with its steps back, read-only.
    const EditedReport& Edited() const { return m_report; }

    // Whether the report differs from what was last read, created or saved:
    // its lines, its delimiter, the form where it differs from its line, or
    // a control typed into since the last push.
    bool HasUnsavedChanges();
    // The window's title: the application and version, the report's file name,
    // and "*" while something is unsaved.
    std::u16string WindowTitle();

    // A report file given from outside the window (the command line, a file
    // dropped onto the window): read as "Varitim-Datei lesen" reads it, after
    // the question about unsaved changes.
    void OpenReport(const std::u16string& path);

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
    // Reads the report at the path the observer gave (the file dialog, the
    // command line, a file dropped onto the window), with the messages of
    // "Varitim-Datei lesen". Answers whether it was read.
    bool ReadReport(const std::u16string& chosen);
    void OnNewFile();
    // Answers whether the report reached the disk.
    bool OnSaveChanges();
    void ValidateForm();

    // Heliocentric Julian Date.
    void OnComputeJdHel();
    // "Minimum aus Messreihe …": the time, its error and the points from a
    // photometry file, through the services' dialog.
    void OnMinimumFromSeries();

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
    // The findings of the whole-report check as of the last rebuild of the preview.
    const std::vector<ReportFinding>& Findings() const { return m_findings; }
    // Moves to report line `line` as the navigation buttons do: pulls the form
    // and stores it into the current line first. A line outside the data lines
    // (the header, or past the last line) moves to the nearest data line.
    void GoToLine(int line);

    // "Rückgängig": takes back the last command that changed the report or the form.
    void OnUndo();

    // The shell's own commands. OnOK and OnCancel (Escape, "Abbrechen", the
    // close box) answer whether the window may close.
    bool OnOK();
    bool OnCancel();
    void OnHelp();

    // Runs the handler of a command button; answers false for a control that
    // is no command of the editor ("OK, Ende" and "Abbrechen" belong to the
    // window, which asks OnOK or closes at once).
    bool OnCommand(ControlId id);

private:
    bool RunCommand(ControlId id);
    // Each command is one step back: what it changed is noted between these.
    struct StepStart {
        LineFields form;
        int shownLine = 0;
        int shownLastLine = 0;
    };
    StepStart BeginStep();
    void EndStep(const StepStart& start, bool hidden = false);

public:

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

    // Asks before unsaved changes are thrown away; answers whether to go on.
    bool MayDiscardChanges();
    // What was read, created or saved last, to tell unsaved changes.
    void NoteSaved();
    // After a failed save: asks for another name; answers the chosen file.
    std::optional<std::filesystem::path> AskSaveElsewhere(const std::u16string& caption);
    // The file as it was when last read or written, to tell another program's changes.
    void NoteStamp(const std::filesystem::path& file, std::optional<FileStamp> stamp);
    // The report file's bytes for the report as it stands.
    ReportBytes ReportBytesNow();
    bool ChangedOnDisk(const std::filesystem::path& file) const;

    enum class Move { FirstDataLine, Previous, Next, ToLine };
    // `line`: the target of Move::ToLine, a data line.
    void NavigateTo(Move move, int line = 0);
    void FillDown(std::size_t column, std::u16string_view question);
    void PrependDirective(std::u16string_view keyword);
    void SetPhase(std::u16string_view phase);
    // The star's coordinates in degrees, as "JD hel berechnen" forms them.
    std::pair<double, double> FormCoordinates() const;

    IPlatformServices& m_services;
    FileSystem& m_fileSystem;
    // Kept for the session, so that it looks for a crash's leftovers once per report.
    ReportFileWriter m_writer{m_fileSystem};
    EditedReport m_report;
    std::vector<std::string> m_savedLines;
    char m_savedDelimiter = '\0';
    // The report's revision when its lines were last found equal to the saved ones.
    std::optional<std::uint64_t> m_savedRevision;
    std::map<std::filesystem::path, FileStamp> m_stamps;
    // The bytes last built for a save, and the report's revision they were built from.
    struct BytesAt {
        std::uint64_t revision = 0;
        ReportBytes bytes;
    };
    std::optional<BytesAt> m_reportBytes;
    // The star the coordinates were typed for; none until they are first changed.
    std::optional<Star> m_coordinatesStar;
    std::vector<ReportFinding> m_findings;
    // What the preview and the findings were last made from.
    std::optional<ShownReport> m_shownSource;
    // The preview as it stands has reached the window: pushes leave it out.
    bool m_previewPushed = false;
};

// The text of the "Hilfe" button.
extern const std::u16string_view kHelpText;

}  // namespace varitim
