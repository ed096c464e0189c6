// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/pagescan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "document/sjis.h"

namespace redadar::view {
namespace {

std::vector<std::size_t> everyPlace(std::u16string_view text, std::u16string_view needle)
{
    std::vector<std::size_t> places;
    for (std::size_t at = text.find(needle); at != std::u16string_view::npos;
         at = text.find(needle, at + 1))
        places.push_back(at);
    return places;
}

TEST(PageScan, CountsAndFindsAcrossBlocksAndParts)
{
    // Large enough for eight parts. Matches sit on and around every place where a split
    // into two to eight parts or a block edge falls; runs start and end there too.
    const std::u16string needle = u"img src";
    std::u16string page(18'000'000, u'a');  // NOLINT(bugprone-string-constructor): that large
    std::mt19937 random(5);
    for (char16_t& c : page)
        if (random() % 3 == 0)
            c = random() % 2 ? u'字' : u'ｱ';
    std::vector<std::size_t> edges;
    for (std::size_t parts = 2; parts <= 8; ++parts)
        for (std::size_t p = 1; p < parts; ++p)
            edges.push_back(page.size() * p / parts);
    for (std::size_t b = 1; b < 40; ++b)
        edges.push_back(b * 16384);
    for (const std::size_t edge : edges)
        for (const int shift : {-7, -6, -3, 0, 1, 5})
            page.replace(edge + static_cast<std::size_t>(shift), needle.size(), needle);
    page.replace(0, needle.size(), needle);
    page.replace(page.size() - needle.size(), needle.size(), needle);

    std::vector<PageRun> runs;
    std::size_t at = 0;
    while (at < page.size()) {
        const std::size_t length = std::min<std::size_t>(random() % 40000, page.size() - at);
        runs.push_back({at, length});
        at += length + random() % 3;  // now and then a gap, as a tag between runs
    }
    runs.push_back({page.size(), 0});

    // Counted by range, as the table counts them.
    {
        const PageScan scan = scanPage(page, runs, needle);
        EXPECT_EQ(scan.found, everyPlace(page, needle));
        ASSERT_EQ(scan.runBytes.size(), runs.size());
        for (std::size_t k = 0; k < runs.size(); ++k)
            ASSERT_EQ(
                scan.runBytes[k],
                sjis::byteLength(std::u16string_view(page).substr(runs[k].pos, runs[k].length)))
                << "run " << k;
    }
}

TEST(PageScan, OverlappingMatchesAndShortPages)
{
    const std::u16string runs(5'000'000, u'a');
    const PageScan many = scanPage(runs, {}, u"aaa");
    ASSERT_EQ(many.found.size(), runs.size() - 2);
    EXPECT_EQ(many.found.back(), runs.size() - 3);

    EXPECT_TRUE(scanPage(u"", {}, u"img").found.empty());
    EXPECT_TRUE(scanPage(u"im", {}, u"img").found.empty());
    EXPECT_EQ(scanPage(u"img", {}, u"img").found, std::vector<std::size_t>{0});
    EXPECT_EQ(scanPage(u"xixix", {}, u"x").found, (std::vector<std::size_t>{0, 2, 4}));
    const PageScan small = scanPage(u"ab字ｱc", {{0, 3}, {3, 2}}, u"zz");
    EXPECT_EQ(small.runBytes, (std::vector<std::int64_t>{4, 2}));
}

}  // namespace
}  // namespace redadar::view
