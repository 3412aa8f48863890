// The command table: which handler each button of the window runs.

#include "editor/ReportEditorDlg.h"

namespace varitim {

bool CReportEditorDlg::OnCommand(ControlId id) {
    // Generated from the control table. "OK, Ende" and "Abbrechen" belong to
    // the window, which asks OnOK or closes at once; the form's fields send no
    // command.
#define VARITIM_DISPATCH_NONE(name, ...) \
    case ControlId::name:                \
        return false;
#define VARITIM_DISPATCH_COMMAND(name, number, widget, tooltip, handler) \
    case ControlId::name:                                                \
        (this->*(handler))();                                            \
        return true;
    switch (id) { VARITIM_CONTROL_TABLE(VARITIM_DISPATCH_NONE, VARITIM_DISPATCH_COMMAND, VARITIM_DISPATCH_NONE) }
#undef VARITIM_DISPATCH_NONE
#undef VARITIM_DISPATCH_COMMAND
    return false;
}

}  // namespace varitim
