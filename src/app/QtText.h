#pragma once

#include <QString>

#include <string_view>

namespace varitim {

// The commands' UTF-16 texts as Qt holds them.
inline QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace varitim
