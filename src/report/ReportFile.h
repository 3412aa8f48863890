#pragma once

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportDocument.h"

// Report files on disk: CR LF line ends there, a single LF in the table.

namespace varitim {

// Table lines a file may fill: the whole table, lines 1 to 199. (A file of
// fewer lines is followed by a free trailing line in the table; a full one
// is what "neue Zeile, Kopie" or a folder import can leave behind, and the
// editor must read every report it writes.)
inline constexpr std::size_t kMaxFileTableLines = kMaxLine;
// A file that fits the table is no longer than this: a table line takes at
// most 899 bytes of it, and one more for the CR dropped before its LF.
inline constexpr std::size_t kMaxReportFileBytes = kMaxFileTableLines * (kLinePieceBytes + 1);

struct ReadOutcome {
    enum class Status { Ok, CannotOpen, TooManyLines };
    Status status = Status::CannotOpen;
    std::vector<std::string> lines;  // table lines 1..N, each with its LF (a split piece has none)
};

// Splits the bytes of a report file into table lines: CR LF becomes LF, a line
// ending in LF alone is taken too, the last line reads as if it ended with a
// line end (many editors save it without), and a line longer than 899 bytes
// (its LF included) is split into pieces of 899 bytes. More lines than the
// table holds: TooManyLines, with the lines that fit.
ReadOutcome SplitReportFile(std::string_view bytes);

// Reads a report file in one go and splits it.
ReadOutcome ReadReportFile(const std::filesystem::path& path);

// Writes a report so that the previous file is never lost: the new content goes
// into a fresh file beside the target, which then takes the target's place in
// one rename (with the old file's permissions). Until Commit succeeds the
// target stays as it was.
class ReportFileWriter {
public:
    enum class Status { Ok, CannotOpen, WriteFailed };

    ReportFileWriter() = default;
    ReportFileWriter(const ReportFileWriter&) = delete;
    ReportFileWriter& operator=(const ReportFileWriter&) = delete;
    ~ReportFileWriter();

    // Checks that the target can be written and creates the fresh file.
    Status Open(const std::filesystem::path& target);
    // Writes the table lines (LF becomes CR LF) and puts the file in place.
    Status Commit(std::span<const std::string> lines);

private:
    void Discard();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::FILE* m_file = nullptr;
};

// Open and Commit in one go.
ReportFileWriter::Status WriteReportFile(const std::filesystem::path& target, std::span<const std::string> lines);

}  // namespace varitim
