// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Any bytes as a book that fln check looks at, with the segment kinds the reader
// tells and without them, in a folder of pictures, links and things that are none:
// every problem names a real place, once, in book order. A book whose overlapping tags
// would make far more text than it holds is passed over (textbound.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>

#include "bookfolder.h"
#include "check.h"
#include "document/fileformat.h"
#include "problems.h"
#include "qtapp.h"
#include "tests/support/referencereader.h"
#include "textbound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ensureQtApp();
    BookFolder::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace redadar;
    std::u16string joined;
    reference::decodeJoined(std::string_view(reinterpret_cast<const char*>(data), size), joined);
    if (!withinTextBound(joined))
        return 0;
    docstore store;
    std::vector<bool> tags;
    if (reference::scanBook(std::move(joined), store, {}, &tags))
        return 0;
    store.docdir = BookFolder::get().docdir().toStdU16String();
    const int count = segmentCount(store.doclen);

    std::vector<fln::SegmentKind> kinds;
    kinds.reserve(tags.size());
    for (const bool tag : tags)
        kinds.push_back(tag ? fln::SegmentKind::Tag : fln::SegmentKind::Text);
    for (const bool known : {true, false}) {
        const std::vector<fln::Problem> problems =
            known ? fln::findProblems(store, kinds) : fln::findProblems(store, std::nullopt);
        std::set<std::tuple<QString, int, QString>> seen;
        int last = 0;
        for (const fln::Problem& p : problems) {
            check(!p.what.isEmpty());
            // The head's checks name their fixed places, present or not ("/head" is 8).
            check(p.segment >= 0 && p.segment <= std::max(count, 8));
            check(p.segment > 0 ? p.page.isEmpty() : !p.page.isEmpty());
            // Numbered places first, in order, then the pages.
            const int key = p.segment > 0 ? p.segment : std::max(count, 8) + 1;
            check(key >= last);
            last = key;
            check(seen.emplace(p.what, p.segment, p.page).second);
        }
    }
    return 0;
}
