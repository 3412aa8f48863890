#include "report/ReportFile.h"

#include "report/FileSystem.h"

#include <random>
#include <system_error>

namespace varitim {
namespace {

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::filesystem::path FreshNameBeside(const std::filesystem::path& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    std::filesystem::path name = ".";
    name += target.filename().native();
    name += std::string(".") + suffix + ".tmp";
    return target.parent_path() / name;
}

}  // namespace

ReadOutcome SplitReportFile(std::string_view bytes) {
    ReadOutcome outcome;
    outcome.status = ReadOutcome::Status::Ok;
    std::string line;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) {
            // Without its line end, whatever the table later puts after this
            // line would be written onto it.
            line.assign(bytes.substr(start));
            line.push_back('\n');
            start = bytes.size();
        } else {
            const std::size_t end = lf > start && bytes[lf - 1] == '\r' ? lf - 1 : lf;  // CR LF reads as LF
            line.assign(bytes.substr(start, end - start));
            line.push_back('\n');
            start = lf + 1;
        }
        for (std::size_t piece = 0; piece < line.size(); piece += kLinePieceBytes) {
            if (outcome.lines.size() == kMaxFileTableLines) {
                outcome.status = ReadOutcome::Status::TooManyLines;
                return outcome;
            }
            outcome.lines.push_back(line.substr(piece, kLinePieceBytes));
        }
    }
    return outcome;
}

ReadOutcome ReadReportFile(const std::filesystem::path& path) {
    // One byte more than the largest report that fits tells a longer file.
    const std::optional<std::string> bytes = ReadFileStart(path, kMaxReportFileBytes + 1);
    if (!bytes) return ReadOutcome{};
    return SplitReportFile(*bytes);
}

ReportFileWriter::~ReportFileWriter() { Discard(); }

void ReportFileWriter::Discard() {
    if (m_file != nullptr) std::fclose(m_file);
    m_file = nullptr;
    if (!m_temporary.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_temporary, ec);
        m_temporary.clear();
    }
}

ReportFileWriter::Status ReportFileWriter::Open(const std::filesystem::path& target) {
    Discard();
    std::error_code ec;
    m_target = target;
    // Replace the file a link points to, not the link.
    if (std::filesystem::is_symlink(target, ec)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) m_target = resolved;
    }
    const bool exists = std::filesystem::exists(m_target, ec);
    if (exists) {
        if (std::filesystem::is_directory(m_target, ec)) return Status::CannotOpen;
        // A write-protected report stays protected.
        std::FILE* probe = OpenFile(m_target, "r+b");
        if (probe == nullptr) return Status::CannotOpen;
        std::fclose(probe);
    }
    for (int attempt = 0; attempt < 16 && m_file == nullptr; ++attempt) {
        m_temporary = FreshNameBeside(m_target);
        m_file = OpenFile(m_temporary, "wbx");
        if (m_file == nullptr && std::filesystem::exists(m_temporary, ec)) continue;
        if (m_file == nullptr) break;
    }
    if (m_file == nullptr) {
        m_temporary.clear();
        return Status::CannotOpen;
    }
    if (exists) {
        auto permissions = std::filesystem::status(m_target, ec).permissions();
        if (!ec) std::filesystem::permissions(m_temporary, permissions, ec);
    }
    return Status::Ok;
}

ReportFileWriter::Status ReportFileWriter::Commit(std::span<const std::string> lines) {
    if (m_file == nullptr) return Status::CannotOpen;
    bool ok = true;
    for (const std::string& line : lines) {
        std::size_t start = 0;
        while (ok && start < line.size()) {
            std::size_t lf = line.find('\n', start);
            std::size_t end = lf == std::string::npos ? line.size() : lf;
            ok = std::fwrite(line.data() + start, 1, end - start, m_file) == end - start;
            if (ok && lf != std::string::npos) ok = std::fwrite("\r\n", 1, 2, m_file) == 2;
            start = end + (lf == std::string::npos ? 0 : 1);
        }
        if (!ok) break;
    }
    ok = ok && std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!ok || !closed) {
        Discard();
        return Status::WriteFailed;
    }
    std::error_code ec;
    std::filesystem::rename(m_temporary, m_target, ec);
    if (ec) {
        Discard();
        return Status::WriteFailed;
    }
    m_temporary.clear();
    return Status::Ok;
}

ReportFileWriter::Status WriteReportFile(const std::filesystem::path& target, std::span<const std::string> lines) {
    ReportFileWriter writer;
    if (auto status = writer.Open(target); status != ReportFileWriter::Status::Ok) return status;
    return writer.Commit(lines);
}

}  // namespace varitim
