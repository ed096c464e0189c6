// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The layout's two ways of counting a run's bytes side by side: by character ranges
// (the fast way, for a text every character of which came from the decoder) and by
// the table. Any bytes, decoded and read as a book, are laid out page by page both ways
// at a view size the input chooses: the two drawings are the same to the last field.
// The input's bytes are also counted as loose text both ways, and the page scan
// both ways.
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

bool sameOp(const view::DrawOp& a, const view::DrawOp& b)
{
    return a.kind == b.kind && a.slot == b.slot && a.offset == b.offset && a.start == b.start
        && a.length == b.length && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameElement(const view::Element& a, const view::Element& b)
{
    return a.kind == b.kind && a.align == b.align && a.slot == b.slot && a.tagPos == b.tagPos
        && a.tagLen == b.tagLen && a.textPos == b.textPos && a.textLen == b.textLen
        && a.size == b.size && a.lined == b.lined && a.firstOp == b.firstOp
        && a.opCount == b.opCount && a.unit == b.unit && a.perLine == b.perLine
        && a.lineCount == b.lineCount && a.penX == b.penX && a.penY == b.penY;
}

void checkSame(const view::Drawing& a, const view::Drawing& b)
{
    check(a.vheight == b.vheight);
    check(a.scrollMax == b.scrollMax);
    check(a.canvasWidth == b.canvasWidth);
    check(a.canvasHeight == b.canvasHeight);
    check(a.placeWidth == b.placeWidth);
    check(a.ops.size() == b.ops.size());
    for (std::size_t i = 0; i < a.ops.size(); ++i)
        check(sameOp(a.ops[i], b.ops[i]));
    check(a.elements.size() == b.elements.size());
    for (std::size_t i = 0; i < a.elements.size(); ++i)
        check(sameElement(a.elements[i], b.elements[i]));
}

void layOutBothWays(const docstore& store, const view::ViewMeasures& m)
{
    const std::u16string_view page = store.pagetext;
    for (const view::TextOps ops : {view::TextOps::Listed, view::TextOps::Deferred}) {
        const view::Drawing byTable =
            view::layoutPage(page, store.pagelen, m, ops, view::Counting::ByTable);
        const view::Drawing byRange =
            view::layoutPage(page, store.pagelen, m, ops, view::Counting::ByRange);
        checkSame(byTable, byRange);
    }
}

// The page scan of the whole page as runs of the input's choosing, both ways.
void scanBothWays(std::u16string_view page, std::uint8_t seed)
{
    std::vector<view::PageRun> runs;
    const std::size_t step = 1 + seed % 61;
    for (std::size_t pos = seed % 7; pos < page.size(); pos += step + step / 2)
        runs.push_back({pos, std::min(step, page.size() - pos)});
    const view::PageScan a = view::scanPage(page, runs, u"img src", false);
    const view::PageScan b = view::scanPage(page, runs, u"img src", true);
    check(a.runBytes == b.runBytes);
    check(a.found == b.found);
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
    // Widths from none to wide, some giving lines of no capacity at all.
    const view::ViewMeasures m{double(data[0]) * 4.01 + data[1] / 7.0, 1 + data[0] * 4,
                               1 + data[1] * 3};
    view::goindex(store);
    layOutBothWays(store, m);
    for (int turn = 0; turn < 4 && view::gopage(store, view::Turn::Next); ++turn)
        layOutBothWays(store, m);
    return 0;
}
