// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// visual on pages of 90, 900 and 9000 segments. The layout must stay linear in the
// page: the counter ratio_9000_to_900 (both sizes timed in the same run) should be at
// most 12. The picture variant puts the only height="..." at the very end of a page
// full of image tags, the case where searching afresh for every "img src" would be
// quadratic. The wide-line variant lays out one text run of 3270 or 32700 characters
// on a canvas wide enough to take it as one line, where measuring the look-ahead afresh
// for every character would be quadratic in the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "document/docstore.h"
#include "view/layout.h"

namespace {

using redadar::docstore;

class PageBuilder {
public:
    void add(std::u16string_view segment)
    {
        store_.pagetext += segment;
        store_.pagelen[k_++] = static_cast<std::int16_t>(segment.size());
    }
    docstore finish()
    {
        store_.pagelen[k_] = 7;  // the closing marker's length, as page selection leaves it
        return std::move(store_);
    }

private:
    docstore store_;
    std::size_t k_ = 1;
};

// Font elements (tag, a Japanese text run, "/font") filling the given number of segments.
docstore fontPage(int segments)
{
    std::u16string run;
    while (run.size() < 180)
        run += u"窓の外では雨が静かに降り続き、机の上の本は開いたままになっている。";
    PageBuilder page;
    for (int i = 0; i < segments / 3; ++i) {
        page.add(u"font color=\"#000000\" size=\"12\"");
        page.add(run);
        page.add(u"/font");
    }
    return page.finish();
}

// Image tags without a height; the one height comes last.
docstore picturePage(int segments)
{
    PageBuilder page;
    for (int i = 0; i < segments - 1; ++i)
        page.add(u"img src=\"figure.bmp\" width=\"120\"");
    page.add(u"caption height=\"40\"");
    return page.finish();
}

// One font element whose run has the given number of characters.
docstore oneRunPage(int characters)
{
    PageBuilder page;
    page.add(u"font color=\"#000000\" size=\"12\"");
    page.add(std::u16string(static_cast<std::size_t>(characters), u'字'));
    page.add(u"/font");
    return page.finish();
}

constexpr redadar::view::ViewMeasures kDesignView{};
constexpr redadar::view::ViewMeasures kWideView{1.0e6, 1'000'000, 255};

using PageMaker = docstore (*)(int);

void run(benchmark::State& state, PageMaker make,
         const redadar::view::ViewMeasures& measures = kDesignView)
{
    docstore store = make(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(redadar::view::visual(store, measures).ops.data());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

double secondsFor(docstore& store, const redadar::view::ViewMeasures& measures)
{
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(redadar::view::visual(store, measures).ops.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times a large and a ten times smaller page alternately, so both see the same
// machine state.
void ratio(benchmark::State& state, PageMaker make, int small, const char* counter,
           const redadar::view::ViewMeasures& measures = kDesignView)
{
    docstore largePage = make(small * 10);
    docstore smallPage = make(small);
    double largeSeconds = 0;
    double smallSeconds = 0;
    for (auto _ : state) {
        smallSeconds += secondsFor(smallPage, measures);
        largeSeconds += secondsFor(largePage, measures);
    }
    state.counters[counter] = smallSeconds > 0 ? largeSeconds / smallSeconds : 0;
}

void FontPage(benchmark::State& state)
{
    run(state, fontPage);
}
void PicturePage(benchmark::State& state)
{
    run(state, picturePage);
}
void WideLine(benchmark::State& state)
{
    run(state, oneRunPage, kWideView);
}
void FontPageRatio(benchmark::State& state)
{
    ratio(state, fontPage, 900, "ratio_9000_to_900");
}
void PicturePageRatio(benchmark::State& state)
{
    ratio(state, picturePage, 900, "ratio_9000_to_900");
}
void WideLineRatio(benchmark::State& state)
{
    ratio(state, oneRunPage, 3270, "ratio_32700_to_3270", kWideView);
}

BENCHMARK(FontPage)->Arg(90)->Arg(900)->Arg(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FontPageRatio)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PicturePage)->Arg(90)->Arg(900)->Arg(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PicturePageRatio)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(WideLine)->Arg(3270)->Arg(32700)->Unit(benchmark::kMicrosecond);
BENCHMARK(WideLineRatio)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
