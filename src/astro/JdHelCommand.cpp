#include "editor/ReportEditorDlg.h"
