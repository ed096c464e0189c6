// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/pageselect.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "pagebuilder.h"

namespace redadar::view {
namespace {

using test::documentOf;
using test::numberedPages;
using test::Segments;

// Collects lengths from slot 1 up to the first 0, which ends a list. Slot 0 is not read, and stale
// entries behind the first 0 go unseen, so a test that cares about the tail has to look at the
// slots itself.
std::vector<int> listedLengths(const LengthTable& lengths)
{
    std::vector<int> out;
    for (int k = 1; k <= kMaxSegments && lengths[k] != 0; ++k)
        out.push_back(lengths[k]);
    return out;
}

// One document and the run expected from it. The expected lengths include the closing marker's
// own: a run of "a" and "bb" closed by "/index" gives 1, 2, 6, though the marker's text is not in
// pagetext.
struct RunCase {
    const char* what;
    Segments segments;
    std::u16string opening;
    std::u16string closing;
    std::u16string pagetext;
    std::vector<int> pagelen;
};

// The run goes from the last opening marker to the last closing one, and a marker counts only when
// it is a whole segment, equal character for character. A pair with nothing between still lists
// the closing length, 6, while a missing or misordered pair leaves the list empty; that entry is
// what tells the two apart.
TEST(SelectRun, MarkerRules)
{
    const std::vector<RunCase> cases = {
        {"plain index",
         {u"head", u"index", u"a", u"bb", u"/index", u"x"},
         u"index",
         u"/index",
         u"abb",
         {1, 2, 6}},
        {"second opening wins",
         {u"index", u"a", u"index", u"b", u"/index"},
         u"index",
         u"/index",
         u"b",
         {1, 6}},
        {"second closing wins",
         {u"index", u"a", u"/index", u"b", u"/index"},
         u"index",
         u"/index",
         u"a/indexb",
         {1, 6, 1, 6}},
        {"last opening after last closing",
         {u"index", u"a", u"/index", u"index", u"b"},
         u"index",
         u"/index",
         u"",
         {}},
        {"closing right after opening", {u"index", u"/index", u"x"}, u"index", u"/index", u"", {6}},
        {"no closing", {u"index", u"a"}, u"index", u"/index", u"", {}},
        {"no opening", {u"a", u"/index"}, u"index", u"/index", u"", {}},
        {"case differs", {u"Index", u"a", u"/index"}, u"index", u"/index", u"", {}},
        {"blank before", {u" index", u"a", u"/index"}, u"index", u"/index", u"", {}},
        {"marker inside a segment", {u"xindex", u"a", u"/index"}, u"index", u"/index", u"", {}},
        {"capital Page", {u"Page 3", u"a", u"/page 3"}, u"page 3", u"/page 3", u"", {}},
        {"no blank", {u"page3", u"a", u"/page 3"}, u"page 3", u"/page 3", u"", {}},
        {"two blanks", {u"page  3", u"a", u"/page 3"}, u"page 3", u"/page 3", u"", {}},
        {"blank after", {u"page 3 ", u"a", u"/page 3"}, u"page 3", u"/page 3", u"", {}},
        {"near misses are content",
         {u"page 3", u"a", u"page3", u"/page 3"},
         u"page 3",
         u"/page 3",
         u"apage3",
         {1, 5, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The segments are joined with no separator, so only the length table says where a marker
        // starts and ends. That is how "xindex" can hold the marker's letters and still be
        // content.
        docstore store = documentOf(c.segments);
        selectRun(store, c.opening, c.closing);
        EXPECT_EQ(store.pagetext, c.pagetext);
        EXPECT_EQ(listedLengths(store.pagelen), c.pagelen);
    }
}

TEST(SelectRun, ReplacesEveryEntryOfThePreviousPage)
{
    docstore store = documentOf({u"index", u"a", u"/index"});
    store.pagetext = u"old page text";
    // Stale lengths in the whole table, so that a slot selectRun fails to write shows up as 3
    // instead of 0.
    store.pagelen.fill(3);
    selectRun(store, u"index", u"/index");
    EXPECT_EQ(store.pagetext, u"a");
    EXPECT_EQ(store.pagelen[1], 1);
    EXPECT_EQ(store.pagelen[2], 6);
    // Checked slot by slot because listedLengths stops at the first 0 and would miss an old length
    // further on.
    for (int k = 3; k <= kMaxSegments; ++k)
        ASSERT_EQ(store.pagelen[k], 0) << "slot " << k;

    // With no closing marker found, the old page must go as well: slot 1 becomes 0 and the text
    // empty, rather than the previous run staying on show.
    store.pagelen.fill(3);
    selectRun(store, u"index", u"/nothing");
    EXPECT_TRUE(store.pagetext.empty());
    for (int k = 1; k <= kMaxSegments; ++k)
        ASSERT_EQ(store.pagelen[k], 0) << "slot " << k;
}

TEST(SelectRun, WalksAllTenThousandSlotsAndNoFurther)
{
    // documentOf numbers slots from 1, so segment index i lands in slot i + 1 and this list fills
    // the table to its last slot.
    Segments segments(kMaxSegments, u"z");
    segments[9997] = u"index";  // slot 9998
    segments[9998] = u"xy";
    segments[9999] = u"/index";  // slot 10000, the last
    docstore store = documentOf(segments);
    // Text after the last listed segment belongs to no segment.
    store.doctext += u"/index";
    // The opening, content and closing sit in the last three slots, so a walk that ends one slot
    // early finds no closing marker and selects nothing.
    selectRun(store, u"index", u"/index");
    EXPECT_EQ(store.pagetext, u"xy");
    EXPECT_EQ(listedLengths(store.pagelen), (std::vector<int>{2, 6}));
}

// An index and pages 1 to 5. The number text begins with a blank, so page 3 holds "text 3", 6
// characters, closed by "/page 3", 7 characters.
Segments fivePages()
{
    return numberedPages(1, 5);
}

TEST(GoIndex, SelectsTheIndexAsPageZero)
{
    docstore store = documentOf(fivePages());
    // Starts away from the index, so the 0 expected below has to be set by goindex.
    store.pageno = 4;
    goindex(store);
    EXPECT_EQ(store.pageno, 0);
    EXPECT_EQ(store.pagetext, u"contents");
    EXPECT_EQ(listedLengths(store.pagelen), (std::vector<int>{8, 6}));
}

// One turn: the page count as stored text, the page it starts from, whether gopage reports a turn,
// and the page number afterwards, which equals the start when the turn is refused.
struct TurnCase {
    std::u16string hpages;
    int from;
    Turn turn;
    bool turns;
    int to;
};

// Next needs the current number to be below the count, compared with its fraction: at 3.7, page 3
// turns to 4 and page 4 stops. Previous needs a page above 1 and ignores the count, so with a
// count of 3 page 5 can still go back to 4. Text that is no number counts as no pages.
TEST(GoPage, StopRules)
{
    const std::vector<TurnCase> cases = {
        {u"5", 0, Turn::Previous, false, 0},  // the previous arrow on the index
        {u"5", 0, Turn::Next, true, 1},       // the next arrow from the index
        {u"5", 1, Turn::Previous, false, 1},  // never back to the index
        {u"5", 2, Turn::Previous, true, 1},
        {u"5", 2, Turn::Next, true, 3},
        {u"5", 5, Turn::Next, false, 5},  // the last page
        {u"5", 5, Turn::Previous, true, 4},
        {u"3", 5, Turn::Next, false, 5},  // count lowered below the current page
        {u"3", 5, Turn::Previous, true, 4},
        {u"", 0, Turn::Next, false, 0},  // never set
        {u"   ", 0, Turn::Next, false, 0},
        {u"abc", 0, Turn::Next, false, 0},
        {u"3abc", 0, Turn::Next, false, 0},
        {u" 3.7 ", 2, Turn::Next, true, 3},
        {u" 3.7 ", 3, Turn::Next, true, 4},  // 3 is below 3.7
        {u" 3.7 ", 4, Turn::Next, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "hpages '" << std::string(c.hpages.begin(), c.hpages.end()) << "' from "
                     << c.from << (c.turn == Turn::Next ? " next" : " previous"));
        docstore store = documentOf(fivePages());
        store.hpages = c.hpages;
        store.pageno = c.from;
        // A text no page holds, so a refused turn that selected anything again would be noticed.
        store.pagetext = u"unchanged";
        EXPECT_EQ(gopage(store, c.turn), c.turns);
        EXPECT_EQ(store.pageno, c.to);
        if (c.turns) {
            EXPECT_EQ(store.pagetext, u"text" + numtext(c.to));
            EXPECT_EQ(listedLengths(store.pagelen), (std::vector<int>{6, 7}));
        } else {
            EXPECT_EQ(store.pagetext, u"unchanged");
        }
    }
}

// The count decides whether a turn is allowed, not the markers: with 9 pages claimed and only page
// 1 present, the turn to 2 succeeds and shows an empty page.
TEST(GoPage, PageWithoutMarkersIsEmptyButNumbered)
{
    docstore store = documentOf({u"index", u"a", u"/index", u"page 1", u"b", u"/page 1"});
    store.hpages = u"9";
    store.pageno = 1;
    ASSERT_TRUE(gopage(store, Turn::Next));
    EXPECT_EQ(store.pageno, 2);
    EXPECT_TRUE(store.pagetext.empty());
    EXPECT_EQ(store.pagelen[1], 0);
}

// The count is above what the 32-bit page number can hold, so comparing with it alone would allow
// the step; one more would overflow 2147483647.
TEST(GoPage, StopsAtTheLargestPageNumber)
{
    docstore store;
    store.hpages = u"99999999999";
    store.pageno = std::numeric_limits<std::int32_t>::max();
    EXPECT_FALSE(gopage(store, Turn::Next));
    EXPECT_EQ(store.pageno, std::numeric_limits<std::int32_t>::max());
}

// Blanks around the number are ignored and the fraction is dropped, so " 3.7 " gives 3, but stray
// characters or a second point make the whole text 0.
TEST(PageCount, ReadsADecimalNumberOrZero)
{
    const std::vector<std::pair<std::u16string, long long>> cases = {
        {u"5", 5},    {u"12", 12}, {u" 3.7 ", 3}, {u"\t7 ", 7}, {u"0.9", 0}, {u".5", 0},
        {u"8.", 8},   {u"+4", 4},  {u"-2", -2},   {u"", 0},     {u"  ", 0},  {u"abc", 0},
        {u"3abc", 0}, {u"3 4", 0}, {u"1.2.3", 0}, {u".", 0},    {u"-", 0},
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(pageCount(text), count) << std::string(text.begin(), text.end());
    }
    // These digits go beyond long long. The result must stay large, not wrap round or fall to 0,
    // so only a lower bound is asked for.
    EXPECT_GT(pageCount(u"99999999999999999999999999"), 1'000'000'000'000LL);
    EXPECT_DOUBLE_EQ(pageCountValue(u" 3.7 ").value_or(0), 3.7);
    EXPECT_FALSE(pageCountValue(u"x").has_value());
}

}  // namespace
}  // namespace redadar::view
