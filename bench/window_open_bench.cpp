// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Opening the ~48 MB book through the main window (file dialog answered, loading
// window shown and advanced, index laid out and shown) against the core open alone.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <optional>

#include "app/form1.h"
#include "app/nosettings.h"
#include "bookmaker.h"
#include "coreopen.h"
#include "document/bookfile.h"
#include "medians.h"

namespace {

void CoreOpen(benchmark::State& state)
{
    openBenchmarkBookEachIteration(state);
}

void WindowOpen(benchmark::State& state)
{
    const QString path = benchmarkBook();
    redadar::docstore store;
    redadar::app::Form1 window(store);
    window.commonDialog().setAnswerer([&](QFileDialog&) { return std::optional<QString>(path); });
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.flnopen();
        if (store.doctext.empty())
            state.SkipWithError("the book did not open");
        // Unloaded dialogs go on the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

BENCHMARK(CoreOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program does: the file dialog neither reads nor writes a settings file.
    redadar::app::keepNoSettings();
    return runWithMedians(argc, argv, 9, {{"WindowOpen", "CoreOpen"}}, {1.5});
}
