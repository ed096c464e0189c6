// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Any bytes as a book file: decoded, joined and scanned; where the book is accepted,
// its index and first pages are selected and laid out as the window would.
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "document/fileformat.h"
#include "tests/support/referencereader.h"
#include "view/layout.h"
#include "view/pageselect.h"

namespace {

// The store's invariants after any accepted read.
void checkStore(const redadar::docstore& s)
{
    std::size_t total = 0;
    const int n = redadar::segmentCount(s.doclen);
    for (int k = 1; k <= n; ++k) {
        check(s.doclen[k] > 0);
        total += static_cast<std::size_t>(s.doclen[k]);
    }
    check(n >= 7 && total == s.doctext.size());
}

void checkDrawing(const redadar::view::Drawing& d, const redadar::view::ViewMeasures& m)
{
    check(d.scrollMax >= 0);
    check(d.canvasWidth == m.innerWidth + 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace redadar;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u16string joined;
    reference::decodeJoined(bytes, joined);
    docstore store;
    if (reference::scanBook(std::move(joined), store))
        return 0;
    checkStore(store);

    // Where no segment holds an angle bracket, what the writer writes reads back as as many
    // segments with the same bytes, so that a second save writes the very same file. (The
    // texts can differ where a line break split an invalid byte from the next one.)
    std::string written;
    const bool brackets = store.doctext.find_first_of(u"<>") != std::u16string::npos;
    if (!brackets && !encodeBook(store, written)) {
        std::u16string again;
        reference::decodeJoined(written, again);
        docstore back;
        check(!reference::scanBook(std::move(again), back));
        check(segmentCount(back.doclen) == segmentCount(store.doclen));
        std::string rewritten;
        check(!encodeBook(back, rewritten));
        check(rewritten == written);
    }

    const view::ViewMeasures measures;
    view::goindex(store);
    checkDrawing(view::visual(store, measures), measures);
    for (int turn = 0; turn < 3; ++turn) {
        if (!view::gopage(store, view::Turn::Next))
            break;
        checkDrawing(view::visual(store, measures), measures);
    }
    return 0;
}
