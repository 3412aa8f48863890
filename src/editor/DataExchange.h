#pragma once

#include <array>
#include <string>

#include "report/ReportDocument.h"

// Moving the form between its members and the window's controls: push writes
// every member into its control, pull reads every control back with checks.

namespace varitim {

// The controls of the form, numbered as in the window.
enum class ControlId : int {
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
};

// The order in which the exchange visits the controls.
inline constexpr std::array<ControlId, 24> kExchangeOrder = {
    ControlId::StarName, ControlId::Stb,       ControlId::Phase,     ControlId::JdGeo,
    ControlId::JdHel,    ControlId::Error,     ControlId::ShownLine, ControlId::ShownLastLine,
    ControlId::U,        ControlId::Sec,       ControlId::Mag,       ControlId::Phot,
    ControlId::Camera,   ControlId::Filter,    ControlId::Count,     ControlId::Ob,
    ControlId::Ob2,      ControlId::Remark,    ControlId::DeDegrees, ControlId::RaHours,
    ControlId::RaMinutes, ControlId::DeMinutes, ControlId::Preview,  ControlId::PathShown,
};

// The controls as the exchange sees them.
class IFormControls {
public:
    virtual ~IFormControls() = default;
    virtual std::u16string ControlText(ControlId id) = 0;
    // Takes the text by value: the preview is large and pushed often.
    virtual void SetControlText(ControlId id, std::u16string text) = 0;
    // A failed check: an exclamation box with the message and the application's
    // title, then the focus on the control with its text selected.
    virtual void ReportExchangeFailure(ControlId id, const std::u16string& message) = 0;
};

void PushForm(const ReportForm& form, IFormControls& controls);

// Reads every control into its member. The first failed check is reported; the
// other controls are still read, so that nothing typed is lost. A member whose
// text is no number keeps its value; on a range or length failure it takes the
// value all the same. Answers whether every check passed.
bool PullForm(ReportForm& form, IFormControls& controls);

}  // namespace varitim
