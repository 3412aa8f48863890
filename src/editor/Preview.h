#pragma once

#include <string>

#include "report/ReportDocument.h"

namespace varitim {

// The numbered preview of report lines 1..lastLine: "[NN] " and the line
// (decoded as the form decodes it), then CR LF. A line keeps its own line feed.
std::u16string BuildPreviewText(const ReportDocument& document);

}  // namespace varitim
