// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// The drawing pass: line cutting, alignment and picture placement.
#include "view/layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/sjis.h"
#include "pagebuilder.h"
#include "view/pageselect.h"

namespace redadar::view {
namespace {

using test::alignTag;
using test::fontTag;
using test::imageTag;
using test::pageOf;
using test::Segments;

// Canvas outer width 399: at size 12 (u = 8) a line holds K = 48 bytes.
constexpr ViewMeasures kNarrow{399, 395, 255};

// The page lives only here: the drawing keeps its own copy of the text.
Drawing lay(const Segments& segments, const ViewMeasures& measures = kNarrow)
{
    const auto page = pageOf(segments);
    Drawing d = layoutPage(page.text, page.lengths, measures);
    ownText(d);
    return d;
}

std::vector<std::size_t> lineLengths(const Drawing& d)
{
    std::vector<std::size_t> out;
    for (const auto& op : d.ops) {
        EXPECT_EQ(op.kind, DrawOp::Kind::Text);
        out.push_back(op.length);
    }
    return out;
}

struct CutCase {
    const char* what;
    std::u16string text;
    std::vector<std::size_t> lines;
};

TEST(LayoutLines, CutTwoCharactersShortOfTheCapacity)
{
    const std::vector<CutCase> cases = {
        {"100 one-byte characters", std::u16string(100, u'a'), {46, 46, 8}},
        {"100 full-width characters", std::u16string(100, u'あ'), {22, 22, 22, 22, 12}},
        {"990 one-byte characters, 24 left over", std::u16string(990, u'a'),
         std::vector<std::size_t>(21, 46)},
        {"48 bytes: L counts 2 lines", std::u16string(48, u'a'), {46, 2}},
        {"2 characters", u"ab", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawing d = lay({fontTag(u"12"), c.text, u"/font"});
        ASSERT_EQ(lineLengths(d), c.lines);
        std::size_t start = 0;
        for (std::size_t i = 0; i < d.ops.size(); ++i) {
            EXPECT_EQ(lineText(d, d.ops[i]), c.text.substr(start, c.lines[i]));
            EXPECT_EQ(d.ops[i].x, 0);
            EXPECT_EQ(d.ops[i].y, 10 + 16.0 * i);
            start += c.lines[i];
        }
    }
}

TEST(LayoutLines, FractionalUnitWidthDividesRoundedAndPlacesExact)
{
    // Size 10: u = 6.667, K = 399 / 7 - 1 = 56, so lines of 54 (not 56 as 399 / 6.667 gives).
    const Drawing d = lay({alignTag(u'l'), fontTag(u"10"), std::u16string(100, u'a'), u"/font"});
    ASSERT_EQ(lineLengths(d), (std::vector<std::size_t>{54, 46}));
    for (const auto& op : d.ops)
        EXPECT_DOUBLE_EQ(op.x, 20.0 / 3);
}

TEST(LayoutLines, LinesPastTheTextArePrintedEmpty)
{
    // Size 99 (u = 66) on a canvas 132 wide: K = 1, L = bytes + 1.
    constexpr ViewMeasures tiny{132, 128, 100};
    const Drawing small = lay({fontTag(u"99"), u"ab", u"/font"}, tiny);
    ASSERT_EQ(small.ops.size(), 3u);
    EXPECT_EQ(lineText(small, small.ops[0]), u"a");
    EXPECT_EQ(lineText(small, small.ops[1]), u"b");
    EXPECT_EQ(lineText(small, small.ops[2]), u"");
    EXPECT_EQ(small.ops[2].y, 42);

    // The longest run: 32767 full-width characters give 65535 lines, half of them empty.
    const std::u16string wide(32767, u'漢');
    const Drawing big = lay({fontTag(u"99"), wide, u"/font"}, tiny);
    ASSERT_EQ(big.ops.size(), 65535u);
    EXPECT_EQ(lineText(big, big.ops[32766]), u"漢");
    EXPECT_EQ(lineText(big, big.ops[32767]), u"");
    EXPECT_EQ(lineText(big, big.ops.back()), u"");
    EXPECT_EQ(big.ops.back().y, 10 + 16.0 * 65534);
}

TEST(LayoutLines, FontTagAsLastSegmentPrintsOneEmptyLine)
{
    const Drawing d = lay({fontTag(u"12")});
    EXPECT_EQ(d.vheight, 36);
    ASSERT_EQ(d.ops.size(), 1u);
    EXPECT_EQ(lineText(d, d.ops[0]), u"");
    EXPECT_EQ(d.ops[0].y, 10);

    // Without the closing marker's length after it the last segment is not drawn,
    // though the estimate, which walks every listed segment, still counts it.
    const auto bare = pageOf({fontTag(u"12")}, 0);
    const Drawing undrawn = layoutPage(bare.text, bare.lengths, kNarrow);
    EXPECT_TRUE(undrawn.ops.empty());
    EXPECT_EQ(undrawn.vheight, 36);
}

struct UnusableCase {
    const char* what;
    std::u16string size;
    ViewMeasures measures;
    double x;  // right-aligned, b = 0: innerWidth - u
};

TEST(LayoutLines, UnusableCapacityDrawsOneEmptyLine)
{
    const std::vector<UnusableCase> cases = {
        {"size 00", u"00", kNarrow, 395},          {"blank size", u"  ", kNarrow, 395},
        {"letters", u"xy", kNarrow, 395},          {"negative size", u"-9", kNarrow, 401},
        {"capacity 0", u"99", {100, 96, 100}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawing d = lay({alignTag(u'r'), fontTag(c.size), u"some text", u"/font",
                               fontTag(u"12"), u"x", u"/font"},
                              c.measures);
        ASSERT_EQ(d.ops.size(), 2u);
        EXPECT_EQ(lineText(d, d.ops[0]), u"");
        EXPECT_DOUBLE_EQ(d.ops[0].x, c.x);
        EXPECT_EQ(d.ops[0].y, 10);
        EXPECT_EQ(d.ops[1].y, 36);  // 16 for the line, 10 after the element
        EXPECT_EQ(lineText(d, d.ops[1]), u"x");
    }
}

TEST(LayoutLines, ShortTagTakesItsSizeFromItselfOnly)
{
    // The estimate reads characters 28 and 29 from the page text, here inside the run;
    // the drawing pass reads them from the tag, which has none.
    const std::u16string run = std::u16string(23, u'a') + u"12" + std::u16string(100, u'a');
    const Drawing d = lay({u"font", run, u"/font"}, ViewMeasures{});
    EXPECT_EQ(d.vheight, 10 + 16 * (125 / 49 + 1) + 10);
    ASSERT_EQ(d.ops.size(), 1u);
    EXPECT_EQ(lineText(d, d.ops[0]), u"");
}

struct AlignCase {
    std::u16string tags;  // alignment letters, one tag each, in order
    std::u16string size;
    std::u16string text;
    double x;
};

TEST(LayoutAlignment, TextLinesUseTheCanvasInnerWidth)
{
    const std::vector<AlignCase> cases = {
        {u"", u"12", u"abcdefghij", 0},
        {u"l", u"12", u"abcdefghij", 8},
        {u"c", u"12", u"abcdefghij", 157},   // (395 - 80) / 2, toward zero
        {u"r", u"12", u"abcdefghij", 307},   // 395 - 8 * 11
        {u"c", u"12", u"あいうえお", 157},   // 10 bytes as well
        {u"cx", u"12", u"abcdefghij", 157},  // an unknown letter keeps centre
        {u"r", u"08", std::u16string(75, u'a'), 395 - 16.0 / 3 * 76},
        {u"c", u"08", std::u16string(75, u'a'), -2},  // -5 / 2 truncated toward zero
        {u"c", u"08", std::u16string(76, u'a'), -5},  // -10.33 rounds to -10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tags.begin(), c.tags.end()) + " "
                     + std::to_string(c.text.size()));
        Segments segments;
        for (char16_t letter : c.tags)
            segments.push_back(alignTag(letter));
        segments.insert(segments.end(), {fontTag(c.size), c.text, u"/font"});
        const Drawing d = lay(segments);
        ASSERT_EQ(d.ops.size(), 1u);
        EXPECT_NEAR(d.ops[0].x, c.x, 1e-9);
    }
}

TEST(LayoutAlignment, PicturesUseTheViewInnerWidth)
{
    const std::vector<std::pair<std::u16string, double>> cases = {
        {u"", 0}, {u"l", 10}, {u"c", 150}, {u"r", 291}, {u"rp", 291},
    };
    for (const auto& [tags, x] : cases) {
        SCOPED_TRACE(std::string(tags.begin(), tags.end()));
        Segments segments;
        for (char16_t letter : tags)
            segments.push_back(alignTag(letter));
        segments.push_back(imageTag(u"a.bmp", u"20", u"100"));
        const Drawing d = lay(segments, ViewMeasures{});  // inner width 401
        ASSERT_EQ(d.ops.size(), 1u);
        EXPECT_EQ(d.ops[0].kind, DrawOp::Kind::Image);
        EXPECT_EQ(d.ops[0].x, x);
    }
}

TEST(LayoutAlignment, KeptAcrossElements)
{
    const Drawing d =
        lay({alignTag(u'c'), fontTag(u"12"), u"abcdefghij", u"/font", u"p al", u"p align=\"q\"",
             imageTag(u"a.bmp", u"20", u"99"), fontTag(u"12"), u"abcdefghij", u"/font"});
    ASSERT_EQ(d.ops.size(), 3u);
    EXPECT_EQ(d.ops[0].x, 157);
    EXPECT_EQ(d.ops[1].x, 148);  // (395 - 99) / 2
    EXPECT_EQ(d.ops[2].x, 157);
}

TEST(LayoutPictures, RoundedCopyAndUnroundedAdvance)
{
    const Drawing d = lay({imageTag(u"pics\\a.bmp", u"20.5", u"30.5"),
                           imageTag(u"b.bmp", u"7", u"8"), fontTag(u"12"), u"x", u"/font"});
    ASSERT_EQ(d.ops.size(), 3u);
    const DrawOp& a = d.ops[0];
    EXPECT_EQ(lineText(d, a), u"pics\\a.bmp");
    EXPECT_EQ(a.y, 10);
    EXPECT_EQ(a.w, 30);  // halves to even
    EXPECT_EQ(a.h, 20);
    EXPECT_EQ(d.ops[1].y, 40);    // the pen at 40.5, rounded to even
    EXPECT_EQ(d.ops[2].y, 57.5);  // 40.5 + 7 + 10
}

TEST(LayoutPictures, MissingWordsAndQuotes)
{
    const Drawing d =
        lay({u"img src=\"a.bmp\" height=\"40", u"img src=\"c.bmp", u"img src=\"d.bmp\" width=\"5\"",
             u"img src=\"e.bmp\" height=\"\" width=\"7\""});
    ASSERT_EQ(d.ops.size(), 4u);
    EXPECT_EQ(lineText(d, d.ops[0]), u"a.bmp");
    EXPECT_EQ(d.ops[0].h, 40);  // the value runs to the end of the tag
    EXPECT_EQ(d.ops[0].w, 0);
    EXPECT_EQ(lineText(d, d.ops[1]), u"c.bmp");
    EXPECT_EQ(d.ops[1].y, 60);
    EXPECT_EQ(d.ops[2].w, 5);
    EXPECT_EQ(d.ops[2].h, 0);
    EXPECT_EQ(d.ops[3].h, 0);
    EXPECT_EQ(d.ops[3].w, 7);
    EXPECT_EQ(d.ops[3].y, 80);
}

TEST(LayoutSegments, KindsByTheirFirstFourCharacters)
{
    // "img" needs its blank; a text run beginning with "font" is drawn as a font tag
    // whose text is the segment after it.
    const Drawing d =
        lay({u"imgsrc=\"a\" height=\"5\"", u"Font", fontTag(u"12"), u"font text", u"/font"});
    ASSERT_EQ(d.ops.size(), 2u);
    EXPECT_EQ(lineText(d, d.ops[0]), u"font text");
    EXPECT_EQ(lineText(d, d.ops[1]), u"");  // "font text" is too short for a size: one empty line
    EXPECT_EQ(d.ops[1].y, 36);
}

TEST(LayoutLines, EachLineNamesItsRunAndWhereItLiesInIt)
{
    const std::u16string run(100, u'a');
    const Drawing d = lay({u"p align=\"c\"", fontTag(u"12"), run, u"/font", fontTag(u"12")});
    ASSERT_EQ(d.ops.size(), 4u);
    struct Line {
        std::uint16_t slot, offset;
        std::uint32_t length;
    };
    const Line lines[] = {{3, 0, 46}, {3, 46, 46}, {3, 92, 8}, {6, 0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.ops[i].slot, lines[i].slot) << i;
        EXPECT_EQ(d.ops[i].offset, lines[i].offset) << i;
        EXPECT_EQ(d.ops[i].length, lines[i].length) << i;
    }
    // The lines are the page text itself, not copies.
    const std::u16string_view second = lineText(d, d.ops[1]);
    EXPECT_EQ(second, run.substr(46, 46));
    EXPECT_GE(second.data(), d.text.data());
    EXPECT_LE(second.data() + second.size(), d.text.data() + d.text.size());
}

TEST(LayoutLines, EveryCharacterTheStoreCanHoldTakesItsBytesInTheEstimate)
{
    // A page's height follows its runs' byte lengths: a run of 60 characters of two bytes
    // is as high as one of 120 ASCII characters, one of one-byte characters of any range
    // as one of 60.
    const auto height = [](const std::u16string& run) {
        docstore store = test::documentOf({u"page 1", fontTag(u"12"), run, u"/page 1"});
        store.hpages = u"1";
        selectPage(store, 1);
        return visual(store, kNarrow).vheight;
    };
    const auto twoBytes = height(std::u16string(120, u'a'));
    const auto oneByte = height(std::u16string(60, u'a'));
    ASSERT_NE(twoBytes, oneByte);
    for (const char16_t c : {u'字', u'①', u'ⅰ', u'\uE000', u'〜', u'￢'})
        EXPECT_EQ(height(std::u16string(60, c)), twoBytes) << std::hex << int(c);
    for (const char16_t c : {u'ｱ', u'\uFF9F', u'\xDC85', u'~'})
        EXPECT_EQ(height(std::u16string(60, c)), oneByte) << std::hex << int(c);
}

}  // namespace
}  // namespace redadar::view
