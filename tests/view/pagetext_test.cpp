// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/pagetext.h"

#include <gtest/gtest.h>

#include "pagebuilder.h"

namespace redadar::view {
namespace {

using test::alignTag;
using test::fontTag;
using test::imageTag;
using test::pageOf;
using test::Segments;

std::u16string textOf(const Segments& segments)
{
    const auto page = pageOf(segments);
    return pageText(layoutPage(page.text, page.lengths, ViewMeasures{399, 395, 255}));
}

TEST(PageText, PrintedLinesInOrderJoinedByLineFeeds)
{
    struct Case {
        const char* what;
        Segments page;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"an empty page", {}, u""},
        {"one line", {fontTag(u"12"), u"春の庭", u"/font"}, u"春の庭"},
        // 48 bytes a line, cut two short: 46 characters, then the rest.
        {"a wrapped run",
         {fontTag(u"12"), std::u16string(50, u'b'), u"/font"},
         std::u16string(46, u'b') + u"\n" + u"bbbb"},
        {"pictures and alignment add no line",
         {alignTag(u'c'), fontTag(u"12"), u"上", u"/font", imageTag(u"a.bmp", u"40", u"30"),
          alignTag(u'r'), fontTag(u"12"), u"下", u"/font"},
         u"上\n下"},
        // A size whose unit width rounds to 0 prints one empty line.
        {"an empty line between two",
         {fontTag(u"12"), u"一", u"/font", fontTag(u"0"), u"x", u"/font", fontTag(u"12"), u"三",
          u"/font"},
         u"一\n\n三"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(c.page), c.text);
    }
}

}  // namespace
}  // namespace redadar::view
