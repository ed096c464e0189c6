// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// The height estimate, the scroll range, the canvas size and what visual stores.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pagebuilder.h"
#include "view/layout.h"
#include "view/viewport.h"

namespace redadar::view {
namespace {

using test::fontTag;
using test::imageTag;
using test::pageOf;
using test::Segments;

// The page lives only here: the drawing keeps its own copy of the text. On the design's canvas
// unless told.
Drawing layAt(const Segments& segments, const ViewMeasures& measures = {})
{
    // The page dies when this function returns, so ownText has to run before that.
    const auto page = pageOf(segments);
    Drawing d = layoutPage(page.text, page.lengths, measures);
    ownText(d);
    return d;
}

// One row of a table: the segments are laid out under measures and the estimate must equal
// vheight, written as a sum so that each element's share can be read off.
struct EstimateCase {
    const char* what;
    Segments segments;
    ViewMeasures measures;
    std::int64_t vheight;
};

// The estimate starts at 10 and each font tag adds 16 a line plus 10. Lines are bytes / K + 1 in
// whole numbers, so an exact multiple still gets an extra line: 112 bytes at K 56 make 3, hence 10
// + 48 + 10.
TEST(LayoutEstimate, TextElements)
{
    const std::u16string hundred(100, u'a');
    // K is the outer width over the rounded unit, less 1: 399 / 8 gives 49, so 48. In the
    // split-tag row the run measured is the segment after "fo", the 28 bytes holding the size, so
    // one line; the 49 letters behind it are not counted.
    const std::vector<EstimateCase> cases = {
        {"K 48 at width 399",
         {fontTag(u"12"), hundred, u"/font"},
         {399, 395, 255},
         10 + 16 * 3 + 10},
        {"K 49 at width 401.02",
         {fontTag(u"12"), std::u16string(96, u'a'), u"/font"},
         {},
         10 + 32 + 10},
        {"full-width bytes",
         {fontTag(u"12"), std::u16string(25, u'あ'), u"/font"},
         {},
         10 + 32 + 10},
        {"size 10 divides by 7",
         {fontTag(u"10"), std::u16string(112, u'a'), u"/font"},
         {},
         10 + 48 + 10},
        {"two elements",
         {fontTag(u"12"), u"a", u"/font", fontTag(u"12"), hundred, u"/font"},
         {},
         10 + 26 + 16 * 3 + 10},
        {"size 00 counts one line", {fontTag(u"00"), hundred, u"/font"}, {}, 36},
        {"capacity 0 counts one line", {fontTag(u"99"), hundred, u"/font"}, {100, 96, 100}, 36},
        {"font at the end of the page", {fontTag(u"12")}, {}, 36},
        // "font" and the size are read from the page text across segment ends.
        {"tag split over segments",
         {u"fo", u"nt color=\"#000000\" size=\"12\"", std::u16string(49, u'a')},
         {},
         10 + 16 + 10},
        {"closing tags count nothing", {u"/font", u"p align=\"c\"", u"Font"}, {}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layAt(c.segments, c.measures).vheight, c.vheight);
    }
}

// The canvas is 4 wider than the inner width: 395 + 4 = 399. The estimate makes 48 / 49 + 1 = 1
// line, the drawing 48 / 48 + 1 = 2, of 46 and 2 characters.
TEST(LayoutEstimate, CapacityUsesViewOuterWidthThenCanvasOuterWidth)
{
    // 48 bytes: one line in the estimate (K 49 from 401.02), two when drawn (K 48 from 399).
    const Drawing d = layAt({fontTag(u"12"), std::u16string(48, u'a'), u"/font"}, {401.02, 395, 255});
    EXPECT_EQ(d.vheight, 36);
    EXPECT_EQ(d.ops.size(), 2u);
}

TEST(LayoutEstimate, PictureHeights)
{
    // Each "img src" with a height word after it adds height + 10, and the sum is rounded at once,
    // halves to even: 10 + 22.5 = 32.5 becomes 32, then 54.5 becomes 54, where rounding once at
    // the end would give 55. Without the word nothing is added, not even the 10; with the word but
    // no number the height is 0 and the sum 20.
    const std::vector<EstimateCase> cases = {
        {"one picture", {imageTag(u"a.bmp", u"120", u"160")}, {}, 140},
        {"two pictures",
         {imageTag(u"a.bmp", u"120", u"160"), imageTag(u"b.bmp", u"120", u"1")},
         {},
         270},
        {"halves to even", {imageTag(u"a", u"12.5", u"1")}, {}, 32},
        {"rounded at each step",
         {imageTag(u"a", u"12.5", u"1"), imageTag(u"b", u"12.5", u"1")},
         {},
         54},
        {"blanks in the value", {imageTag(u"a", u" 1 2", u"1")}, {}, 32},
        {"no height", {u"img src=\"a.bmp\" width=\"160\""}, {}, 10},
        {"height before img src", {u"height=\"30\" img src=\"a\""}, {}, 10},
        {"height with another case", {u"img src=\"a\" Height=\"9\""}, {}, 10},
        {"height in a later segment", {u"img src=\"a\"", u"x", u"height=\"7\""}, {}, 27},
        {"two img src share one height", {u"img src img src height=\"5\""}, {}, 40},
        {"empty value reads to the next quote", {u"img src=\"a\" height=\"\" width=\"7\""}, {}, 20},
        {"no closing quote: to the end of the page", {u"img src=\"a\" height=\"1", u" 2"}, {}, 32},
        {"last quote opens the value", {u"img src=\"a\" height=\""}, {}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layAt(c.segments, c.measures).vheight, c.vheight);
    }
}

// The estimate looks for "img src" anywhere in the page text, while the drawing pass goes by how a
// segment begins. The run therefore adds 50 + 10 to the height but yields no picture operation.
TEST(LayoutEstimate, ImgSrcInATextRunEnlargesTheCanvasOnly)
{
    const Drawing d = layAt({fontTag(u"12"), u"see img src and height=\"50\" here", u"/font"});
    EXPECT_EQ(d.vheight, 10 + 26 + 60);
    EXPECT_EQ(d.canvasHeight, 100);
    ASSERT_EQ(d.ops.size(), 1u);
    EXPECT_EQ(d.ops[0].kind, DrawOp::Kind::Text);
}

// The maximum is (vheight - viewHeight) / 10 rounded down, and never below 0: 900 - 228 = 672
// gives 67, and 237 - 228 = 9 gives 0.
TEST(LayoutScroll, MaximumInStepsOfTen)
{
    struct Case {
        std::int64_t vheight;
        int viewHeight;
        std::int64_t maximum;
    };
    const std::vector<Case> cases = {
        {900, 228, 67}, {228, 228, 0},        {237, 228, 0}, {238, 228, 1},
        {100, 228, 0},  {400000, 255, 39974},  // past the 16-bit range: the whole page stays reachable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vheight);
        // A lone picture adds its height and 10 to the starting 10, so 20 less than the wanted
        // total is asked for: 880 for 900. The substr drops the character numtext puts before the
        // digits.
        const std::u16string h = numtext(c.vheight - 20).substr(1);
        const Drawing d = layAt({imageTag(u"a.bmp", h, u"10")}, {401.02, 401, c.viewHeight});
        // Checks the setup: the expectations below mean nothing unless the page came out at the
        // wanted height.
        ASSERT_EQ(d.vheight, c.vheight);
        EXPECT_EQ(d.scrollMax, c.maximum);
        EXPECT_EQ(d.canvasHeight, c.vheight + 4);
    }
    // The last step of a 228-pixel view on 900 rows starts at row 670.
    EXPECT_EQ(bandTop(67), 670);
}

TEST(LayoutPage, EmptyPage)
{
    const Drawing d = layoutPage(u"", LengthTable{}, ViewMeasures{});
    // Just the starting 10; the canvas adds 4 to it and to the inner width of 401.
    EXPECT_EQ(d.vheight, 10);
    EXPECT_EQ(d.canvasWidth, 405);
    EXPECT_EQ(d.canvasHeight, 14);
    EXPECT_EQ(d.scrollMax, 0);
    EXPECT_TRUE(d.ops.empty());

    docstore store;
    // A stale value, so that the check below proves visual overwrites the height even for an empty
    // page.
    store.vheight = 1234;
    EXPECT_EQ(visual(store, ViewMeasures{}).canvasHeight, 14);
    EXPECT_EQ(store.vheight, 10);
}

TEST(LayoutVisual, StoresTheEstimate)
{
    docstore store;
    const auto page = pageOf({imageTag(u"a.bmp", u"880", u"10"), fontTag(u"12"), u"x", u"/font"});
    // visual takes its page from these two fields and writes the estimate back to vheight.
    store.pagetext = page.text;
    store.pagelen = page.lengths;
    const Drawing d = visual(store, {401.02, 401, 228});
    EXPECT_EQ(store.vheight, 10 + 890 + 26);
    EXPECT_EQ(d.vheight, store.vheight);
    EXPECT_EQ(d.ops.size(), 2u);
}

// Heights that overflow, or drag the sum below zero, must saturate rather than wrap or turn
// infinite. The stored height is held to 32 bits at both ends, and the scroll maximum stops at the
// same upper limit.
TEST(LayoutRobustness, HugeAndNegativeHeightsStayInRange)
{
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // 401 nines exceed the largest double, about 1.8e308, so the conversion itself overflows.
    const std::u16string huge(401, u'9');
    struct Case {
        const char* what;
        std::u16string height;
        std::int32_t stored;
        std::int64_t scrollMax;
        bool tall;
    };
    // In the third row each picture adds -5000 + 10 = -4990, and the starting 10 with the text's
    // 26 makes the 36.
    const std::vector<Case> cases = {
        {"1e23", u"99999999999999999999999", kMax, kMax, true},
        {"past double", huge, kMax, kMax, true},
        {"negative", u"-5000", 36 - 4990 - 4990, 0, false},
        {"negative past double", std::u16string(u"-").append(huge), kMin, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        docstore store;
        const auto page = pageOf({imageTag(u"a", c.height, u"1"), imageTag(u"b", c.height, u"1"),
                                  fontTag(u"12"), u"x", u"/font"});
        store.pagetext = page.text;
        store.pagelen = page.lengths;
        const Drawing d = visual(store, ViewMeasures{});
        EXPECT_EQ(store.vheight, c.stored);
        EXPECT_EQ(d.scrollMax, c.scrollMax);
        // Even a negative estimate leaves the 4 that the canvas adds to the height.
        EXPECT_GE(d.canvasHeight, 4);
        // Two pictures and one text line: a picture is listed even when its height is negative.
        ASSERT_EQ(d.ops.size(), 3u);
        for (const auto& op : d.ops) {
            EXPECT_TRUE(std::isfinite(op.y));
            EXPECT_TRUE(std::isfinite(op.x));
        }
        EXPECT_EQ(d.ops[0].h > 0, c.tall);
        // The text follows both pictures, so its pen shows whether their heights were carried on.
        EXPECT_EQ(d.ops[2].y > 1e9, c.tall);
    }
}

}  // namespace
}  // namespace redadar::view
