// The writer's steps, seen through a file system that does each step for real
// and fails the ones a test names.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "report/ReportFile.h"
#include "support/ScriptedFileSystem.h"
#include "support/TestFiles.h"

namespace varitim::testing {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "#TYPE= KSOVaritim\r\nalt\r\n";
const std::vector<std::string> kNewLines = {"#TYPE= KSOVaritim\n", "neu, ", "und l\xe4nger\n"};
const std::string kNew = "#TYPE= KSOVaritim\r\nneu, und l\xe4nger\r\n";

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(ReportFileWriter, SyncsTheNewFileBeforeItReplacesTheReportAndTheFolderAfter) {
    TempDir dir;
    const fs::path report = dir / "r.txt";
    WriteBytes(report, kOld);
    ScriptedFileSystem fileSystem;
    ReportFileWriter writer(fileSystem);
    ASSERT_EQ(writer.CheckTarget(report), WriteStatus::Ok);
    EXPECT_EQ(fileSystem.steps, (std::vector<std::string>{"open", "close"}));
    fileSystem.steps.clear();

    EXPECT_EQ(writer.Write(report, kNewLines), WriteStatus::Ok);
    EXPECT_EQ(fileSystem.steps,
              (std::vector<std::string>{"create", "copy access", "write", "sync", "close", "replace", "sync folder"}));
    EXPECT_EQ(ReadBytes(report), kNew);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"r.txt"});
}

TEST(ReportFileWriter, EveryFailedStepIsReportedAndNeverAsSuccess) {
    const struct {
        const char* name;
        std::map<std::string, std::errc> fails;
        WriteStatus status;
        std::optional<std::string> file;  // afterwards; nothing: may hold part of the new report
        std::vector<std::string> steps;
    } cases[] = {
        {"write", {{"write", std::errc::no_space_on_device}}, WriteStatus::Failed, kOld,
         {"create", "copy access", "write", "close", "remove"}},
        {"sync", {{"sync", std::errc::io_error}}, WriteStatus::Failed, kOld,
         {"create", "copy access", "write", "sync", "close", "remove"}},
        {"close", {{"close", std::errc::io_error}}, WriteStatus::Failed, kOld,
         {"create", "copy access", "write", "sync", "close", "remove"}},
        {"replace", {{"replace", std::errc::permission_denied}}, WriteStatus::Failed, kOld,
         {"create", "copy access", "write", "sync", "close", "replace", "remove"}},
        {"access rights are no part of the report", {{"copy access", std::errc::operation_not_permitted}},
         WriteStatus::Ok, kNew, {"create", "copy access", "write", "sync", "close", "replace", "sync folder"}},
        {"sync of the folder", {{"sync folder", std::errc::io_error}}, WriteStatus::NotConfirmed, kNew,
         {"create", "copy access", "write", "sync", "close", "replace", "sync folder"}},
        // No file beside the report: the report itself is written.
        {"in place", {{"create", std::errc::permission_denied}}, WriteStatus::Ok, kNew,
         {"create", "open", "size", "reserve", "write", "resize", "sync", "close"}},
        {"in place, no room", {{"create", std::errc::permission_denied}, {"reserve", std::errc::no_space_on_device}},
         WriteStatus::Failed, kOld, {"create", "open", "size", "reserve", "resize", "close"}},
        {"in place, write", {{"create", std::errc::permission_denied}, {"write", std::errc::io_error}},
         WriteStatus::FailedInPlace, std::nullopt, {"create", "open", "size", "reserve", "write", "close"}},
        {"in place, sync", {{"create", std::errc::permission_denied}, {"sync", std::errc::io_error}},
         WriteStatus::FailedInPlace, kNew, {"create", "open", "size", "reserve", "write", "resize", "sync", "close"}},
        {"in place, not even the report opens", {{"create", std::errc::permission_denied}, {"open", std::errc::permission_denied}},
         WriteStatus::CannotOpen, kOld, {"create", "open"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path report = dir / "r.txt";
        WriteBytes(report, kOld);
        ScriptedFileSystem fileSystem;
        fileSystem.fails = c.fails;
        EXPECT_EQ(ReportFileWriter(fileSystem).Write(report, kNewLines), c.status);
        EXPECT_EQ(fileSystem.steps, c.steps);
        if (c.file) {
            EXPECT_EQ(ReadBytes(report), *c.file);
        }
        EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"r.txt"}) << "no temporary file is left";
    }
}

TEST(ReportFileWriter, WritingInPlaceCutsALongerReportBack) {
    TempDir dir;
    const fs::path report = dir / "r.txt";
    WriteBytes(report, kNew + "eine Zeile mehr\r\n");
    ScriptedFileSystem fileSystem;
    fileSystem.fails = {{"create", std::errc::read_only_file_system}};
    EXPECT_EQ(ReportFileWriter(fileSystem).Write(report, kNewLines), WriteStatus::Ok);
    EXPECT_EQ(ReadBytes(report), kNew);
}

TEST(ReportFileWriter, TemporaryFilesAreNamedAfterTheirReport) {
    const fs::path report = fs::path("folder") / "Bericht 1.txt";
    const fs::path temporary = TemporaryFileOf(report, 0x0123456789abcdefULL);
    EXPECT_EQ(temporary, fs::path("folder") / ".Bericht 1.txt.0123456789abcdef.tmp");
    EXPECT_TRUE(IsTemporaryFileOf(report, temporary));
    EXPECT_EQ(TemporaryFileOf(report, 0xA), fs::path("folder") / ".Bericht 1.txt.000000000000000a.tmp");
    EXPECT_FALSE(IsTemporaryFileOf(fs::path("folder") / "Bericht 2.txt", temporary));
}

}  // namespace
}  // namespace varitim::testing
