// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "document/numbers.h"

using namespace redadar;

// Checks reading a leading number from UTF-16 text, rounding halves to the even neighbour, and
// whole quotients that are absent for a zero divisor. The tests share no state.
TEST(Numbers, LeadingNumberRule)
{
    struct Case {
        std::u16string text;
        double value;
    } cases[] = {
        {u"12", 12},      {u"9\"", 9},     {u"1 20", 120}, {u"", 0},       {u"abc", 0},
        {u"-3.5x", -3.5}, {u"1.2.3", 1.2}, {u" \t+7", 7},  {u"--1", 0},    {u"1\r\n6", 16},
        {u".5", 0.5},     {u"0012", 12},   {u"- 4", -4},   {u"16\">", 16}, {u"１２", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value);
    // As a double, 400 nines would overflow to infinity; the result must stay finite.
    EXPECT_TRUE(std::isfinite(leadingNumber(std::u16string(400, u'9'))));
    // Whole numbers short and long come out exactly as the C library reads them.
    for (const char* digits : {"999999999999999", "1234567890123456", "12345678901234567891",
                               "0000000000000000000000007", "-9007199254740993", "-0"}) {
        const std::string text(digits);
        EXPECT_EQ(leadingNumber(std::u16string(text.begin(), text.end())),
                  std::strtod(digits, nullptr))
            << digits;
    }
    // -0 compares equal to 0, so the equality above cannot see a lost sign.
    EXPECT_TRUE(std::signbit(leadingNumber(u"-0")));
}

TEST(Numbers, RoundingHalfToEven)
{
    const double in[] = {2.5, 3.5, -2.5, 0.5, 1.5, 2.4999, 6.667, -7.5};
    const double out[] = {2, 4, -2, 0, 2, 2, 7, -8};
    for (std::size_t i = 0; i < std::size(in); ++i)
        EXPECT_EQ(roundHalfEven(in[i]), out[i]) << in[i];
}

TEST(Numbers, WholeNumberQuotient)
{
    EXPECT_EQ(wholeQuotient(27, 2), 13);
    EXPECT_EQ(wholeQuotient(49.375, 8), 6);
    // The divisor is rounded first: 6.667 becomes 7 and 395 / 7 gives 56, where the unrounded
    // divisor would give 59.
    EXPECT_EQ(wholeQuotient(395, 6.667), 56);
    EXPECT_EQ(wholeQuotient(-7, 2), -3);
    EXPECT_EQ(wholeQuotient(401.02, 8), 50);
    // 0.4 rounds to a zero divisor, so there is no quotient, just as for 0.
    EXPECT_FALSE(wholeQuotient(10, 0.4));
    EXPECT_FALSE(wholeQuotient(10, 0));
}
