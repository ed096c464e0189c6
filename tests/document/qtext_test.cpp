// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "document/qtext.h"

using namespace redadar;

namespace {

// Qt's own UTF-16 readers drop a leading U+FEFF and byte-swap everything after a
// leading U+FFFE; the store's text must reach the widgets and fln unit for unit.
TEST(QText, CopiesEveryUnitOfTheStoresText)
{
    const std::u16string texts[] = {
        u"\uFEFF題名",               // a byte order mark first
        u"\uFFFEab",                 // its swapped form first
        u"a\uFEFF",                  // one later on
        u"a\xDC80\xDCFFz",           // the escapes of undecodable bytes
        u"\xD800",                   // a lone high surrogate
        u"x\xDBFF\xD800y",           // two high surrogates in a row
        std::u16string(u"a\0b", 3),  // an embedded NUL
        u"",
    };
    for (const std::u16string& text : texts) {
        const QString copy = toQString(text);
        ASSERT_EQ(copy.size(), static_cast<qsizetype>(text.size()));
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(copy[qsizetype(i)].unicode(), text[i]) << "unit " << i;
        EXPECT_EQ(toU16(copy), text);
    }
}

TEST(QText, CopiesOnlyTheViewedPart)
{
    const std::u16string_view all = u"\uFEFF"
                                    u"abc\uFFFE"
                                    u"def";
    EXPECT_TRUE(toQString(all.substr(3, 3)) == QStringView(u"c\uFFFEd"));
    EXPECT_TRUE(toQString(std::u16string_view()).isEmpty());
}

TEST(QText, KeepsALeadingByteOrderMarkTypedInQt)
{
    const QString typed = QString(QChar(0xFEFF)) + QStringLiteral("題");
    EXPECT_EQ(toU16(typed),
              u"\uFEFF"
              u"題");
}

}  // namespace
