// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// The export's small rules: the head's date, a font tag's colour, XML text, a picture's
// PNG file.
#include <gtest/gtest.h>

#include <QImage>

#include <new>

#include "tests/support/addresslimit.h"
#include "tools/fln/export/fonttag.h"
#include "tools/fln/export/headmetadata.h"
#include "tools/fln/export/picturefiles.h"
#include "tools/fln/export/stylesheet.h"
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
            EXPECT_EQ(got.value_or(u"none"_s), QLatin1String(c.expected))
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
    // A plain quote serves in content; only an attribute value needs it escaped.
    EXPECT_EQ(xmlText(u"a&b<c>d\"e'f\tg\uE000\u007F", r),
              u"a&#38;b&#60;c&#62;d\"e'f\tg\uE000\u007F"_s);
    EXPECT_EQ(xmlAttribute(u"a\"&b", r), u"a&#34;&#38;b"_s);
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

    // What fln text prints: the escapes and the characters XML forbids, nothing else.
    Replaced printed;
    EXPECT_EQ(printableText(std::u16string{u'\u0001', u'\t', u'\u000B', u'\u001B', u'\u007F',
                                           char16_t(0xDC81), u'\u3042'},
                            printed),
              u"\uFFFD\t\uFFFD\uFFFD\u007F\uFFFD\u3042");
    EXPECT_EQ(printed.undecodable, 1);
    EXPECT_EQ(printed.control, 3);
}

TEST(ExportParts, XmlTextIsWrittenAsUtf8InOnePass)
{
    // One, two and three UTF-8 bytes, at each end of their ranges and on either side of
    // the surrogates; then a text long enough to be written in several pieces, with a
    // reference and each kind of character falling on the pieces' edges.
    const std::u16string ends = {u'A',      u'\u007E', u'\u0080', u'\u07FF', u'\u0800',
                                 u'\u3042', u'\uD7FF', u'\uE000', u'\uFFFD', u'&'};
    std::u16string mixed;
    for (int i = 0; i < 7000; ++i)
        mixed += ends[std::size_t(i * 7 % 11 % ends.size())];
    for (const std::u16string& text : {ends, mixed}) {
        Replaced r;
        std::string out = "x";
        appendXmlText(out, text, r);
        const QString escaped =
            QString::fromStdU16String(text).replace(u'&', QStringLiteral("&#38;"));
        EXPECT_EQ(out, std::string("x").append(escaped.toStdString())) << text.size();
        EXPECT_EQ(r.undecodable + r.control, 0);
    }
}

TEST(ExportParts, ContrastAgainstTheWhitePageIsCountedAsCheckersCountIt)
{
    const struct {
        std::uint32_t colour;
        double contrast;
    } cases[] = {
        {0x000000, 21.0}, {0xFFFFFF, 1.0}, {0x767676, 4.54},  // the lightest grey that passes
        {0x777777, 4.48}, {0xFF0000, 4.0}, {0x0000FF, 8.59},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(contrastRatio(c.colour, 0xFFFFFF), c.contrast, 0.01) << std::hex << c.colour;
    EXPECT_DOUBLE_EQ(contrastRatio(0x123456, 0xABCDEF), contrastRatio(0xABCDEF, 0x123456));
}

}  // namespace
}  // namespace fln::epub

namespace fln::epub {
namespace {

TEST(ExportParts, TheIdentifierIsTheBooksWhateverTheThreadsAndChangesWithAnyOfIt)
{
    // Three and a half pieces of text, so that every thread count splits it differently.
    std::u16string text(3 * (1 << 20) + (1 << 19), u'あ');
    for (std::size_t i = 0; i < text.size(); i += 977)
        text[i] = char16_t(u'a' + i % 26);
    redadar::LengthTable lengths{};
    lengths[1] = 5;
    lengths[2] = 7;
    const QString id = bookIdentifier(text, lengths, 1);
    for (const int threads : {2, 3, 8, 0})
        EXPECT_EQ(bookIdentifier(text, lengths, threads), id) << threads;

    std::u16string changed = text;
    changed[text.size() - 2] = u'い';  // in the last piece
    EXPECT_NE(bookIdentifier(changed, lengths, 0), id);
    changed = text;
    std::swap(changed[0], changed[1]);  // a letter and a kana change places
    EXPECT_NE(bookIdentifier(changed, lengths, 0), id);
    redadar::LengthTable cut = lengths;
    cut[1] = 6;
    cut[2] = 6;
    EXPECT_NE(bookIdentifier(text, cut, 0), id);
    EXPECT_NE(bookIdentifier(std::u16string_view(text).substr(0, text.size() - 1), lengths, 0), id);
}

// Encoded into memory, a picture fails only for want of memory: that is the shortage,
// not a PNG file left out of the book.
TEST(ExportParts, APictureThatCannotBeEncodedForWantOfMemoryIsAShortage)
{
    if (redadar::test::sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's shadow memory cannot run under an address-space limit";
    // Noise compresses to no less than its 4 MB.
    QImage noise(1024, 1024, QImage::Format_RGB32);
    std::uint32_t state = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, (state = state * 1664525u + 1013904223u) >> 8);
    bool shortage = false;
    {
        const redadar::test::AddressLimit limit(rlim_t(256) << 10);
        try {
            (void)pngFile(noise);
        } catch (const std::bad_alloc&) {
            shortage = true;
        }
    }
    EXPECT_TRUE(shortage);
    const QImage back = QImage::fromData(pngFile(noise), "png");
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), noise);
}

}  // namespace
}  // namespace fln::epub
