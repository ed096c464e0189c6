// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// A page turn that runs short of memory leaves the page on show as it was. The allocations
// it makes are a few bytes each, which no address-space limit can refuse on cue, so the
// program's allocator refuses them.
#include "view/pageselect.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "pagebuilder.h"
#include "refusingallocator.h"

namespace redadar::view {
namespace {

using test::documentOf;
using test::RefusedAllocations;
using test::Segments;

// Page numbers of two digits: the closing markers no longer fit in a string's own room.
Segments pagesFrom10To12()
{
    return test::numberedPages(10, 12);
}

TEST(GoPage, ATurnThatRunsShortOfMemoryLeavesThePageOnShowAsItWas)
{
    for (const Turn turn : {Turn::Next, Turn::Previous}) {
        const std::int32_t to = turn == Turn::Next ? 12 : 10;
        SCOPED_TRACE(turn == Turn::Next ? "next" : "previous");
        for (long k = 0;; ++k) {
            SCOPED_TRACE("allocation " + std::to_string(k) + " refused");
            docstore store = documentOf(pagesFrom10To12());
            store.hpages = u"12";
            selectPage(store, 11);
            const LengthTable pagelen = store.pagelen;
            bool turned = false;
            bool refused = false;
            try {
                const RefusedAllocations refusing(k);
                turned = gopage(store, turn);
            } catch (const std::bad_alloc&) {
                refused = true;
            }
            if (!refused) {
                // The first turn with room enough: the page turns.
                ASSERT_GT(k, 0) << "the turn allocates nothing: no refusal was tried";
                EXPECT_TRUE(turned);
                EXPECT_EQ(store.pageno, to);
                EXPECT_EQ(store.pagetext, u"text" + numtext(to));
                break;
            }
            EXPECT_EQ(store.pageno, 11);
            EXPECT_EQ(store.pagetext, u"text 11");
            EXPECT_EQ(store.pagelen, pagelen);
            ASSERT_LT(k, 100);
        }
    }
}

}  // namespace
}  // namespace redadar::view
