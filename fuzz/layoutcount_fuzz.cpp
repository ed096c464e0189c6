// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The layout counts a run's bytes by character ranges alone, which holds for every
// character the store can hold: checked against the table for any bytes decoded as loose
// text, for the page scan's runs, and for every character of a book read from them and
// of each page laid out at a view size the input chooses.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "document/sjis.h"
#include "tests/support/referencereader.h"
#include "view/layout.h"
#include "view/pagescan.h"
#include "view/pageselect.h"

namespace {

using namespace redadar;

// The page's text counts by range, and the layout runs through on it both ways.
void layOut(const docstore& store, const view::ViewMeasures& m)
{
    const std::u16string_view page = store.pagetext;
    check(sjis::countsByRange(page));
    for (const view::TextOps ops : {view::TextOps::Listed, view::TextOps::Deferred}) {
        const view::Drawing d = view::layoutPage(page, store.pagelen, m, ops);
        check(d.vheight >= 0);
    }
}

// The page scan of the whole page as runs of the input's choosing, against the table.
void scanBothWays(std::u16string_view page, std::uint8_t seed)
{
    std::vector<view::PageRun> runs;
    const std::size_t step = 1 + seed % 61;
    for (std::size_t pos = seed % 7; pos < page.size(); pos += step + step / 2)
        runs.push_back({pos, std::min(step, page.size() - pos)});
    const view::PageScan scan = view::scanPage(page, runs, u"img src");
    check(scan.runBytes.size() == runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k)
        check(scan.runBytes[k] == sjis::byteLength(page.substr(runs[k].pos, runs[k].length)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    // Loose decoded text: every character comes from the decoder, so both counts agree.
    const std::u16string text = reference::decode(bytes);
    check(sjis::countsByRange(text));
    check(sjis::byteLengthByRange(text) == sjis::byteLength(text));
    // Pieces of every length and alignment the input chooses, the wide loop's edges too.
    for (std::size_t k = 0; k < 8 && k + 2 < size; ++k) {
        const std::u16string_view piece = std::u16string_view(text).substr(
            std::min<std::size_t>(data[k] % 33, text.size()), data[k + 1] + data[k + 2] % 64);
        check(sjis::byteLengthByRange(piece) == sjis::byteLength(piece));
    }
    scanBothWays(text, data[2]);

    std::u16string joined;
    reference::decodeJoined(bytes, joined);
    docstore store;
    if (reference::scanBook(std::move(joined), store))
        return 0;
    check(sjis::countsByRange(store.doctext));
    // Widths from none to wide, some giving lines of no capacity at all.
    const view::ViewMeasures m{double(data[0]) * 4.01 + data[1] / 7.0, 1 + data[0] * 4,
                               1 + data[1] * 3};
    view::goindex(store);
    layOut(store, m);
    for (int turn = 0; turn < 4 && view::gopage(store, view::Turn::Next); ++turn)
        layOut(store, m);
    return 0;
}
