// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// The slots the drawing's elements name, and the line capacity it gives out.
#include "view/layout.h"

#include <gtest/gtest.h>

#include "pagebuilder.h"

namespace redadar::view {
namespace {

using test::alignTag;
using test::fontTag;
using test::imageTag;
using test::pageOf;

TEST(LayoutElements, OnePerPictureAndTextElementWithItsSlotsAndOps)
{
    // Canvas outer width 399, size 12: K = 48, so 100 one-byte characters make 3 lines.
    const std::u16string text(100, u'x');
    const auto page = pageOf({alignTag(u'c'), imageTag(u"a.bmp", u"20", u"30"), fontTag(u"12"),
                              text, u"/font", alignTag(u'q'), fontTag(u" 0"), u"/font"});
    const Drawing d = layoutPage(page.text, page.lengths, ViewMeasures{399, 395, 255});
    ASSERT_EQ(d.elements.size(), 3u);

    const Element& picture = d.elements[0];
    EXPECT_EQ(picture.kind, Element::Kind::Picture);
    EXPECT_EQ(picture.slot, 2);
    EXPECT_EQ(picture.align, Alignment::Centre);
    EXPECT_EQ(picture.tagPos, alignTag(u'c').size());
    EXPECT_EQ(picture.firstOp, 0u);
    EXPECT_EQ(picture.opCount, 1u);

    const Element& lines = d.elements[1];
    EXPECT_EQ(lines.kind, Element::Kind::Text);
    EXPECT_EQ(lines.slot, 3);
    EXPECT_EQ(lines.size, 12);
    EXPECT_TRUE(lines.lined);
    EXPECT_EQ(page.text.substr(lines.textPos, lines.textLen), text);
    EXPECT_EQ(lines.firstOp, 1u);
    EXPECT_EQ(lines.opCount, 3u);

    // A letter that is no alignment keeps the one before; size 0 gives no capacity.
    const Element& empty = d.elements[2];
    EXPECT_EQ(empty.slot, 7);
    EXPECT_EQ(empty.align, Alignment::Centre);
    EXPECT_FALSE(empty.lined);
    EXPECT_EQ(empty.textLen, 5u);  // its text is the "/font" after it
    EXPECT_EQ(empty.firstOp, 4u);
    EXPECT_EQ(empty.opCount, 1u);
    EXPECT_EQ(d.ops.size(), 5u);
}

TEST(LayoutElements, LineCapacity)
{
    // 405 / 8 = 50, minus 1; u = 6.667 divides as 7.
    EXPECT_EQ(lineCapacity(405, unitWidth(12)).bytes, 49);
    EXPECT_EQ(lineCapacity(405, unitWidth(10)).bytes, 56);
    EXPECT_TRUE(lineCapacity(405, unitWidth(0)).zeroUnit);
    EXPECT_TRUE(lineCapacity(405, unitWidth(0.7)).zeroUnit);    // u = 0.47 rounds to 0
    const LineCapacity none = lineCapacity(10, unitWidth(12));  // 10 / 8 = 1, minus 1
    EXPECT_FALSE(none.zeroUnit);
    EXPECT_FALSE(none.usable());
}

}  // namespace
}  // namespace redadar::view
