// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include "document/sjis.h"
#include "tests/support/referencereader.h"

using namespace redadar;

namespace {
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}
}  // namespace

TEST(Sjis, DecodesTheCodePage)
{
    // "あ" 82A0, "漢" 8ABF, half-width "ｱ" B1, backslash 5C, full-width tilde 8160.
    EXPECT_EQ(reference::decode(bytes({0x82, 0xA0, 0x8A, 0xBF, 0xB1, 0x5C, 0x81, 0x60, 0x41})),
              u"あ漢ｱ\\～A");
    // The NEC and IBM extension rows and the user-defined area.
    EXPECT_EQ(reference::decode(bytes({0x87, 0x40})), u"①");
    EXPECT_EQ(reference::decode(bytes({0xFA, 0x40})), u"ⅰ");
    EXPECT_EQ(reference::decode(bytes({0xF0, 0x40, 0xF9, 0xFC})), u"\uE000\uE757");
}

TEST(Sjis, EncodesBackToTheSameBytes)
{
    const std::string in = bytes({0x82, 0xA0, 0x8A, 0xBF, 0xB1, 0x5C, 0x81, 0x60, 0x87, 0x40, 0xFA,
                                  0x40, 0xF0, 0x40, 0x0D, 0x0A, 0x7E});
    std::string out;
    EXPECT_FALSE(sjis::encode(reference::decode(in), out));
    EXPECT_EQ(out, in);
}

TEST(Sjis, InvalidBytesSurviveARoundTrip)
{
    // Bytes that are no character, a lead byte with a bad trail, and a lead byte at the end.
    const std::string in =
        bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF, 0x85, 0x40, 0x81, 0x0A, 0x82, 0x20, 0x41, 0x88});
    const std::u16string text = reference::decode(in);
    for (char16_t c : text)
        EXPECT_TRUE(c < 0x80 || sjis::isEscape(c)) << std::hex << int(c);
    std::string out;
    EXPECT_FALSE(sjis::encode(text, out));
    EXPECT_EQ(out, in);
    EXPECT_EQ(sjis::byteLength(text), static_cast<std::int64_t>(in.size()));
}

TEST(Sjis, DuplicateCodesEncodeToThePreferredCode)
{
    // NEC row 13 "≒" at 8790 is also 81E0; the IBM row in NEC's selection EEEF is FA40.
    std::string out;
    EXPECT_FALSE(sjis::encode(reference::decode(bytes({0x87, 0x90, 0xEE, 0xEF})), out));
    EXPECT_EQ(out, bytes({0x81, 0xE0, 0xFA, 0x40}));
}

TEST(Sjis, ReportsCharactersItCannotHold)
{
    std::string out;
    const auto error = sjis::encode(u"ab€c", out);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->position, 2u);
    EXPECT_EQ(error->character, u'€');
    EXPECT_EQ(out, "ab");
    EXPECT_FALSE(sjis::encodable(u'€'));
    EXPECT_FALSE(sjis::encodable(u'\xD83D'));
    EXPECT_TRUE(sjis::encodable(u'あ'));
    EXPECT_TRUE(sjis::encodable(u'\xDC80'));
}

