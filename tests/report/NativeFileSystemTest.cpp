// The operating system's file calls as the writer relies on them. Systems
// differ here (the C library of Windows, for one, ignores the "x" of fopen's
// "wbx" and empties the file that exists), so scripts/windows.sh runs these
// under wine as well.

#include <gtest/gtest.h>

#include "report/FileSystem.h"
#include "support/TestFiles.h"

namespace varitim::testing {
namespace {

namespace fs = std::filesystem;

TEST(NativeFileSystem, CreatingExclusivelyRefusesAFileThatExistsAndLeavesItAsItWas) {
    TempDir dir;
    FileSystem& files = NativeFileSystem();
    std::error_code ec;

    // Another save's temporary file, or a report that happens to have the name.
    const fs::path taken = dir.path() / fs::path(u8".Bericht ä €.txt.0123456789abcdef.tmp");
    WriteBytes(taken, "#TYPE= KSOVaritim\r\n");
    EXPECT_FALSE(files.CreateExclusive(taken, ec));
    EXPECT_TRUE(ec);
    EXPECT_EQ(ReadBytes(taken), "#TYPE= KSOVaritim\r\n");

    const fs::path fresh = dir.path() / fs::path(u8".Bericht ä €.txt.fedcba9876543210.tmp");
    const std::optional<FileSystem::Handle> file = files.CreateExclusive(fresh, ec);
    ASSERT_TRUE(file) << ec.message();
    EXPECT_TRUE(files.Write(*file, "neu\r\n", ec)) << ec.message();
    EXPECT_TRUE(files.Close(*file, ec)) << ec.message();
    EXPECT_EQ(ReadBytes(fresh), "neu\r\n");
}

}  // namespace
}  // namespace varitim::testing
