#include <gtest/gtest.h>

#include <cmath>

#include "report/NumberText.h"

namespace varitim {
namespace {

TEST(NumberText, ReadsTheLeadingNumberLikeAtofWithAPoint) {
    const struct {
        std::u16string text;
        double value;
    } cases[] = {
        {u"2457123.45678", 2457123.45678},
        {u"  \t57123.5xyz", 57123.5},
        {u"2457123,45678", 2457123.0},  // a comma ends the number
        {u"0,0001", 0.0},
        {u"-1.5e2abc", -150.0},
        {u"+.5", 0.5},
        {u"1e", 1.0},
        {u"", 0.0},
        {u"abc", 0.0},
        {u"--1", 0.0},
        {u"1e-400", 0.0},
        {u"5\u00e4", 5.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    EXPECT_TRUE(std::isinf(ReadLeadingNumber(u"1e400")));
    EXPECT_TRUE(std::isnan(ReadLeadingNumber(u"nan")));
}

TEST(NumberText, ExchangeNumbersAllowOnlyBlanksAndTabsAround) {
    EXPECT_EQ(ParseExchangeInteger(u" \t-24\t "), -24);
    EXPECT_EQ(ParseExchangeInteger(u"+7"), 7);
    for (const char16_t* bad : {u"", u" ", u"1.0", u"12a", u"- 1", u"99999999999", u"\n5", u"+"})
        EXPECT_FALSE(ParseExchangeInteger(bad).has_value()) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));

    EXPECT_EQ(ParseExchangeNumber(u" 33.1 "), 33.1);
    EXPECT_EQ(ParseExchangeNumber(u"-0.5e1"), -5.0);
    for (const char16_t* bad : {u"", u"33,1", u"inf", u"nan", u"1e999", u"x", u".", u"1.5 a"})
        EXPECT_FALSE(ParseExchangeNumber(bad).has_value()) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
}

TEST(NumberText, FloatsShowAtMostSixSignificantDigitsWithoutTrailingZeros) {
    EXPECT_EQ(FormatExchangeFloat(0.0f), u"0");
    EXPECT_EQ(FormatExchangeFloat(33.1f), u"33.1");
    EXPECT_EQ(FormatExchangeFloat(-66.55f), u"-66.55");
    EXPECT_EQ(FormatExchangeFloat(1.0f / 3.0f), u"0.333333");
    EXPECT_EQ(FormatExchangeFloat(60.0f), u"60");
    EXPECT_EQ(FormatFixed(57123.4587552, 5), "57123.45876");
    EXPECT_EQ(FormatFixed(-0.0019751, 5), "-0.00198");
}

}  // namespace
}  // namespace varitim
