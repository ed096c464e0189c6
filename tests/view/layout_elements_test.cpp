// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// The elements the drawing pass reports beside its operations.
#include "view/layout.h"

#include <gtest/gtest.h>

#include "pagebuilder.h"

namespace redadar::view {
namespace {

using test::alignTag;
using test::fontTag;
using test::imageTag;
using test::pageOf;

TEST(LayoutElements, EachPictureAndTextElementWithItsAlignmentRunAndOperations)
{
    // 60 one-byte characters at size 12 (K = 49 on the default canvas): two lines.
    const std::u16string longRun(60, u'a');
    const auto page =
        pageOf({u"stray", fontTag(u"16"), u"title", u"/font", alignTag(u'c'),
                imageTag(u"a.bmp", u"20", u"30"), alignTag(u'x'), fontTag(u"12"), longRun, u"/font",
                alignTag(u'r'), fontTag(u"00"), u"unseen", u"/font"});
    const Drawing d = layoutPage(page.text, page.lengths, ViewMeasures{});
    ASSERT_EQ(d.elements.size(), 4u);
    const std::u16string_view text = page.text;

    const Element& title = d.elements[0];
    EXPECT_EQ(title.kind, Element::Kind::Text);
    EXPECT_EQ(title.align, std::nullopt);
    EXPECT_EQ(text.substr(title.tagPos, title.tagLen), fontTag(u"16"));
    EXPECT_EQ(text.substr(title.textPos, title.textLen), u"title");
    EXPECT_EQ(title.size, 16);
    EXPECT_TRUE(title.lined);
    EXPECT_EQ(title.firstOp, 0u);
    EXPECT_EQ(title.opCount, 1u);

    const Element& picture = d.elements[1];
    EXPECT_EQ(picture.kind, Element::Kind::Picture);
    EXPECT_EQ(picture.align, Alignment::Centre);
    EXPECT_EQ(picture.firstOp, 1u);
    ASSERT_EQ(picture.opCount, 1u);
    EXPECT_EQ(d.ops[1].kind, DrawOp::Kind::Image);

    // An alignment tag without l, c or r leaves the centre in force.
    const Element& body = d.elements[2];
    EXPECT_EQ(body.align, Alignment::Centre);
    EXPECT_EQ(text.substr(body.textPos, body.textLen), longRun);
    EXPECT_EQ(body.firstOp, 2u);
    EXPECT_EQ(body.opCount, 2u);

    // Size 00 gives no capacity: one empty line, reported as not lined.
    const Element& hidden = d.elements[3];
    EXPECT_EQ(hidden.align, Alignment::Right);
    EXPECT_FALSE(hidden.lined);
    EXPECT_EQ(text.substr(hidden.textPos, hidden.textLen), u"unseen");
    EXPECT_EQ(hidden.opCount, 1u);
    EXPECT_EQ(lineText(d, d.ops[hidden.firstOp]), u"");
    EXPECT_EQ(hidden.firstOp + hidden.opCount, d.ops.size());
}

TEST(LayoutElements, AFontTagLastOnThePageHasAnEmptyRun)
{
    const auto page = pageOf({alignTag(u'l'), fontTag(u"12")});
    const Drawing d = layoutPage(page.text, page.lengths, ViewMeasures{});
    ASSERT_EQ(d.elements.size(), 1u);
    EXPECT_EQ(d.elements[0].textLen, 0u);
    EXPECT_EQ(d.elements[0].align, Alignment::Left);
    EXPECT_EQ(d.elements[0].opCount, 1u);
}

}  // namespace
}  // namespace redadar::view
