// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Exporting the benchmark book as EPUB (open, every page laid out, written as XHTML and
// zipped), against opening it alone.
#include <QFileInfo>
#include <QTemporaryDir>

#include "coreopen.h"
#include "ratio.h"
#include "tools/fln/export/epubexport.h"

namespace {

void BM_CoreOpen(benchmark::State& state)
{
    openBenchmarkBookEachIteration(state);
}
BENCHMARK(BM_CoreOpen)->Unit(benchmark::kMillisecond);

void BM_OpenAndExport(benchmark::State& state)
{
    const QString path = benchmarkBook();
    QTemporaryDir dir;
    const QFileInfo info(path);
    for (auto _ : state) {
        redadar::docstore store;
        if (!redadar::readBook(path, store).ok)
            state.SkipWithError("the book is refused");
        const auto outcome = fln::epub::exportEpub(store, {info.fileName(), info.lastModified()},
                                                   dir.filePath("b.epub"));
        if (!outcome.ok)
            state.SkipWithError(outcome.reason.toStdString().c_str());
    }
    state.counters["epub_bytes"] = double(QFileInfo(dir.filePath("b.epub")).size());
}
BENCHMARK(BM_OpenAndExport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv, {{"BM_OpenAndExport", "BM_CoreOpen"}}, {10.0});
}
