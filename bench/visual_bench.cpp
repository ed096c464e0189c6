// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// visual on pages of 90, 900 and 9000 segments. The layout must stay linear in the
// page: the counter ratio_9000_to_900 (both sizes timed in the same run) should be at
// most 12. The picture variant puts the only height="..." at the very end of a page
// full of image tags, the case where searching afresh for every "img src" would be
// quadratic.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "document/docstore.h"
#include "view/layout.h"

namespace {

using redadar::docstore;

class PageBuilder {
public:
    void add(std::u16string_view segment) {
        store_.pagetext += segment;
        store_.pagelen[k_++] = static_cast<std::int16_t>(segment.size());
    }
    docstore finish() {
        store_.pagelen[k_] = 7;  // the closing marker's length, as page selection leaves it
        return std::move(store_);
    }

private:
    docstore store_;
    std::size_t k_ = 1;
};

// Font elements (tag, a Japanese text run, "/font") filling the given number of segments.
docstore fontPage(int segments) {
    std::u16string run;
    while (run.size() < 180) run += u"窓の外では雨が静かに降り続き、机の上の本は開いたままになっている。";
    PageBuilder page;
    for (int i = 0; i < segments / 3; ++i) {
        page.add(u"font color=\"#000000\" size=\"12\"");
        page.add(run);
        page.add(u"/font");
    }
    return page.finish();
}

// Image tags without a height; the one height comes last.
docstore picturePage(int segments) {
    PageBuilder page;
    for (int i = 0; i < segments - 1; ++i) page.add(u"img src=\"figure.bmp\" width=\"120\"");
    page.add(u"caption height=\"40\"");
    return page.finish();
}

using PageMaker = docstore (*)(int);

void run(benchmark::State& state, PageMaker make) {
    docstore store = make(static_cast<int>(state.range(0)));
    const redadar::view::ViewMeasures measures;
    for (auto _ : state) benchmark::DoNotOptimize(redadar::view::visual(store, measures).ops.data());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

double secondsFor(docstore& store) {
    const redadar::view::ViewMeasures measures;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(redadar::view::visual(store, measures).ops.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the 9000 and the 900 page alternately, so both see the same machine state.
void ratio(benchmark::State& state, PageMaker make) {
    docstore large = make(9000);
    docstore small = make(900);
    double largeSeconds = 0;
    double smallSeconds = 0;
    for (auto _ : state) {
        smallSeconds += secondsFor(small);
        largeSeconds += secondsFor(large);
    }
    state.counters["ratio_9000_to_900"] = smallSeconds > 0 ? largeSeconds / smallSeconds : 0;
}

void FontPage(benchmark::State& state) { run(state, fontPage); }
void PicturePage(benchmark::State& state) { run(state, picturePage); }
void FontPageRatio(benchmark::State& state) { ratio(state, fontPage); }
void PicturePageRatio(benchmark::State& state) { ratio(state, picturePage); }

BENCHMARK(FontPage)->Arg(90)->Arg(900)->Arg(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FontPageRatio)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PicturePage)->Arg(90)->Arg(900)->Arg(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PicturePageRatio)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
