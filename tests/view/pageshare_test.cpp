// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// The page on show views the document's characters in place, and neither it nor a
// drawing made of it is touched by what later happens to the document.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pagebuilder.h"
#include "view/layout.h"
#include "view/pageselect.h"
#include "view/pagetext.h"

namespace redadar::view {
namespace {

using test::documentOf;
using test::fontTag;

// A document of a single page without an index. "page 1" takes characters 0 to 5, so the page's
// own text starts at character 6 with the font tag.
docstore bookWithAPage()
{
    docstore store = documentOf({u"page 1", fontTag(u"12"), u"湖の朝、舟の声。Lake", u"/page 1"});
    store.hpages = u"1";
    return store;
}

// Compares addresses: the page's first and last characters must lie inside the document's own
// buffer, which a copied page would not.
TEST(PageShare, SelectingAPageCopiesNoCharacter)
{
    docstore store = bookWithAPage();
    selectPage(store, 1);
    ASSERT_EQ(store.pagetext, fontTag(u"12") + u"湖の朝、舟の声。Lake");
    const char16_t* first = store.doctext.data();
    EXPECT_GE(store.pagetext.data(), first);
    EXPECT_LE(store.pagetext.data() + store.pagetext.size(), first + store.doctext.size());
}

TEST(PageShare, ThePageAndItsDrawingOutliveEveryChangeOfTheDocument)
{
    // A way to alter the document, and whether it is expected to clear the page on show too. Where
    // it does not, the page has to keep its old characters.
    struct Change {
        const char* what;
        std::function<void(docstore&)> change;
        bool emptiesThePage;
    };
    // The changes cover a rewritten head, a cleared store, a replaced text, an append and an edit
    // in place. The edit hits character 8, the "n" of "font" inside the page, so a page still
    // looking at the edited buffer would differ.
    const std::vector<Change> changes = {
        {"sethead",
         [](docstore& s) {
             sethead(s, {u"題", u"著者", u" 1", u"0", u"今日"});
         },
         false},
        {"sinki", [](docstore& s) { sinki(s); }, true},
        {"a new text", [](docstore& s) { s.doctext = std::u16string(5000, u'x'); }, false},
        {"appended to", [](docstore& s) { s.doctext += u"font"; }, false},
        {"edited in place", [](docstore& s) { s.doctext.edit()[8] = u'#'; }, false},
    };
    for (const auto& [what, change, emptiesThePage] : changes) {
        SCOPED_TRACE(what);
        docstore store = bookWithAPage();
        selectPage(store, 1);
        // A separate string, since a second view of the same characters would change along with
        // them and prove nothing.
        const std::u16string page(store.pagetext);
        const Drawing drawing = visual(store, ViewMeasures{}, TextOps::Deferred);
        const std::u16string shown = pageText(drawing);
        ASSERT_EQ(shown, u"湖の朝、舟の声。Lake");
        const std::u16string before(store.doctext);
        change(store);
        // Without this check a change that did nothing would let the expectations below pass.
        EXPECT_NE(std::u16string(store.doctext), before) << "the change changed nothing";
        EXPECT_EQ(store.pagetext, emptiesThePage ? std::u16string() : page);
        EXPECT_EQ(pageText(drawing), shown);
    }
}

TEST(PageShare, AStoredHeadMovesThePageIntoTheNewTextAndLetsTheOldOneGo)
{
    // A head, then the page after it.
    docstore store;
    ASSERT_TRUE(sethead(store, {u"a", u"b", u" 1", u"0", u"c"}));
    // The page's segments are listed from slot 8, after those of the head. Text and lengths must
    // grow together, or selection would cut at the wrong characters.
    int k = 8;
    for (const std::u16string& segment : {std::u16string(u"page 1"), fontTag(u"12"),
                                          std::u16string(u"湖の朝"), std::u16string(u"/page 1")}) {
        store.doctext += segment;
        store.doclen[k++] = static_cast<std::int16_t>(segment.size());
    }
    selectPage(store, 1);
    ASSERT_EQ(store.pagetext, fontTag(u"12") + u"湖の朝");
    const std::u16string page(store.pagetext);
    // A weak pointer does not keep the old text alive, so it expires once neither the document nor
    // the page holds it.
    std::weak_ptr<const std::u16string> old = store.doctext.share();
    // The new title is longer than the old one, so the page's characters start further along in
    // the new text and the page has to be moved, not just pointed at the same offset.
    ASSERT_TRUE(sethead(store, {u"ずっと長い題名", u"著者", u" 1", u"0", u"2026年12月20日"}));
    EXPECT_EQ(store.pagetext, page);
    EXPECT_EQ(store.pagetext.owner(), store.doctext.share());
    EXPECT_TRUE(old.expired()) << "the page still holds the text before the head changed";
    // The run is where page selection would now cut it.
    docstore again = store;
    selectPage(again, 1);
    // Offsets are compared, not addresses, so the check holds whether or not the copied store
    // shares its buffer.
    EXPECT_EQ(again.pagetext.data() - again.doctext.data(),
              store.pagetext.data() - store.doctext.data());
}

TEST(PageShare, ACopiedStoreChangesAlone)
{
    docstore store = bookWithAPage();
    selectPage(store, 1);
    // Both the document and the page are appended to in the copy, and each must leave the first
    // store as it was.
    docstore copy = store;
    copy.doctext += u"more";
    copy.pagetext += u"また";
    EXPECT_EQ(store.doctext.size() + 4, copy.doctext.size());
    EXPECT_EQ(store.pagetext, fontTag(u"12") + u"湖の朝、舟の声。Lake");
    EXPECT_EQ(copy.pagetext, fontTag(u"12") + u"湖の朝、舟の声。Lakeまた");
    // Appending to the page made it its own: the document it came from is as it was.
    EXPECT_EQ(copy.doctext.find(u"また"), std::u16string::npos);
}

}  // namespace
}  // namespace redadar::view
