#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "report/ReportFormat.h"

namespace varitim {
namespace {

using Lines = std::vector<std::string>;

TEST(ReportFormat, SplittingAFileIntoTableLines) {
    const std::string long999(999, 'x');
    const struct {
        const char* what;
        std::string bytes;
        Lines lines;
        std::vector<int> split;
        ReadOutcome::Status status = ReadOutcome::Status::Ok;
    } cases[] = {
        {"empty file", "", {}, {}},
        {"CR LF and LF alike", "a\r\nb\nc\r\n", {"a\n", "b\n", "c\n"}, {}},
        {"last line without line end", "a\r\nb", {"a\n", "b\n"}, {}},
        {"a lone CR stays data", "a\rb\n", {"a\rb\n"}, {}},
        {"empty lines count", "\n\r\n", {"\n", "\n"}, {}},
        {"a line of 999 bytes: 899 and the rest", "h\n" + long999 + "\r\n",
         {"h\n", std::string(899, 'x'), std::string(100, 'x') + "\n"}, {2}},
        {"898 bytes and LF fit one line", std::string(898, 'y') + "\n", {std::string(898, 'y') + "\n"}, {}},
        {"899 bytes and LF are split", std::string(899, 'y') + "\n", {std::string(899, 'y'), "\n"}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadOutcome outcome = SplitReportFile(c.bytes);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.lines, c.lines);
        EXPECT_EQ(outcome.splitFileLines, c.split);
    }
}

TEST(ReportFormat, AFileOfMoreLinesThanTheTableIsRefusedWithTheLinesThatFit) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += "l\r\n";
    const ReadOutcome outcome = SplitReportFile(bytes);
    EXPECT_EQ(outcome.status, ReadOutcome::Status::TooManyLines);
    EXPECT_EQ(outcome.lines.size(), 199u);
    EXPECT_EQ(SplitReportFile(bytes.substr(3)).status, ReadOutcome::Status::Ok);
}

TEST(ReportFormat, TheFirstLineNamesTheReport) {
    const struct {
        const char* line;
        bool accepted;
    } cases[] = {
        {"#TYPE= KSOVaritim\n", true}, {"VarTim\n", true},   {"xxVaritimxx", true},
        {"#TYPE= VARITIM\n", false},   {"varitim\n", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasReportKeyword(c.line), c.accepted) << c.line;
}

TEST(ReportFormat, TheSecondLineNamesTheDelimiter) {
    const struct {
        const char* line;
        std::optional<char> delimiter;
    } cases[] = {
        {"#DELIM=|\n", '|'}, {"#DELIM=;\n", ';'}, {"a=b=c\n", 'b'}, {"#DELIM= \n", ' '},
        {"#DELIM|\n", std::nullopt},  // no "="
        {"#DELIM=\n", std::nullopt},  // a line end cannot separate fields
        {"#DELIM=\r\n", std::nullopt}, {"#DELIM=", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DelimiterOfSecondLine(c.line), c.delimiter) << c.line;
    EXPECT_EQ(DelimiterOfSecondLine(std::string("x=\0y", 4)), std::nullopt);
}

TEST(ReportFormat, AShortFileGetsTheHeaderLinesItLacks) {
    const std::string heading = "#STB|Sternname|Phase|JDgeo|JDhel|Fehler|U,Sec,...\n";
    const struct {
        Lines lines;
        char delimiter;
        Lines header;
    } cases[] = {
        {{}, '|', {"", "#DELIM=|\n", heading}},
        {{"#TYPE= KSOVaritim\n"}, ';', {"#TYPE= KSOVaritim\n", "#DELIM=;\n", heading}},
        {{"#TYPE= KSOVaritim\n", "#DELIM=;\n"}, ';', {"#TYPE= KSOVaritim\n", "#DELIM=;\n", heading}},
        {{"a\n", "b=|\n", "c\n", "d\n"}, '|', {"a\n", "b=|\n", "c\n", "d\n"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CompleteHeader(c.lines, c.delimiter), c.header);
}

}  // namespace
}  // namespace varitim
