#pragma once

#include <QString>

#include <cstring>
#include <string_view>

namespace varitim {

// The commands' UTF-16 texts as Qt holds them.
inline QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Whether two texts are the same, compared as raw memory: the preview is
// compared whole after every command, and the standard comparison of UTF-16
// strings goes one character at a time.
inline bool SameText(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

}  // namespace varitim
