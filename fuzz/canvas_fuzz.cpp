// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Any accepted book: its index and first pages are laid out at a few view sizes and
// the canvas paints a few bands of each, its pictures read from a folder of pictures,
// links and things that are none. A band keeps its size and format, rows below the
// canvas are white, and a band painted again, or by a fresh canvas, is the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bookfolder.h"
#include "check.h"
#include "document/fileformat.h"
#include "qtapp.h"
#include "tests/support/referencereader.h"
#include "view/canvas.h"
#include "view/layout.h"
#include "view/pageselect.h"
#include "view/viewport.h"

namespace {

using namespace redadar;

constexpr QRgb kWhite = 0xFFFFFFFF;

QImage paint(const view::PageCanvas& canvas, const view::ViewMeasures& m, std::int64_t top)
{
    QImage band(m.innerWidth, m.innerHeight, QImage::Format_RGB32);
    band.fill(Qt::black);
    canvas.paintBand(band, top);
    check(band.size() == QSize(m.innerWidth, m.innerHeight));
    check(band.format() == QImage::Format_RGB32);
    return band;
}

bool rowIsWhite(const QImage& band, int y)
{
    const QRgb* row = reinterpret_cast<const QRgb*>(band.constScanLine(y));
    return std::all_of(row, row + band.width(), [](QRgb p) { return (p | 0xFF000000) == kWhite; });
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
        const QImage band = paint(canvas, m, top);
        for (int y = 0; y < band.height(); ++y)
            if (top + y >= inner)
                check(rowIsWhite(band, y));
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
    docstore store;
    if (reference::scanBook(std::move(joined), store))
        return 0;
    const view::ViewMeasures sizes[] = {{}, {60.5, 57, 40}, {1001.3, 997, 700}};
    view::goindex(store);
    for (int page = 0; page < 3; ++page) {
        for (const view::ViewMeasures& m : sizes)
            paintPage(store, m, &m == &sizes[0]);
        if (!view::gopage(store, view::Turn::Next))
            break;
    }
    return 0;
}
