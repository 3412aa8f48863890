#pragma once

#include <array>

// Every control of the editor's window, by the number it has always had: the
// form's fields and the buttons of the command table. These numbers appear
// nowhere else; the window binds its widgets to these names, the data exchange
// visits the fields by them, and the command table dispatches the buttons.

namespace varitim {

enum class ControlId : int {
    // The window's own buttons.
    Ok = 1,      // "OK, Ende"
    Cancel = 2,  // "Abbrechen"

    // The sixteen column fields (in column order: Stb, StarName, Phase, JdGeo,
    // JdHel, Error, U ... Remark) and the rest of the form.
    Stb = 1004,
    StarName = 1005,
    JdGeo = 1006,
    Phase = 1008,
    JdHel = 1009,
    Error = 1010,
    ShownLine = 1016,
    ShownLastLine = 1019,
    U = 1020,
    Sec = 1021,
    Mag = 1022,
    Phot = 1023,
    Camera = 1024,
    Filter = 1025,
    Count = 1026,
    Ob = 1027,
    Ob2 = 1028,
    Remark = 1029,
    RaHours = 1034,
    RaMinutes = 1035,
    DeDegrees = 1036,
    DeMinutes = 1037,
    Preview = 1049,
    PathShown = 1056,

    // The command buttons.
    ReadFile = 1011,            // "Varitim-Datei lesen"
    SaveChanges = 1012,         // "Änderungen prüfen und speichern"
    NextLine = 1013,            // "Nächste Zeile"
    NewFile = 1014,             // "Varitim-Datei neu anlegen"
    PreviousLine = 1017,        // "Vorherige Zeile"
    NewLineCopy = 1018,         // "neue Zeile, Kopie"
    FromLightCurveName = 1030,  // "neu aus LiKu-DateiNamen"
    Help = 1031,                // "Hilfe"
    OpenLightCurve = 1032,      // "LiKu-Datei öffnen"
    ComputeJdHel = 1033,        // "JD hel berechnen"
    FromAllLightCurves = 1038,  // "neu aus ALLEN LiKu- Dateien"
    FillError = 1039,           // "vvvvv" under "Fehler"
    FillCamera = 1040,          // "vvvvvv" under "Kamera"
    FillPhot = 1041,            // "vvv" under "Phot"
    FillFilter = 1042,          // "vvvvv" under "Filter"
    DirectiveRedu = 1043,       // "#REDU"
    DirectivePer = 1044,        // "#PER"
    PhaseMax = 1045,            // "max"
    PhaseMin = 1046,            // "min"
    ClearLine = 1047,           // "Clr Zeile"
    DirectiveTyp = 1048,        // "#TYP="
    RefreshPreview = 1050,      // "Vorschau aktualisieren"
    FillObserver = 1051,        // "vvvv" under "OB"
    FirstDataLine = 1052,       // "Anfang Zeile 4"
    DirectiveEpo = 1054,        // "#EPO"
};

// The form's controls in the order in which the data exchange visits them.
inline constexpr std::array<ControlId, 24> kExchangeOrder = {
    ControlId::StarName,  ControlId::Stb,       ControlId::Phase,     ControlId::JdGeo,
    ControlId::JdHel,     ControlId::Error,     ControlId::ShownLine, ControlId::ShownLastLine,
    ControlId::U,         ControlId::Sec,       ControlId::Mag,       ControlId::Phot,
    ControlId::Camera,    ControlId::Filter,    ControlId::Count,     ControlId::Ob,
    ControlId::Ob2,       ControlId::Remark,    ControlId::DeDegrees, ControlId::RaHours,
    ControlId::RaMinutes, ControlId::DeMinutes, ControlId::Preview,   ControlId::PathShown,
};

// Every button of the window: "OK, Ende", "Abbrechen" and the commands that
// CReportEditorDlg::OnCommand dispatches.
inline constexpr std::array<ControlId, 27> kButtons = {
    ControlId::Ok,
    ControlId::Cancel,
    ControlId::ReadFile,
    ControlId::SaveChanges,
    ControlId::NextLine,
    ControlId::NewFile,
    ControlId::PreviousLine,
    ControlId::NewLineCopy,
    ControlId::FromLightCurveName,
    ControlId::Help,
    ControlId::OpenLightCurve,
    ControlId::ComputeJdHel,
    ControlId::FromAllLightCurves,
    ControlId::FillError,
    ControlId::FillCamera,
    ControlId::FillPhot,
    ControlId::FillFilter,
    ControlId::FillObserver,
    ControlId::DirectiveRedu,
    ControlId::DirectivePer,
    ControlId::DirectiveEpo,
    ControlId::DirectiveTyp,
    ControlId::PhaseMax,
    ControlId::PhaseMin,
    ControlId::ClearLine,
    ControlId::RefreshPreview,
    ControlId::FirstDataLine,
};

}  // namespace varitim
