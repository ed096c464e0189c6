// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "docstore.h"

#include <algorithm>
#include <string>

#include "sjis.h"

namespace redadar {

int segmentCount(const LengthTable& lengths)
{
    int k = 1;
    while (k <= kMaxSegments && lengths[k] != 0)
        ++k;
    return k - 1;
}

void sinki(docstore& store)
{
    store.hversion = kVersionText;
    store.htitle.clear();
    store.hwrote.clear();
    store.hpages.clear();
    store.hitems.clear();
    store.hdate.clear();
    store.doctext.clear();
    store.pagetext.clear();
    store.doclen.fill(0);
    store.pagelen.fill(0);
}

bool sethead(docstore& store, const HeadFields& f)
{
    for (int i = 0; i < kHeadFields; ++i) {
        const std::u16string& field = f.*kEditedHeadFields[i];
        if (field.size() > longestHeadValue(static_cast<HeadField>(i)))
            return false;
        // Every text in the store is one the code page holds, as the reader's always
        // is: the layout counts its bytes by character ranges alone.
        if (!std::all_of(field.begin(), field.end(), [](char16_t c) { return sjis::encodable(c); }))
            return false;
    }

    // Everything is made aside first: a shortage of memory on the way leaves the store
    // as it was, and what follows the making only moves and swaps.
    std::u16string version(kVersionText);
    std::u16string values[kHeadFields];
    std::u16string segments[kHeadSegments] = {version, std::u16string(kHeadTag)};
    for (int i = 0; i < kHeadFields; ++i) {
        const auto field = static_cast<HeadField>(i);
        values[i] = f.*kEditedHeadFields[i];
        segments[headSegment(field) - 1] = headSegmentText(field, values[i]);
    }
    std::u16string block;
    for (const auto& s : segments)
        block += s;
    const std::size_t newHead = block.size();

    // The old block's length is the sum of its seven slots as they stand.
    std::size_t oldHead = 0;
    if (store.doclen[1] != 0) {
        for (int k = 1; k <= kHeadSegments; ++k)
            oldHead += static_cast<std::size_t>(store.doclen[k]);
        if (oldHead < store.doctext.size())
            block.append(store.doctext.str(), oldHead, std::u16string::npos);
    }
    // A page cut from what follows the head has the same characters in the new text:
    // it moves there, so that the old text is not kept alive for it.
    const std::u16string_view old = store.doctext;
    const std::u16string_view page = store.pagetext;
    const bool pageMoves = store.doclen[1] != 0 && oldHead <= old.size() && !page.empty()
        && store.pagetext.owner() == store.doctext.share() && page.data() >= old.data() + oldHead
        && page.data() + page.size() <= old.data() + old.size();
    const std::size_t pageAt =
        pageMoves ? std::size_t(page.data() - old.data()) - oldHead + newHead : 0;
    SharedText text(std::move(block));
    TextRun movedPage;
    if (pageMoves)
        movedPage = TextRun::of(text, std::u16string_view(text).substr(pageAt, page.size()));

    store.hversion.swap(version);
    for (int i = 0; i < kHeadFields; ++i)
        (store.*kStoreHeadFields[i]).swap(values[i]);
    store.doctext = std::move(text);
    if (pageMoves)
        store.pagetext = std::move(movedPage);
    for (int k = 0; k < kHeadSegments; ++k)
        store.doclen[k + 1] = static_cast<std::int16_t>(segments[k].size());
    return true;
}

}  // namespace redadar