TEST(Sjis, ByteLengths)
{
    struct Case {
        std::u16string text;
        std::int64_t bytes;
    } cases[] = {
        {u"", 0},     {u"abc", 3},    {u"ｱｲｳ", 3}, {u"日本語", 6},
        {u"a日ｱ", 4}, {u"\xDC85", 1}, {u"①ⅰ", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sjis::byteLength(c.text), c.bytes);
}

TEST(Sjis, JoiningDropsEveryLineEnd)
{
    std::u16string out;
    reference::decodeJoined("<a>\r\n<b\r>\nc\n\r", out);
    EXPECT_EQ(out, u"<a><b>c");
}

TEST(Sjis, DecodingWithoutBracketsListsThemAndAgreesWithTheJoinedDecode)
{
    const std::string ascii(40, 'a');
    std::string kana;  // two-byte characters, taken four at a time
    for (int i = 0; i < 21; ++i)
        kana += bytes({0x82, static_cast<unsigned char>(0xA0 + i)});
    const std::string cases[] = {
        "",
        "<a>\r\n<b\r>\nc\n\r",
        ascii + "<" + ascii + ">\r\n" + ascii,
        bytes({0x82, 0xA0, 0x8A, 0xBF, 0xB1, 0x3C, 0x81, 0x60, 0x3E, 0x0D, 0x0A, 0x82, 0xA0}),
        // An invalid pair, a lead byte parted from its second by a line end, a lone lead.
        bytes({0x81, 0x20, 0x82, 0x0D, 0x0A, 0xA0, 0x41, 0x82}),
        ascii + bytes({0x82, 0xA0, 0x82, 0xA2}) + ascii + "\r\n\r\n" + ascii + "<>",
        // Long runs: second bytes below 0x80, a run ending one byte short of four pairs,
        // an invalid pair and a half-width katakana within a group of four, a lead last.
        kana + bytes({0x8F, 0x74, 0x88, 0x9F}) + kana + "<" + kana.substr(0, 7) + ">" + kana,
        kana + bytes({0x82, 0xA0, 0x81, 0x7F, 0x82, 0xA2, 0xB1, 0x82, 0xA4}) + kana,
        kana + "\x82",
        kana.substr(0, 8) + "\x82",
    };
    for (const std::string& in : cases) {
        SCOPED_TRACE(testing::PrintToString(in));
        std::u16string joined;
        reference::decodeJoined(in, joined);
        std::u16string expected;
        std::vector<std::uint32_t> brackets;
        for (char16_t c : joined) {
            if (c == u'<' || c == u'>')
                brackets.push_back(std::uint32_t(expected.size()) << 1 | (c == u'>'));
            else
                expected += c;
        }
        std::vector<std::uint32_t> listed;
        std::vector<char16_t> out(in.size() + 16);
        ASSERT_EQ(sjis::decodeJoinedMarked(in, out.data(), listed), expected.size());
        EXPECT_EQ(std::u16string(out.data(), expected.size()), expected);
        EXPECT_EQ(listed, brackets);
    }
}

TEST(Sjis, EveryCharacterTheDecoderMakesOrTheCodePageHoldsCountsByRange)
{
    // Every byte alone and every pair of bytes, whatever they decode to.
    std::u16string decoded;
    for (int first = 0; first < 256; ++first) {
        decoded += reference::decode(bytes({first}));
        for (int second = 0; second < 256; ++second)
            decoded += reference::decode(bytes({first, second}));
    }
    for (const char16_t c : decoded)
        ASSERT_TRUE(sjis::countsByRange(c)) << std::hex << int(c);
    // So does every character the code page holds, however it is written: the store holds
    // no other, and the layout counts by range alone.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (sjis::encodable(char16_t(c))) {
            ASSERT_TRUE(sjis::countsByRange(char16_t(c))) << std::hex << int(c);
        }
    }
    // A character the code page cannot hold takes one byte, not two.
    char16_t foreign = 0x100;
    while (sjis::encodable(foreign))
        ++foreign;
    EXPECT_FALSE(sjis::countsByRange(foreign));
    EXPECT_FALSE(sjis::countsByRange(u"abc" + std::u16string(1, foreign)));
    // Counting by range gives what the table gives: short texts, each tail length, and
    // one long enough for the counts to be gathered from their lanes more than once.
    for (std::size_t n = 0; n <= 40; ++n)
        ASSERT_EQ(sjis::byteLengthByRange(std::u16string_view(decoded).substr(1000, n)),
                  sjis::byteLength(std::u16string_view(decoded).substr(1000, n)))
            << n;
    std::u16string longer;
    while (longer.size() < 1'100'000)
        longer += decoded;
    EXPECT_EQ(sjis::byteLengthByRange(longer), sjis::byteLength(longer));
}
