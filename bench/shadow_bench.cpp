// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// shadow's cost: painting one band of the 401 x 255 view from a recorded drawing.
// 1. A band of a page of 9000 segments (3000 font elements of Japanese text), shown
//    again as a drag of the splitter shows it, against a plain copy of as many pixels:
//    the same cost within 20 %.
// 2. The same band content on a page a million rows tall and on one a thousand rows
//    tall: the row index must make both cost the same (ratio at most 1.2).
// 3. For information: a band one scroll step further at every call, as a dragged thumb
//    asks for, which paints a new tile of rows every 25 or so steps.
// 4. On a screen of device pixel ratio 2 the view holds 802 x 510 device pixels: the
//    band shown again against a plain copy of as many pixels (within 20 %), and the
//    scrolling band against the one at ratio 1 (for information: four times the pixels).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "medians.h"
#include "view/canvas.h"
#include "view/layout.h"

namespace {

using redadar::view::Drawing;
using redadar::view::PageCanvas;

constexpr int kViewWidth = 401;
constexpr int kViewHeight = 255;

// A page of font elements (tag, Japanese text run, "/font") laid out as visual does.
Drawing fontPage(int elements, std::size_t characters)
{
    std::u16string run;
    while (run.size() < characters)
        run += u"庭の梅が白く咲き、冷たい風の中に甘い匂いがまじっている。";
    run.resize(characters);
    std::u16string pagetext;
    redadar::LengthTable pagelen{};
    std::size_t k = 1;
    auto add = [&](std::u16string_view segment) {
        pagetext += segment;
        pagelen[k++] = static_cast<std::int16_t>(segment.size());
    };
    add(u"p align=\"l\"");
    for (int i = 0; i < elements; ++i) {
        add(u"font color=\"#000000\" size=\"12\"");
        add(run);
        add(u"/font");
    }
    pagelen[k] = 7;  // the closing marker, as page selection leaves it
    // The page text lives only here: the drawing keeps a copy of its own.
    Drawing drawing = redadar::view::layoutPage(pagetext, pagelen, redadar::view::ViewMeasures{});
    redadar::view::ownText(drawing);
    return drawing;
}

QImage viewAt(qreal dpr)
{
    QImage view(redadar::view::deviceSize(QSize(kViewWidth, kViewHeight), dpr),
                QImage::Format_RGB32);
    view.setDevicePixelRatio(dpr);
    return view;
}

void paintBands(benchmark::State& state, const Drawing& drawing, std::int64_t top, qreal dpr = 1.0)
{
    PageCanvas canvas;
    canvas.setDrawing(drawing, QString());
    QImage view = viewAt(dpr);
    for (auto _ : state) {
        canvas.paintBand(view, top);
        benchmark::DoNotOptimize(view.constBits());
    }
    state.counters["canvas_rows"] = double(drawing.canvasHeight);
}

// 9000 segments: an alignment tag and 2999 elements of 60 characters (3 lines each).
void BM_Band9000Segments(benchmark::State& state)
{
    static const Drawing page = fontPage(2999, 60);
    paintBands(state, page, page.canvasHeight / 2 / 10 * 10);
}

void BM_Band9000SegmentsAtRatio2(benchmark::State& state)
{
    static const Drawing page = fontPage(2999, 60);
    paintBands(state, page, page.canvasHeight / 2 / 10 * 10, 2.0);
}

void plainCopy(benchmark::State& state, qreal dpr)
{
    QImage canvas = viewAt(dpr);
    canvas.fill(Qt::white);
    QImage view = viewAt(dpr);
    for (auto _ : state) {
        std::memcpy(view.bits(), canvas.constBits(), std::size_t(canvas.sizeInBytes()));
        benchmark::DoNotOptimize(view.constBits());
    }
}

void BM_PlainCopy(benchmark::State& state)
{
    plainCopy(state, 1.0);
}

void BM_PlainCopyAtRatio2(benchmark::State& state)
{
    plainCopy(state, 2.0);
}

// Elements of 500 characters: 21 lines, 346 rows each. 3000 of them make about a
// million rows, 3 about a thousand; both bands start 150 rows into an element.
constexpr std::int64_t kElementRows = 16 * 21 + 10;

void BM_BandMillionRows(benchmark::State& state)
{
    static const Drawing page = fontPage(3000, 500);
    paintBands(state, page, 10 + 1500 * kElementRows + 150);
}

void BM_BandThousandRows(benchmark::State& state)
{
    static const Drawing page = fontPage(3, 500);
    paintBands(state, page, 10 + 1 * kElementRows + 150);
}

void scrollBands(benchmark::State& state, qreal dpr)
{
    static const Drawing page = fontPage(2999, 60);
    PageCanvas canvas;
    canvas.setDrawing(page, QString());
    QImage view = viewAt(dpr);
    std::int64_t per = 0;
    const std::int64_t last = (page.canvasHeight - kViewHeight) / 10;
    for (auto _ : state) {
        canvas.paintBand(view, 10 * per);
        per = per >= last ? 0 : per + 1;
        benchmark::DoNotOptimize(view.constBits());
    }
}

void BM_BandScrolling(benchmark::State& state)
{
    scrollBands(state, 1.0);
}

void BM_BandScrollingAtRatio2(benchmark::State& state)
{
    scrollBands(state, 2.0);
}

BENCHMARK(BM_Band9000Segments);
BENCHMARK(BM_BandScrolling);
BENCHMARK(BM_PlainCopy);
BENCHMARK(BM_BandMillionRows);
BENCHMARK(BM_BandThousandRows);
BENCHMARK(BM_Band9000SegmentsAtRatio2);
BENCHMARK(BM_PlainCopyAtRatio2);
BENCHMARK(BM_BandScrollingAtRatio2);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    return runWithMedians(argc, argv, 9,
                          {{"BM_Band9000Segments", "BM_PlainCopy"},
                           {"BM_BandScrolling", "BM_PlainCopy"},
                           {"BM_BandMillionRows", "BM_BandThousandRows"},
                           {"BM_Band9000SegmentsAtRatio2", "BM_PlainCopyAtRatio2"},
                           {"BM_BandScrollingAtRatio2", "BM_BandScrolling"}},
                          {1.2, 1000.0, 1.2, 1.2, 6.0});
}
