#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace varitim::testing {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// UTF-8 text (as in this source file) to the form's UTF-16.
std::u16string U16(std::string_view utf8);
// UTF-16 to UTF-8, for readable failure messages.
std::string U8(std::u16string_view text);

}  // namespace varitim::testing
