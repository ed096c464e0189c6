// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Any accepted book: its index and first pages are laid out at one of a few view sizes and
// the canvas paints a few bands of each, its pictures read from a folder of pictures,
// links and things that are none. A band keeps its size and format, rows below the
// canvas are white, and a band painted again, or by a fresh canvas, is the same. A book
// whose overlapping tags would make far more text than it holds is passed over
// (textbound.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "bookfolder.h"
#include "check.h"
#include "document/fileformat.h"
#include "qtapp.h"
#include "tests/support/referencereader.h"
#include "textbound.h"
#include "view/canvas.h"
#include "view/layout.h"
#include "view/pageselect.h"
#include "view/viewport.h"

namespace {

using namespace redadar;

constexpr QRgb kWhite = 0xFFFFFFFF;

// One band per view size, painted over again and again: a fresh image for every band
// would cost more in page faults than the painting does.
QImage& bandFor(const view::ViewMeasures& m)
{
    static std::map<std::pair<int, int>, QImage> bands;
    QImage& band = bands[{m.innerWidth, m.innerHeight}];
    if (band.isNull())
        band = QImage(m.innerWidth, m.innerHeight, QImage::Format_RGB32);
    return band;
}

const QImage& paint(const view::PageCanvas& canvas, const view::ViewMeasures& m, std::int64_t top)
{
    QImage& band = bandFor(m);
    band.fill(Qt::black);
    canvas.paintBand(band, top);
    check(band.size() == QSize(m.innerWidth, m.innerHeight));
    check(band.format() == QImage::Format_RGB32);
    return band;
}

// Whether the rows from first down are white, alpha aside: each row compared as bytes
// with a white one first, rather than pixel by pixel in instrumented code.
bool whiteFrom(const QImage& band, std::int64_t first)
{
    static std::vector<QRgb> white;
    const auto width = std::size_t(band.width());
    if (white.size() < width)
        white.assign(width, kWhite);
    for (int y = int(std::clamp<std::int64_t>(first, 0, band.height())); y < band.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        if (std::memcmp(row, white.data(), width * sizeof(QRgb)) != 0
            && !std::all_of(row, row + width, [](QRgb p) { return (p | 0xFF000000) == kWhite; }))
            return false;
    }
    return true;
}

// fresh: whether a second canvas, made for the same page with its lines deferred,
// paints the same middle.
void paintPage(docstore& store, const view::ViewMeasures& m, bool fresh)
{
    const QString docdir = BookFolder::get().docdir();
    const view::Drawing drawing = view::visual(store, m);
    view::PageCanvas canvas;
    canvas.setDrawing(drawing, docdir);
    check(canvas.pictureWork().decodedBytes <= (qint64(256) << 20));

    const std::int64_t inner = drawing.canvasHeight - 4;
    const std::int64_t middle = view::bandTop(drawing.scrollMax / 2);
    const std::int64_t tops[] = {0, middle, view::bandTop(drawing.scrollMax), inner - 3};
    QImage shownMiddle;
    for (const std::int64_t top : tops) {
        const QImage& band = paint(canvas, m, top);
        check(whiteFrom(band, inner - top));
        if (top == middle)
            shownMiddle = band;
    }
    // Painted again after other bands, from the rows kept, the middle is the same.
    check(paint(canvas, m, middle) == shownMiddle);
    if (fresh) {
        view::PageCanvas other;
        other.setDrawing(view::visual(store, m, view::TextOps::Deferred), docdir);
        check(paint(other, m, middle) == shownMiddle);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ensureQtApp();
    BookFolder::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string joined;
    reference::decodeJoined(std::string_view(reinterpret_cast<const char*>(data), size), joined);
    if (!withinTextBound(joined))
        return 0;
    docstore store;
    if (reference::scanBook(std::move(joined), store))
        return 0;
    // One view size per input, its last byte choosing, so that every size is still
    // reached: all three for every input made each run three times as long.
    const view::ViewMeasures sizes[] = {{}, {60.5, 57, 40}, {1001.3, 997, 700}};
    const view::ViewMeasures& m = sizes[size > 0 ? data[size - 1] % 3 : 0];
    view::goindex(store);
    for (int page = 0; page < 3; ++page) {
        paintPage(store, m, page == 0);
        if (!view::gopage(store, view::Turn::Next))
            break;
    }
    return 0;
}
