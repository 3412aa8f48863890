// The command table: which handler each button of the window runs.

#include "editor/ReportEditorDlg.h"

namespace varitim {

bool CReportEditorDlg::OnCommand(ControlId id) {
    // Every control is named and there is no default branch, so a control
    // added to the table without a decision here fails to compile.
    switch (id) {
        case ControlId::ReadFile: OnReadFile(); return true;
        case ControlId::SaveChanges: OnSaveChanges(); return true;
        case ControlId::NextLine: OnNextLine(); return true;
        case ControlId::NewFile: OnNewFile(); return true;
        case ControlId::PreviousLine: OnPreviousLine(); return true;
        case ControlId::NewLineCopy: OnNewLineCopy(); return true;
        case ControlId::FromLightCurveName: OnFromLightCurveName(); return true;
        case ControlId::Help: OnHelp(); return true;
        case ControlId::OpenLightCurve: OnOpenLightCurve(); return true;
        case ControlId::ComputeJdHel: OnComputeJdHel(); return true;
        case ControlId::FromAllLightCurves: OnFromAllLightCurves(); return true;
        case ControlId::FillError: OnFillError(); return true;
        case ControlId::FillCamera: OnFillCamera(); return true;
        case ControlId::FillPhot: OnFillPhot(); return true;
        case ControlId::FillFilter: OnFillFilter(); return true;
        case ControlId::FillObserver: OnFillObserver(); return true;
        case ControlId::DirectiveRedu: OnDirectiveRedu(); return true;
        case ControlId::DirectivePer: OnDirectivePer(); return true;
        case ControlId::DirectiveEpo: OnDirectiveEpo(); return true;
        case ControlId::DirectiveTyp: OnDirectiveTyp(); return true;
        case ControlId::PhaseMax: OnPhaseMax(); return true;
        case ControlId::PhaseMin: OnPhaseMin(); return true;
        case ControlId::ClearLine: OnClearLine(); return true;
        case ControlId::RefreshPreview: OnRefreshPreview(); return true;
        case ControlId::FirstDataLine: OnFirstDataLine(); return true;

        // Closing belongs to the window: "OK, Ende" asks OnOK whether it may
        // close, "Abbrechen" closes at once.
        case ControlId::Ok:
        case ControlId::Cancel:
        // The form's fields send no command.
        case ControlId::Stb:
        case ControlId::StarName:
        case ControlId::JdGeo:
        case ControlId::Phase:
        case ControlId::JdHel:
        case ControlId::Error:
        case ControlId::ShownLine:
        case ControlId::ShownLastLine:
        case ControlId::U:
        case ControlId::Sec:
        case ControlId::Mag:
        case ControlId::Phot:
        case ControlId::Camera:
        case ControlId::Filter:
        case ControlId::Count:
        case ControlId::Ob:
        case ControlId::Ob2:
        case ControlId::Remark:
        case ControlId::RaHours:
        case ControlId::RaMinutes:
        case ControlId::DeDegrees:
        case ControlId::DeMinutes:
        case ControlId::Preview:
        case ControlId::PathShown:
            return false;
    }
    return false;
}

}  // namespace varitim
