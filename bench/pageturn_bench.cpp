// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Turning onto the tallest page: one page of 30 million characters in 3000 text runs.
// The turn (page selection, layout, index of the drawing, first band) is compared with
// opening a book that holds the same characters, in the same run; the memory the page
// on show holds beyond the book's text is printed per page character (goal: at most 2).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "document/bookfile.h"
#include "medians.h"
#include "view/canvas.h"
#include "view/layout.h"
#include "view/pageselect.h"

namespace {

using namespace redadar;

constexpr int kRuns = 3000;
constexpr std::size_t kRunCharacters = 10000;

// The book, made once per process in the temporary folder.
const QString& tallBook()
{
    static const QString path = [] {
        QString file =
            QDir::temp().filePath(QStringLiteral("redadar-bench-tall-%1.fln").arg(getpid()));
        docstore store;
        sethead(store, {u"いちばん高いページ", u"開発チーム", u" 1", u"1", u"2026/12/20"});
        std::u16string run;
        const std::u16string sentence =
            u"山の上の湖は朝ごとに色を変え、舟を出す人の声が遠くまで届く。XYZ789、";
        while (run.size() < kRunCharacters)
            run += sentence;
        run.resize(kRunCharacters);
        int k = 8;
        auto add = [&](std::u16string_view seg) {
            store.doctext += seg;
            store.doclen[k++] = static_cast<std::int16_t>(seg.size());
        };
        add(u"/head");
        add(u"index");
        add(u"p align=\"l\"");
        add(u"/index");
        add(u"page 1");
        add(u"p align=\"c\"");
        for (int e = 0; e < kRuns; ++e) {
            add(u"font color=\"#000000\" size=\"12\"");
            add(run);
            add(u"/font");
        }
        add(u"/page 1");
        if (!writeBook(file, store).ok)
            qFatal("cannot write the tall book");
        return file;
    }();
    return path;
}

struct Removal {
    ~Removal() { QFile::remove(tallBook()); }
};

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void OpenTallBook(benchmark::State& state)
{
    for (auto _ : state) {
        docstore store;
        const BookResult r = readBook(tallBook(), store);
        if (!r.ok)
            state.SkipWithError(r.reason.c_str());
        benchmark::DoNotOptimize(store.doctext.data());
    }
}

// The store's side of the arrow press and visual, the canvas taking the drawing, and
// shadow(0).
void turnOnto(docstore& store, view::PageCanvas& canvas, QImage& band)
{
    store.pageno = 0;
    view::gopage(store, view::Turn::Next);
    canvas.setDrawing(view::visual(store, view::ViewMeasures{}, view::TextOps::Deferred),
                      QString());
    canvas.paintBand(band, 0);
}

void TurnOntoTallPage(benchmark::State& state)
{
    docstore store;
    if (!readBook(tallBook(), store).ok)
        state.SkipWithError("the tall book did not open");
    QImage band(401, 255, QImage::Format_RGB32);
    view::PageCanvas canvas;
    {
        // Text painted once beforehand, so that the fonts' own caches are not counted.
        const std::u16string small = u"font color=\"#000000\" size=\"12\"山の上の湖";
        LengthTable lengths{};
        lengths[1] = 30;
        lengths[2] = static_cast<std::int16_t>(small.size() - 30);
        lengths[3] = 6;
        canvas.setDrawing(view::layoutPage(small, lengths, view::ViewMeasures{}), QString());
        canvas.paintBand(band, 0);
        canvas.dropDrawing();
    }
    // What the page on show holds beyond the book's text: measured once in the process,
    // from an empty page, before freed memory is there to be used again.
    static double heldPerCharacter = -1;
    if (heldPerCharacter < 0) {
        const long before = residentBytes();
        turnOnto(store, canvas, band);
        heldPerCharacter = double(residentBytes() - before) / double(store.pagetext.size());
    }
    for (auto _ : state)
        turnOnto(store, canvas, band);
    state.counters["page_characters"] = double(store.pagetext.size());
    state.counters["held_bytes_per_character"] = heldPerCharacter;
}

BENCHMARK(OpenTallBook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TurnOntoTallPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    Removal removal;
    return runWithMedians(argc, argv, 7, {{"TurnOntoTallPage", "OpenTallBook"}}, {0.5});
}
