#pragma once

#include <string>
#include <vector>

#include "report/ReportDocument.h"

// The check of the form before it is saved. It only warns: saving goes on
// whatever it finds.

namespace varitim {

struct Finding {
    std::u16string text;
    std::u16string caption;
    bool operator==(const Finding&) const = default;
};

// Puts points in place of commas in the JDgeo, JDhel, error and magnitude
// fields, then answers the findings in the order they are shown (at most three).
std::vector<Finding> CheckForm(ReportForm& form);

}  // namespace varitim
