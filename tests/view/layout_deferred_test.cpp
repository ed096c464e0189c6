// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// A drawing that leaves its text lines to lineOps describes the same page as one that
// lists them.
#include "view/layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mixedpages.h"
#include "view/pagetext.h"

namespace redadar::view {
namespace {

using test::fontTag;
using test::imageTag;
using test::pageOf;

// Walks both lists in step, so order counts as much as content. A difference in size ends this
// function before deferred is indexed past its end.
void expectSameOps(const std::vector<DrawOp>& listed, const std::vector<DrawOp>& deferred)
{
    ASSERT_EQ(listed.size(), deferred.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        const DrawOp& a = listed[i];
        const DrawOp& b = deferred[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.slot, b.slot);
        EXPECT_EQ(a.offset, b.offset);
        EXPECT_EQ(a.start, b.start);
        EXPECT_EQ(a.length, b.length);
        // Bit for bit: the canvas rounds these.
        EXPECT_EQ(std::signbit(a.x), std::signbit(b.x));
        // This comparison takes -0.0 and 0.0 as equal, which is why the sign is checked
        // separately.
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.w, b.w);
        EXPECT_EQ(a.h, b.h);
    }
}

// Lays the page out both ways and compares totals first, then elements, then operations. The two
// element counts must agree before the loop indexes both lists.
void expectSameDrawing(const test::Page& page, const ViewMeasures& measures)
{
    const Drawing listed = layoutPage(page.text, page.lengths, measures, TextOps::Listed);
    const Drawing deferred = layoutPage(page.text, page.lengths, measures, TextOps::Deferred);
    EXPECT_EQ(deferred.textOps, TextOps::Deferred);
    EXPECT_EQ(listed.vheight, deferred.vheight);
    EXPECT_EQ(listed.scrollMax, deferred.scrollMax);
    EXPECT_EQ(listed.canvasHeight, deferred.canvasHeight);
    ASSERT_EQ(listed.elements.size(), deferred.elements.size());
    for (std::size_t e = 0; e < listed.elements.size(); ++e) {
        EXPECT_EQ(listed.elements[e].lineCount, deferred.elements[e].lineCount);
        EXPECT_EQ(listed.elements[e].penY, deferred.elements[e].penY);
        // A deferred text element keeps just its lineCount and penY; a stored operation would make
        // forEachOp's output disagree with the listed one.
        if (listed.elements[e].kind == Element::Kind::Text) {
            EXPECT_EQ(deferred.elements[e].opCount, 0u) << "its lines were listed";
        }
    }
    std::vector<DrawOp> visited;
    // Rebuilds the full list from the deferred drawing, text lines and pictures in page order, so
    // it can be held against listed.ops.
    forEachOp(deferred, [&](const DrawOp& op) { visited.push_back(op); });
    expectSameOps(listed.ops, visited);
    EXPECT_EQ(pageText(listed), pageText(deferred));
}

TEST(LayoutDeferred, MixedPagesGiveTheListedOpsAtSeveralWidths)
{
    const ViewMeasures widths[] = {
        {401.02, 401, 255}, {399, 395, 255}, {30, 26, 100}, {-10, -14, 50}};
    // The seed picks the view too: each of the four gets 75 pages, and the seed in the trace is
    // enough to find both.
    for (unsigned seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(seed);
        expectSameDrawing(test::mixedPage(seed), widths[seed % 4]);
    }
}

TEST(LayoutDeferred, ALargePageCountsEveryRunAtItsOwnSlot)
{
    // 3000 runs of 1500 to 3000 bytes: over 6 million characters, counted in parts.
    test::Segments segments;
    std::vector<std::int64_t> bytes;
    // Lengths vary along the page, so a count taken from a distant run shows up. Run 1500 has 1500
    // kana and 1500 letters: 4500 bytes, 4500 / 49 + 1 = 92 lines.
    for (int e = 0; e < 3000; ++e) {
        const std::size_t kana = static_cast<std::size_t>(e % 1501);
        segments.push_back(fontTag(u"12"));
        segments.push_back(std::u16string(kana, u'あ') + std::u16string(1500 + (e % 3), u'a'));
        bytes.push_back(std::int64_t(2 * kana + 1500 + (e % 3)));
    }
    const auto page = pageOf(segments);
    const Drawing d = layoutPage(page.text, page.lengths, ViewMeasures{}, TextOps::Deferred);
    ASSERT_EQ(d.elements.size(), 3000u);
    // 401.02 and 405 both hold 49 bytes a line at size 12.
    double estimate = 10;
    for (std::size_t e = 0; e < 3000; ++e) {
        const std::int64_t lines = bytes[e] / 49 + 1;
        ASSERT_EQ(d.elements[e].lineCount, lines) << e;
        estimate += 16.0 * double(lines) + 10;
    }
    EXPECT_EQ(d.vheight, std::int64_t(estimate));
}

// The loop adds 16 a line and is the definition; afterLines must give the identical double,
// rounding included. At -4.0e18 neighbouring doubles lie 512 apart, so each single step rounds
// back and y never moves, whereas adding 16 * 70000 = 1120000 in one go would move it.
TEST(LayoutDeferred, ThePenAfterManyLinesMatchesTheLinesOneByOne)
{
    // Whole, fractional, near 2^53 and at the coordinate limit.
    const double starts[] = {10, 10.5, -7.25, 9007199254740000.0, 4.0e18 - 100, -4.0e18};
    for (const double y0 : starts) {
        for (const std::int64_t n : {0, 1, 3, 1000, 70000}) {
            double y = y0;
            for (std::int64_t i = 0; i < n; ++i)
                y = std::min(y + 16, 4.0e18);
            EXPECT_EQ(afterLines(y0, n), y) << y0 << " after " << n;
        }
    }
}

TEST(LayoutDeferred, AFractionalPictureHeightMovesTheTextBelowItTheSameWay)
{
    // 10.5 leaves every later line at a half pixel, which the canvas rounds to even.
    const auto page = pageOf({imageTag(u"a.bmp", u"10.5", u"4"), fontTag(u"12"),
                              std::u16string(300, u'あ'), fontTag(u"12"), u"x"});
    expectSameDrawing(page, ViewMeasures{});
    const Drawing deferred = layoutPage(page.text, page.lengths, ViewMeasures{}, TextOps::Deferred);
    ASSERT_EQ(deferred.elements.size(), 3u);
    // Top margin, picture height and gap are summed unrounded: 30.5.
    EXPECT_EQ(deferred.elements[1].penY, 10 + 10.5 + 10);
    EXPECT_EQ(deferred.elements[2].penY, 30.5 + 16 * 13 + 10);  // 600 bytes, 49 a line
}

}  // namespace
}  // namespace redadar::view
