// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// The export's small rules: the head's date, a font tag's colour, XML text.
#include <gtest/gtest.h>

#include "tools/fln/export/fonttag.h"
#include "tools/fln/export/headmetadata.h"
#include "tools/fln/export/xmltext.h"

namespace fln::epub {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ExportParts, HeadDatesThatNameADayMonthOrYear)
{
    const struct {
        std::u16string date;
        const char* expected;  // nullptr: none
    } cases[] = {
        {u"2026年4月1日", "2026-04-01"},
        {u"２０２６年１２月３１日", "2026-12-31"},
        {u"2026年4月", "2026-04"},
        {u"2026年", "2026"},
        {u"2026/4/1", "2026-04-01"},
        {u" 2026-04-01 ", "2026-04-01"},
        {u"2026.4", "2026-04"},
        {u"2026", "2026"},
        {u"2026/4-1", nullptr},
        {u"2026年2月30日", nullptr},
        {u"2026年13月", nullptr},
        {u"令和8年", nullptr},
        {u"", nullptr},
        {u"April 2026", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> got = calendarDate(c.date);
        if (c.expected)
            EXPECT_EQ(got.value_or("none"), c.expected)
                << QString::fromStdU16String(c.date).toStdString();
        else
            EXPECT_FALSE(got) << QString::fromStdU16String(c.date).toStdString();
    }
}

TEST(ExportParts, TheColourIsTheSixDigitsAfterTheHashAtCharacter13)
{
    const struct {
        std::u16string tag;
        std::optional<std::uint32_t> colour;
    } cases[] = {
        {u"font color=\"#FF8000\" size=\"12\"", 0xFF8000},
        {u"font color=\"#00a0ff\" size=\"12\"", 0x00A0FF},
        {u"font color=\"#000000\" size=\"12\"", 0x000000},
        {u"font color=\"red\"     size=\"12\"", std::nullopt},
        {u"font color=\"#12345\" size=\"12\"", std::nullopt},
        {u"font color=\"#12345g\" size=\"12\"", std::nullopt},
        {u"font colour=\"#FF8000\"", std::nullopt},  // the hash one character later
        {u"font color=\"#FF80", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fontColour(c.tag), c.colour) << QString::fromStdU16String(c.tag).toStdString();
}

TEST(ExportParts, XmlTextEscapesMarkupAndReplacesOnlyWhatXmlCannotHold)
{
    Replaced r;
    EXPECT_EQ(xmlText(u"a&b<c>d\"e'f\tg\uE000\u007F", r),
              u"a&amp;b&lt;c&gt;d&quot;e'f\tg\uE000\u007F"_s);
    EXPECT_EQ(r.undecodable, 0);
    EXPECT_EQ(r.control, 0);
    // Escapes of undecodable bytes are lone surrogates, which no literal can hold.
    const std::u16string bad = {u'\u0001', u'x', char16_t(0xDC80), char16_t(0xDCFF), u'\u001F'};
    EXPECT_EQ(xmlText(bad, r), u"\uFFFDx\uFFFD\uFFFD\uFFFD"_s);
    EXPECT_EQ(r.undecodable, 2);
    EXPECT_EQ(r.control, 2);

    Replaced plain;
    EXPECT_EQ(withoutEscapes(std::u16string{u'\u0001', u'&', char16_t(0xDC81)}, plain),
              u"\u0001&\uFFFD");
    EXPECT_EQ(plain.undecodable, 1);
}

}  // namespace
}  // namespace fln::epub
