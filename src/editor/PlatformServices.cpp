#include "editor/PlatformServices.h"

namespace varitim {

std::optional<std::filesystem::path> ToFileSystemPath(const std::u16string& text) {
    if (text.empty()) return std::nullopt;
    try {
        return std::filesystem::path(text);
    } catch (const std::exception&) {
        return std::nullopt;  // not representable in the file system's encoding
    }
}

}  // namespace varitim
