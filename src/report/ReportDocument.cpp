#include "report/ReportDocument.h"

namespace varitim {

std::array<std::u16string, kColumns> ReportForm::Columns() const {
    std::array<std::u16string, kColumns> fields;
    for (std::size_t k = 0; k < fields.size(); ++k) fields[k] = this->*kColumnFields[k];
    return fields;
}

void ReportForm::SetColumns(const std::array<std::u16string, kColumns>& fields) {
    for (std::size_t k = 0; k < fields.size(); ++k) this->*kColumnFields[k] = fields[k];
}

}  // namespace varitim
