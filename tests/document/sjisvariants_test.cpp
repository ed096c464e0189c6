// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <string>

#include "document/sjis.h"
#include "document/sjisvariants.h"
#include "tests/support/referencereader.h"

using namespace redadar;

TEST(SjisVariants, EachBecomesTheCodePagesCharacterForTheSameCode)
{
    // The typed form, as JIS X 0208 names the code, and that code's two bytes.
    struct Case {
        char16_t typed;
        unsigned char lead, trail;
    };
    const Case cases[] = {
        {u'\u301C', 0x81, 0x60},  // wave dash
        {u'\u2212', 0x81, 0x7C},  // minus sign
        {u'\u2016', 0x81, 0x61},  // double vertical line
        {u'\u00A2', 0x81, 0x91},  // cent sign
        {u'\u00A3', 0x81, 0x92},  // pound sign
        {u'\u00AC', 0x81, 0xCA},  // not sign
        {u'\u2014', 0x81, 0x5C},  // em dash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typed));
        const std::string code{static_cast<char>(c.lead), static_cast<char>(c.trail)};
        EXPECT_FALSE(sjis::encodable(c.typed));
        const char16_t held = sjis::heldForm(c.typed);
        EXPECT_EQ(std::u16string(1, held), reference::decode(code));
        std::string out;
        EXPECT_FALSE(sjis::encode(std::u16string(1, held), out));
        EXPECT_EQ(out, code);
    }
}

TEST(SjisVariants, EveryOtherCharacterStaysAsItIs)
{
    const char16_t escape = 0xDC80;
    for (char16_t c : {u'a', u'~', u'\\', u'\uFF5E', u'\u2015', u'\u3042', u'\u20AC', escape,
                       u'\u00A5', u'\u203E'})
        EXPECT_EQ(sjis::heldForm(c), c) << static_cast<int>(c);
    // Only the seven variants change: no other character of the first plane does.
    int changed = 0;
    for (int c = 0; c <= 0xFFFF; ++c)
        changed += sjis::heldForm(static_cast<char16_t>(c)) != c ? 1 : 0;
    EXPECT_EQ(changed, 7);
}
