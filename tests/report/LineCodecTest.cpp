#include <gtest/gtest.h>

#include "report/Cp1252.h"
#include "report/LineCodec.h"

namespace varitim {
namespace {

LineFields Fields(std::initializer_list<std::u16string> values) {
    LineFields fields;
    std::size_t k = 0;
    for (const auto& v : values) fields[k++] = v;
    return fields;
}

TEST(LineCodec, SplitsLinesIntoSixteenTrimmedFields) {
    const struct {
        const char* name;
        std::u16string line;
        LineFields expected;
    } cases[] = {
        {"empty line", u"", Fields({})},
        {"header line", u"#DELIM=|\n", Fields({u"#DELIM="})},
        {"file line without two blanks", u"Her|AR|min\n", Fields({u"Her", u"AR", u"min"})},
        {"eighteen fields keep sixteen",
         u"0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17  \n",
         Fields({u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"13", u"14", u"15"})},
        {"leading blanks stay, trailing white space goes",
         u" a \t| b\u00a0\u2003|\u0085c\u0085  \n", Fields({u" a", u" b", u"\u0085c"})},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLineFields(c.line, u'|'), c.expected) << c.name;
}

TEST(LineCodec, BuildsSixteenFieldsTwoBlanksAndALineFeed) {
    EXPECT_EQ(BuildDataLine(Fields({}), '|'), "|||||||||||||||  \n");
    LineFields fields = Fields({u"Her", u"AR", u"min"});
    fields[13] = u"XKW";
    EXPECT_EQ(BuildDataLine(fields, '|'), "Her|AR|min|||||||||||XKW||  \n");
    EXPECT_EQ(BuildDataLine(fields, ';'), "Her;AR;min;;;;;;;;;;;XKW;;  \n");
}

TEST(LineCodec, StoreThenLoadRestoresEveryFieldExactly) {
    LineFields fields;
    for (std::size_t k = 0; k < fields.size(); ++k) fields[k] = u" field " + std::u16string(1, u'a' + static_cast<char16_t>(k)) + u" \u00e4\u00df\u20ac\u201e";
    const std::string line = BuildDataLine(fields, '|');
    EXPECT_EQ(SplitLineFields(DecodeCp1252(line), u'|'), fields);
}

TEST(LineCodec, KeepsTheColumnsWhenAFieldHoldsALineBreakOrTheDelimiter) {
    LineFields fields = Fields({u"Her", u"A|R"});
    fields[15] = u"eins\r\nzwei\rdrei\nvier";
    const std::string line = BuildDataLine(fields, '|');
    EXPECT_EQ(line, "Her|A R||||||||||||||eins zwei drei vier  \n");
    EXPECT_EQ(line.find('\r'), std::string::npos);
}

TEST(LineCodec, ShortensAnOverlongFormFromTheEndOfTheRemark) {
    LineFields fields = Fields({u"Her", u"AR"});
    fields[14] = std::u16string(500, u'o');
    fields[15] = std::u16string(600, u'r');
    std::string line = BuildDataLine(fields, '|');
    EXPECT_EQ(line.size(), 999u);
    EXPECT_EQ(line.substr(line.size() - 3), "  \n");
    LineFields back = SplitLineFields(DecodeCp1252(line), u'|');
    EXPECT_EQ(back[14], fields[14]);
    EXPECT_EQ(back[15], std::u16string(999 - 3 - 15 - 5 - 500, u'r'));

    // Even sixteen huge fields stay within the line and keep their fifteen delimiters.
    LineFields huge;
    huge.fill(std::u16string(200, u'x'));
    line = BuildDataLine(huge, '|');
    EXPECT_EQ(line.size(), 999u);
    EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 15);
}

}  // namespace
}  // namespace varitim
